// The platform game service: the local player's sign-in, score and achievement reports, and
// the service's leaderboard and achievements screens. Locally it is a stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameService {
public:
    virtual ~GameService() = default;
    // Asks to sign in the local player; `done` is called once, later, with the result.
    virtual void authenticate(std::function<void(bool success)> done) = 0;
    virtual bool isSignedIn() const = 0;
    virtual std::string userId() const = 0;
    virtual void reportScore(std::string_view leaderboardId, std::int64_t score,
                             std::function<void(bool success)> done) = 0;
    virtual void reportProgress(std::string_view achievementId, double progress,
                                std::function<void(bool success)> done) = 0;
    virtual void showLeaderboard() = 0;
    virtual void showAchievements() = 0;
};

}  // namespace engine
