// A game in progress for the benchmarks of board play and of the window frame: three "B"
// around cell 12 that merge into a "C" when it is tapped, both item cooldowns counting, and a
// way to put the board back after the merge.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/session/game_session.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/presentation/fly_holder.h"

namespace bench_support {

using Stored = std::map<std::string, std::int32_t>;
constexpr double kNow = 1'800'000'000;

// A game in progress around cell 12: three "B" that merge into "C", plus letters elsewhere.
inline const std::map<int, int> kLetters{{0, 5},  {4, 3},  {7, 2},  {11, 2},
                                         {13, 2}, {16, 4}, {20, 1}, {24, 6}};

inline Stored boardStore() {
    Stored stored{{"teached", 1},
                  {"version", 1},
                  {"isGameOver", 0},
                  {"willCount", 3},
                  {"NumNext1", 1},
                  {"NumNext2", 1},
                  {"willLoadPosition1", 0},
                  {"willLoadPosition2", 99},
                  // Cooldowns running on both items (level 1 started now).
                  {"clearATimes", 1},
                  {"swapTimes", 1},
                  {"startTime", static_cast<std::int32_t>(kNow)},
                  {"swapStartTime", static_cast<std::int32_t>(kNow)}};
    for (int cell = 0; cell < 25; ++cell)
        stored[std::to_string(cell)] = 0;
    for (const auto& [cell, level] : kLetters)
        stored[std::to_string(cell)] = level;
    return stored;
}

inline std::unique_ptr<app::GameSession> session(Stored stored, std::uint64_t seed = 1) {
    app::SessionOptions options;
    options.stored = std::move(stored);
    options.seed = seed;
    options.nowEpoch = kNow;
    options.keepTrace = false;
    auto s = std::make_unique<app::GameSession>(std::move(options));
    s->frames(1);
    return s;
}

inline bool inFlight() {
    return Game::_instance && Game::_instance->moveInFlight();
}

// Puts the prepared letters back (the flying images go) and clears the move state.
inline void restoreBoard(app::GameSession& s) {
    Game& game = *Game::_instance;
    for (int cell = 0; cell < 25; ++cell) {
        const auto found = kLetters.find(cell);
        const int level = found == kLetters.end() ? 0 : found->second;
        if (game.gridAll[cell] == level && board::shownLevel(*board::gridOf(game, cell)) == level) {
            continue;
        }
        game.gridAll[cell] = level;
        board::gridOf(game, cell)->gridValue = level;
        board::placeLetterImage(game, cell, level);
    }
    game.nullGrids = 25 - static_cast<int>(kLetters.size());
    FlyHolder::_instance->isMerge = false;
    FlyHolder::_instance->tempTime = FlyHolder::_instance->time;
    game.soNum1 = game.soNum2 = game.soNum3 = game.soNum4 = 25;
    game.Num1Position = game.Num2Position = game.Num3Position = game.Num4Position = 25;
    game.mergePosition = game.GridValue = 25;
    game.is3 = game.Is3 = game.is4 = game.haveMerge = false;
    game.dontClick = false;
    s.frames(1);  // the destroyed images go
}

}  // namespace bench_support
