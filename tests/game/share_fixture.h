// Sessions for the share, QR, leaderboard and rating tests: a finished tutorial and a game in
// progress, with the local player signed in or not, and small read-outs of the scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/session/game_session.h"
#include "support/session_lookup.h"

namespace share_test {

inline std::map<std::string, std::int32_t> gameInProgress() {
    std::map<std::string, std::int32_t> stored{{"teached", 1},
                                               {"version", 1},
                                               {"isGameOver", 0},
                                               {"score", 40},
                                               {"bestScore", 1234},
                                               {"willCount", 1},
                                               {"willLoadPosition1", 6},
                                               {"NumNext1", 1},
                                               {"willLoadPosition2", 99},
                                               {"NumNext2", 1}};
    for (const auto& [cell, level] : std::map<int, int>{{0, 1}, {1, 2}, {12, 3}, {24, 2}}) {
        stored[std::to_string(cell)] = level;
    }
    return stored;
}

struct Setup {
    bool signedIn = true;
    std::string language = "English";
    scene::SceneOptions sceneOptions{};
};

// A session past its first frames (the start-up cues of the items have played).
inline std::unique_ptr<app::GameSession> startSession(Setup setup = {}) {
    app::SessionOptions options;
    options.stored = gameInProgress();
    options.signedIn = setup.signedIn;
    options.language = std::move(setup.language);
    options.sceneOptions = std::move(setup.sceneOptions);
    auto session = std::make_unique<app::GameSession>(std::move(options));
    session->frames(5);
    return session;
}

using support::element;
using support::game;
using support::shown;
using support::textAt;

}  // namespace share_test
