/*
 * Plays seeded random games without a window and compares the board, the store and the counters as
 * it goes. One generator per seed picks the actions: taps on cells and buttons, clock jumps, and
 * now and then a teardown in which a new session is built from the old one's stored values. After
 * an ordinary action a few frames run and the consistency check follows; a resume makes its own
 * comparison against values saved beforehand. The first failed expectation stops the stepping.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <memory>
#include <random>
#include <string>

#include "game/board/board_rules.h"
#include "game/screens/restart.h"
#include "item_session_fixture.h"

namespace {
using namespace item_test;

// Compares nothing while a move is in flight, so the rules below hold for settled boards only. The
// label in where carries seed, step and action, which is enough to find a failing step again.
void check(Play& play, const std::string& where) {
    Game& g = play.game();
    if (g.moveInFlight()) return;
    int empty = 0, previews = 0;
    for (int cell = 0; cell < 25; ++cell) {
        Grid& grid = board_test::gridAt(cell);
        EXPECT_EQ(play.stored(std::to_string(cell)), g.gridAll[cell]) << where << " cell " << cell;
        EXPECT_EQ(grid.gridValue, g.gridAll[cell]) << where << " cell " << cell;
        EXPECT_TRUE(grid.numImage) << where << " cell " << cell;
        if (grid.numImage) {
            EXPECT_EQ(grid.numImage->parent(), &grid.element()) << where << cell;
        }
        const int shown = board::shownLevel(grid);
        if (g.gridAll[cell] != 0) {
            EXPECT_EQ(shown, g.gridAll[cell]) << where << " cell " << cell;
            EXPECT_GT(board_test::alphaAt(cell), 0.5f) << where << " cell " << cell;
        } else if (shown != 0) {
            // An empty cell may still show a level, but only faintly: its value stays 0 and its
            // alpha is under 0.5, while a filled cell must be above 0.5.
            ++previews;
            EXPECT_LT(board_test::alphaAt(cell), 0.5f) << where << " cell " << cell;
        }
        empty += g.gridAll[cell] == 0;
    }
    EXPECT_LE(previews, 2) << where;
    EXPECT_EQ(g.nullGrids, empty) << where;
    EXPECT_EQ(play.stored("score"), g.score) << where;
    EXPECT_GE(g.selectNum, 0);
    EXPECT_LE(g.selectNum, 1);
}

TEST(AuditFuzz, RandomPlay) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        // The two flags go through all four combinations: seed 1 gives false and false, 2 true and
        // false, 3 false and true, 6 true and true.
        auto owner = std::make_unique<Play>(Stored{{"teached", 1}, {"isGameOver", 1}, {"bestScore", 0}},
                  Services{seed % 2 == 0, seed % 3 == 0});
        int resumes = 0;
        for (int step = 0; step < 1500 && !testing::Test::HasFailure(); ++step) {
            Play& play = *owner;
            const int action = rng() % 40;
            // Action 39 resumes only from a settled, unfinished game; otherwise it falls through
            // to the merge branch below.
            if (action == 39 && !play.game().moveInFlight() && play.game().isGameOver == 0) {
                Game& g = play.game();
                // These are copies because g refers into the session that the reset destroys.
                const auto board = g.gridAll;
                std::array<int, 25> shown{};
                for (int c = 0; c < 25; ++c) shown[c] = board::shownLevel(board_test::gridAt(c));
                const int score = g.score, best = g.bestScore, empty = g.nullGrids;
                Stored values(play.s.store().values().begin(), play.s.store().values().end());
                // Resetting first ends the old session before the new one is built; assigning
                // alone would let both exist for a moment.
                owner.reset();
                owner = std::make_unique<Play>(values, Services{seed % 2 == 0, seed % 3 == 0});
                Game& h = owner->game();
                ++resumes;
                const std::string w = "resume seed " + std::to_string(seed) + " step " + std::to_string(step);
                EXPECT_EQ(h.gridAll, board) << w;
                for (int c = 0; c < 25; ++c) EXPECT_EQ(board::shownLevel(board_test::gridAt(c)), shown[c]) << w << " cell " << c;
                EXPECT_EQ(h.score, score) << w;
                EXPECT_EQ(h.bestScore, best) << w;
                EXPECT_EQ(h.nullGrids, empty) << w;
                continue;
            }
            const std::string where = "seed " + std::to_string(seed) + " step " +
                                      std::to_string(step) + " action " + std::to_string(action);
            if (action >= 20) {
                const int cell = board::anyMergeableCell(play.game().gridAll);
                play.s.tapCell(cell < 25 ? cell : static_cast<int>(rng() % 25));
                // One time in four a second tap follows before any frame has run.
                if (rng() % 4 == 0) play.s.tapCell(rng() % 25);
            } else if (action < 12) {
                play.s.tapCell(rng() % 25);
            } else if (action < 14) {
                play.s.tap("Buttons/Next");
            } else if (action < 16) {
                play.s.tap("Buttons/ClearA");
            } else if (action < 18) {
                play.s.tap("Buttons/Swap");
            } else if (action < 19) {
                play.s.tap("GameOver/Restart");
            } else {
                play.s.moveClock(600);
            }
            // Between 1 and 20 frames pass, so the next action can arrive in the middle of a move.
            play.s.frames(1 + rng() % 20);
            check(play, where);
        }
        std::printf("resumes %d seed %u clicks %d moves %d clears %d overs %d restarts %d\n", resumes, seed,
                    owner->s.count("cue click"), owner->s.count("cue move"), owner->s.count("cue clear"),
                    owner->s.count("cue over"), owner->s.count("cue restart"));
    }
}
}  // namespace
