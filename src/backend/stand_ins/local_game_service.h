// The local game service: one local player, signed in unless told otherwise (`signin yes|no`
// of a script, a desktop flag). Its leaderboard and achievements screens are panels of the
// program, opened through hooks that the program sets.
//
// Like the video stand-ins, it never answers inside the caller's call: sign-in and report
// results wait for pump(), which the frame loop calls once per frame before the frame runs, and
// follow the signed-in state in force at that pump.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "backend/stand_ins/answer_queue.h"
#include "engine/platform/game_service.h"

namespace backend {

class LocalGameService : public engine::GameService {
public:
    static constexpr std::string_view kLocalPlayerId = "local-player";

    explicit LocalGameService(bool signedIn = true) : signedIn_(signedIn) {}

    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    // What opening the service's screens shows; empty: nothing to show.
    void setLeaderboardHook(std::function<void()> hook) { leaderboardHook_ = std::move(hook); }
    void setAchievementsHook(std::function<void()> hook) { achievementsHook_ = std::move(hook); }

    // Succeeds at the next pump when the player is signed in then, fails otherwise.
    void authenticate(std::function<void(bool success)> done) override;
    bool isSignedIn() const override { return signedIn_; }
    // The local player's identifier; empty while signed out.
    std::string userId() const override;
    // Both reports are accepted at the next pump while signed in (the leaderboard keeps the
    // best score, an achievement the highest progress) and fail while signed out.
    void reportScore(std::string_view leaderboardId, std::int64_t score,
                     std::function<void(bool success)> done) override;
    void reportProgress(std::string_view achievementId, double progress,
                        std::function<void(bool success)> done) override;
    // Open their hook at once while signed in; a signed-out player sees nothing.
    void showLeaderboard() override;
    void showAchievements() override;

    // Runs the answers queued before this call; answers to calls made meanwhile wait for the
    // next pump.
    void pump();

    int authenticateCount() const { return authenticateRequests_; }
    int reportCount() const { return reportRequests_; }
    bool hasPending() const { return !pending_.empty(); }
    // The best score a leaderboard holds, or -1 when it has none.
    std::int64_t bestScore(std::string_view leaderboardId) const;
    // The progress an achievement holds, or -1 when it has none.
    double progress(std::string_view achievementId) const;

private:
    // The highest value reported per identifier.
    template <class Value>
    using Highest = std::map<std::string, Value, std::less<>>;
    // Queues a report that, at the pump, keeps the higher of `value` and the one held for `id`
    // while the player is signed in, and answers `done`.
    template <class Value>
    void queueReport(Highest<Value>& highest, std::string_view id, Value value,
                     std::function<void(bool success)> done);

    AnswerQueue pending_;
    std::function<void()> leaderboardHook_;
    std::function<void()> achievementsHook_;
    Highest<std::int64_t> scores_;
    Highest<double> progress_;
    bool signedIn_ = true;
    int authenticateRequests_ = 0;
    int reportRequests_ = 0;
};

}  // namespace backend
