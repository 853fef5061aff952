// Random play: taps on cells (also two in one frame and during flights), skips, both items, the
// restart and the passing of time, in a random order. Whenever no move is in flight, the board
// array, the cells, their images, the stored state and the counters agree; and a game killed at
// such a moment comes back exactly as it was.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "game/board/board_rules.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;

// Board, cells, images, store and counters agree (checked only while no move flies).
void expectSettledBoardAgrees(Play& play, const std::string& where) {
    Game& g = play.game();
    int empty = 0;
    int previews = 0;
    for (int cell = 0; cell < 25; ++cell) {
        SCOPED_TRACE(where + ", cell " + std::to_string(cell));
        Grid& grid = board_test::gridAt(cell);
        EXPECT_EQ(play.stored(std::to_string(cell)), g.gridAll[cell]);
        EXPECT_EQ(grid.gridValue, g.gridAll[cell]);
        ASSERT_TRUE(grid.numImage);
        EXPECT_EQ(grid.numImage->parent(), &grid.element());
        const int shown = board::shownLevel(grid);
        if (g.gridAll[cell] != 0) {
            EXPECT_EQ(shown, g.gridAll[cell]);
            EXPECT_GT(board_test::alphaAt(cell), 0.5f);
        } else if (shown != 0) {
            ++previews;
            EXPECT_LT(board_test::alphaAt(cell), 0.5f);
        }
        empty += g.gridAll[cell] == 0;
    }
    EXPECT_LE(previews, 2) << where;
    EXPECT_EQ(g.nullGrids, empty) << where;
    EXPECT_EQ(play.stored("score"), g.score) << where;
    EXPECT_GE(g.selectNum, 0) << where;
    EXPECT_LE(g.selectNum, 1) << where;
}

struct Snapshot {
    board::Board board{};
    std::array<int, 25> shown{};
    int score = 0;
    int bestScore = 0;
    int empty = 0;
};

Snapshot snapshotOf(Game& g) {
    Snapshot snap{g.gridAll, {}, g.score, g.bestScore, g.nullGrids};
    for (int cell = 0; cell < 25; ++cell)
        snap.shown[cell] = board::shownLevel(board_test::gridAt(cell));
    return snap;
}

void expectResumedAs(Game& g, const Snapshot& before, const std::string& where) {
    const Snapshot after = snapshotOf(g);
    EXPECT_EQ(after.board, before.board) << where;
    EXPECT_EQ(after.shown, before.shown) << where << ": letters and preview letters";
    EXPECT_EQ(after.score, before.score) << where;
    EXPECT_EQ(after.bestScore, before.bestScore) << where;
    EXPECT_EQ(after.empty, before.empty) << where;
}

// One random action; a mergeable cell is tapped half of the time so that games grow letters.
void randomAction(Play& play, std::mt19937& rng) {
    const int action = static_cast<int>(rng() % 40);
    const auto anyCell = [&rng] { return static_cast<int>(rng() % 25); };
    if (action >= 20) {
        const int cell = board::anyMergeableCell(play.game().gridAll);
        play.s.tapCell(cell < 25 ? cell : anyCell());
        if (rng() % 4 == 0) play.s.tapCell(anyCell());  // a second tap in the same frame
    } else if (action < 12) {
        play.s.tapCell(anyCell());
    } else if (action < 14) {
        play.s.tap("Buttons/Next");
    } else if (action < 16) {
        play.s.tap("Buttons/ClearA");
    } else if (action < 18) {
        play.s.tap("Buttons/Swap");
    } else if (action < 19) {
        play.s.tap("GameOver/Restart");
    } else {
        play.s.moveClock(600);  // cooldowns run out
    }
    play.s.frames(1 + static_cast<int>(rng() % 20));
}

TEST(RandomPlay, BoardStoreAndImagesAgreeAndAKilledGameComesBackAsItWas) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const Services services{seed % 2 == 0, seed % 3 == 0};
        std::mt19937 rng(seed);
        auto play = std::make_unique<Play>(
            Stored{{"teached", 1}, {"isGameOver", 1}, {"bestScore", 0}}, services);
        for (int step = 0; step < 500 && !testing::Test::HasFailure(); ++step) {
            const std::string where =
                "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            Game& g = play->game();
            if (rng() % 40 == 0 && !g.moveInFlight() && g.isGameOver == 0) {
                const Snapshot before = snapshotOf(g);
                Stored values(play->s.store().values().begin(), play->s.store().values().end());
                play.reset();  // the app is killed
                play = std::make_unique<Play>(std::move(values), services);
                expectResumedAs(play->game(), before, where + " (resumed)");
                continue;
            }
            randomAction(*play, rng);
            if (!play->game().moveInFlight()) expectSettledBoardAgrees(*play, where);
        }
    }
}

}  // namespace
