// GCM: the game's wrapper over the platform game service (sign-in with a few automatic
// retries, score and achievement reports, the service's leaderboard and achievements screens).
// Every operation that needs the player first checks that the local player is signed in and
// otherwise does nothing. Each result the service hands back is written to the debug log.
//
// The scene binds the service and the log; unbound means "not signed in".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class GameService;
class Log;
}  // namespace engine

class GCM {
public:
    GCM() = delete;

    // Sign-in retries still allowed; 0 at program start (and for each newly bound service).
    static std::int32_t _tryTimes;

    // Binds the service and the log; a different service starts with no retries counted.
    static void bind(engine::GameService* service, engine::Log* log);
    // Drops the binding if it still is `service` (a scene going away).
    static void unbind(const engine::GameService* service);

    // Refills the retries when none are left and asks the service to sign in the player.
    static void init();
    static bool isOk();
    static std::string getUserId();
    static void sendProgress(std::string_view achievementId, double progress);
    static void showAchievements();
    static void sendScore(std::string_view leaderboardId, std::int64_t score);
    static void showLeaderboard();

    // Result callbacks: one debug-log line each; a failed sign-in retries while retries last.
    static void onAuthenticated(bool success);
    static void onProgressSended(bool success);
    static void onScoreSended(bool success);

private:
    using ResultCallback = std::function<void(bool)>;
    // Built on first use, reused afterwards.
    static const ResultCallback& cached(ResultCallback& slot, void (*handler)(bool));

    static engine::GameService* service_;
    static engine::Log* log_;
    static ResultCallback authenticatedCallback_;
    static ResultCallback progressCallback_;
    static ResultCallback scoreCallback_;
};

// Keeps GCM from reaching a scene's service after the scene is gone: placed by the scene next
// to its GCM::bind call, it drops the binding at teardown.
class GCMBinding : public engine::Component {
public:
    void onDestroy() override;
};
