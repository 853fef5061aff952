// Sessions for the share, QR, leaderboard and rating tests: a finished tutorial and a game in
// progress, with the local player signed in or not, and small read-outs of the scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/core/game_session.h"
#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"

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

inline Game& game() {
    EXPECT_NE(Game::_instance, nullptr);
    return *Game::_instance;
}

inline engine::Element& element(app::GameSession& session, std::string_view path) {
    engine::Element* found = session.scene().find(path);
    EXPECT_NE(found, nullptr) << path;
    if (!found) throw std::runtime_error("no element at " + std::string(path));
    return *found;
}

inline bool shown(app::GameSession& session, std::string_view path) {
    return element(session, path).activeInHierarchy();
}

inline std::string textAt(app::GameSession& session, std::string_view path) {
    const auto* text = element(session, path).getComponent<engine::Text>();
    return text ? text->text() : "<no text>";
}

}  // namespace share_test
