// Helpers for board tests that run a whole game session: stored fixtures of games in progress
// and read-outs of the board controller and the cells.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/session/game_session.h"
#include "engine/ui/graphics.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "support/session_lookup.h"

namespace board_test {

using Stored = std::map<std::string, std::int32_t>;

constexpr double kNow = 1'800'000'000;

// A game in progress: seven letters, two preview letters on empty cells 5 ("B") and 20 ("A"),
// scores and cooldown start times.
inline Stored gameInProgress() {
    Stored stored{{"teached", 1},
                  {"version", 1},
                  {"isGameOver", 0},
                  {"score", 42},
                  {"bestScore", 300},
                  {"willCount", 3},
                  {"willLoadPosition1", 5},
                  {"NumNext1", 2},
                  {"willLoadPosition2", 20},
                  {"NumNext2", 1},
                  {"startTime", static_cast<std::int32_t>(kNow) - 100},
                  {"swapStartTime", static_cast<std::int32_t>(kNow) - 1000},
                  {"clearATimes", 2},
                  {"swapTimes", 3}};
    for (const auto& [cell, level] :
         std::map<int, int>{{0, 1}, {1, 2}, {3, 3}, {7, 1}, {12, 4}, {18, 2}, {24, 5}}) {
        stored[std::to_string(cell)] = level;
    }
    return stored;
}

// The board stored in `stored` (absent cells read 0).
inline board::Board boardIn(const Stored& stored) {
    board::Board result{};
    for (int cell = 0; cell < 25; ++cell) {
        const auto found = stored.find(std::to_string(cell));
        result[cell] = found == stored.end() ? 0 : found->second;
    }
    return result;
}

// A stored game whose only empty cells are the last `empty` ones (no merge possible), with
// previews that point at a cell holding a letter and so are not restored.
inline Stored boardWithEmptyTail(int empty) {
    Stored stored{{"teached", 1},  {"isGameOver", 0}, {"willLoadPosition1", 0},
                  {"NumNext1", 1}, {"NumNext2", 1},   {"willLoadPosition2", 99}};
    for (int cell = 0; cell < 25 - empty; ++cell) {
        stored[std::to_string(cell)] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    }
    return stored;
}

inline std::unique_ptr<app::GameSession> startSession(Stored stored, std::uint64_t seed = 1,
                                                      std::string language = "English") {
    app::SessionOptions options;
    options.stored = std::move(stored);
    options.seed = seed;
    options.language = std::move(language);
    options.nowEpoch = kNow;
    auto session = std::make_unique<app::GameSession>(std::move(options));
    session->frames(1);
    return session;
}

using support::game;

inline Grid& gridAt(int cell) {
    Grid* grid = board::gridOf(game(), cell);
    EXPECT_NE(grid, nullptr) << "cell " << cell;
    return *grid;
}

// The alpha of the image shown in `cell`; -1 without an image.
inline float alphaAt(int cell) {
    engine::Element* image = gridAt(cell).numImage.get();
    if (!image) return -1;
    const auto* picture = image->getComponent<engine::Image>();
    return picture ? picture->color().a : -1;
}

inline int shownAt(int cell) {
    return board::shownLevel(gridAt(cell));
}

inline bool isPreviewAt(int cell) {
    return game().gridAll[cell] == 0 && shownAt(cell) != 0 && alphaAt(cell) < 0.5f;
}

inline int letterCount(const board::Board& cells) {
    int count = 0;
    for (int level : cells)
        count += level != 0;
    return count;
}

inline std::string textOf(const engine::Text* text) {
    return text ? text->text() : "<none>";
}

// The key of a "store KEY VALUE" trace line.
inline std::string storedKeyOf(const std::string& line) {
    const std::string rest = line.substr(std::string("store ").size());
    return rest.substr(0, rest.find(' '));
}

}  // namespace board_test
