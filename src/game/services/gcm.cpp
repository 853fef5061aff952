/*
 * Signs the player in and sends scores and achievement progress through one bound service, all in
 * static state. init() starts a sign-in whose result comes back to onAuthenticated(), which calls
 * init() again while _tryTimes lasts. Reports and service screens go through isOk() first, so
 * unbound or signed out they do nothing, and report results end as log lines.
 */
#include "game/services/gcm.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/game_service.h"

std::int32_t GCM::_tryTimes = 0;
engine::GameService* GCM::service_ = nullptr;
engine::Log* GCM::log_ = nullptr;
GCM::ResultCallback GCM::authenticatedCallback_;
GCM::ResultCallback GCM::progressCallback_;
GCM::ResultCallback GCM::scoreCallback_;

namespace {

void writeResult(engine::Log* log, std::string_view what, bool success) {
    if (!log) return;
    std::string line = "*** ";
    line += what;
    line += ": success = ";
    line += engine::boolText(success);
    log->info(line);
}

}  // namespace

void GCM::bind(engine::GameService* service, engine::Log* log) {
    // A new service is a new run of the program as far as sign-in is concerned.
    if (service != service_) _tryTimes = 0;
    service_ = service;
    log_ = log;
}

void GCM::unbind(const engine::GameService* service) {
    // A scene torn down late must not clear the binding of the scene that replaced it.
    if (service_ != service) return;
    service_ = nullptr;
    log_ = nullptr;
}

const GCM::ResultCallback& GCM::cached(ResultCallback& slot, void (*handler)(bool)) {
    if (!slot) slot = handler;
    return slot;
}

void GCM::init() {
    // A count still above 0 is kept, so calling again in the middle of the retries does not extend
    // them.
    if (_tryTimes == 0) _tryTimes = 3;
    if (!service_) return;
    service_->authenticate(cached(authenticatedCallback_, &GCM::onAuthenticated));
}

bool GCM::isOk() {
    return service_ && service_->isSignedIn();
}

// Unlike the reports, this does not check the sign-in; without a service the id is empty.
std::string GCM::getUserId() {
    return service_ ? service_->userId() : std::string();
}

void GCM::sendProgress(std::string_view achievementId, double progress) {
    if (!isOk()) return;
    service_->reportProgress(achievementId, progress,
                             cached(progressCallback_, &GCM::onProgressSended));
}

void GCM::showAchievements() {
    if (isOk()) service_->showAchievements();
}

void GCM::sendScore(std::string_view leaderboardId, std::int64_t score) {
    if (!isOk()) return;
    service_->reportScore(leaderboardId, score, cached(scoreCallback_, &GCM::onScoreSended));
}

void GCM::showLeaderboard() {
    if (isOk()) service_->showLeaderboard();
}

void GCM::onAuthenticated(bool success) {
    writeResult(log_, "HandleAuthenticated", success);
    // With results that arrive after init() has returned, failures take the count from 3 to 2, 1
    // and 0: the first attempt plus three retries. The fourth failure stops here, and the next
    // init() from outside starts again with 3.
    if (success || _tryTimes < 1) return;
    // The retry asks while a retry is still counted, so init() does not refill the count.
    init();
    --_tryTimes;
}

void GCM::onProgressSended(bool success) {
    writeResult(log_, "HandleProgressReported", success);
}

void GCM::onScoreSended(bool success) {
    writeResult(log_, "HandleScoreReported", success);
}

void GCMBinding::onDestroy() {
    GCM::unbind(scene().gameService());
}
