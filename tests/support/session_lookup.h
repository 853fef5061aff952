// Read-outs of a running game session for tests: the board controller and elements by path.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/session/game_session.h"
#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"

namespace support {

// The running board controller; its absence fails the test.
inline Game& game() {
    EXPECT_NE(Game::_instance, nullptr);
    return *Game::_instance;
}

// The element at `path`. A missing one fails the test and throws, so that the test stops there.
inline engine::Element& element(app::GameSession& session, std::string_view path) {
    engine::Element* found = session.scene().find(path);
    EXPECT_NE(found, nullptr) << path;
    if (!found) throw std::runtime_error("no element at " + std::string(path));
    return *found;
}

// Whether the element at `path` and every element above it are shown.
inline bool shown(app::GameSession& session, std::string_view path) {
    return element(session, path).activeInHierarchy();
}

// The text on the element at `path`, or "<no text>".
inline std::string textAt(app::GameSession& session, std::string_view path) {
    const auto* text = element(session, path).getComponent<engine::Text>();
    return text ? text->text() : "<no text>";
}

}  // namespace support
