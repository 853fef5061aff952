/*
 * Keeps a game service's state in memory: requests are counted and queued as closures, which the
 * pump runs to update the highest values and call back. Scores and progress share one path and
 * differ only in the map they write. The screens bypass the queue.
 */
#include "backend/stand_ins/local_game_service.h"

#include <algorithm>
#include <utility>

namespace backend {

void LocalGameService::authenticate(std::function<void(bool success)> done) {
    ++authenticateRequests_;
    // The closure captures this, so the service must still be alive when its queue is pumped.
    pending_.push_back([this, done = std::move(done)] {
        if (done) done(signedIn_);
    });
}

std::string LocalGameService::userId() const {
    return signedIn_ ? std::string(kLocalPlayerId) : std::string();
}

template <class Value>
void LocalGameService::queueReport(Highest<Value>& highest, std::string_view id, Value value,
                                   std::function<void(bool success)> done) {
    ++reportRequests_;
    // The identifier is copied because the caller's text may be gone by the pump; the map is a
    // member, so a reference suffices.
    pending_.push_back([this, &highest, id = std::string(id), value, done = std::move(done)] {
        const bool accepted = signedIn_;
        if (accepted) {
            // A first report is stored as it is; after 300, a report of 200 leaves 300.
            auto [it, inserted] = highest.try_emplace(id, value);
            if (!inserted) it->second = std::max(it->second, value);
        }
        if (done) done(accepted);
    });
}

void LocalGameService::reportScore(std::string_view leaderboardId, std::int64_t score,
                                   std::function<void(bool success)> done) {
    queueReport(scores_, leaderboardId, score, std::move(done));
}

void LocalGameService::reportProgress(std::string_view achievementId, double progress,
                                      std::function<void(bool success)> done) {
    queueReport(progress_, achievementId, progress, std::move(done));
}

void LocalGameService::showLeaderboard() {
    // Calling an empty std::function would throw, hence the hook test.
    if (signedIn_ && leaderboardHook_) leaderboardHook_();
}

void LocalGameService::showAchievements() {
    if (signedIn_ && achievementsHook_) achievementsHook_();
}

void LocalGameService::pump() {
    runQueued(pending_);
}

std::int64_t LocalGameService::bestScore(std::string_view leaderboardId) const {
    const auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? -1 : it->second;
}

double LocalGameService::progress(std::string_view achievementId) const {
    const auto it = progress_.find(achievementId);
    return it == progress_.end() ? -1 : it->second;
}

}  // namespace backend
