// A whole game played headless by a simple bot: from the deal to the game-over panel, the
// restart, and a second game over. The board, the store and the counters must agree after
// every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/board_rules.h"
#include "game/screens/restart.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using engine::Vec3;

// The board, the stored cells, the empty-cell count and the stored score agree.
void expectConsistent(Play& play) {
    Game& g = play.game();
    int empty = 0;
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(play.stored(std::to_string(cell)), g.gridAll[cell]) << "cell " << cell;
        EXPECT_EQ(board_test::gridAt(cell).gridValue, g.gridAll[cell]) << "cell " << cell;
        EXPECT_GE(g.gridAll[cell], 0);
        EXPECT_LE(g.gridAll[cell], 7);
        empty += g.gridAll[cell] == 0;
    }
    EXPECT_EQ(g.nullGrids, empty);
    EXPECT_EQ(play.stored("score"), g.score);
    EXPECT_GE(g.bestScore, g.score);
}

// One step of the bot: a merge where one is possible (for the first `merges` steps), else a
// skip. Returns false once the game-over panel shows.
bool botStep(Play& play, int step, int merges) {
    Game& g = play.game();
    if (play.shown("GameOver")) return false;
    const int cell = board::anyMergeableCell(g.gridAll);
    if (cell < 25 && step < merges) {
        play.tapCell(cell);
        play_test::landMove(play.s);
        play.s.wait(0.2f);  // the tap lock ends
    } else {
        play.tap("Buttons/Next");
        play.s.frames(1);
    }
    return true;
}

// Plays until the game is over; returns the number of steps.
int playToTheEnd(Play& play, int merges) {
    int step = 0;
    while (step < 500 && botStep(play, step, merges)) {
        expectConsistent(play);
        if (testing::Test::HasFailure()) break;
        ++step;
    }
    return step;
}

// The restart button slides in from the left each time the panel shows.
void expectEntryAnimation(Play& play) {
    engine::Element& restart = play.at("GameOver/Restart");
    EXPECT_EQ(restart.localPosition.x, -1000) << "parked when the panel shows";
    play.s.wait(1.0f);
    EXPECT_TRUE(restart.getComponent<Restart>()->isCome);
    EXPECT_EQ(restart.localPosition, (Vec3{0, -400, 0}));
}

TEST(WholeGame, FromTheDealToTheGameOverAndARestart) {
    Play play({{"teached", 1}, {"isGameOver", 1}, {"bestScore", 0}});
    Game& g = play.game();
    ASSERT_GT(g.nullGrids, 20) << "a new deal";
    ASSERT_LT(board::anyMergeableCell(g.gridAll), 25) << "a deal always allows a merge";

    const int steps = playToTheEnd(play, 60);
    ASSERT_TRUE(play.shown("GameOver")) << "no game over after " << steps << " steps";
    EXPECT_EQ(g.nullGrids, 0);
    EXPECT_EQ(play.s.count("cue over"), 1);
    EXPECT_EQ(play.stored("isGameOver"), 1);
    EXPECT_GT(g.score, 0);
    const int finalScore = g.score;
    EXPECT_EQ(play.stored("bestScore"), finalScore);
    play.s.frames(1);
    expectEntryAnimation(play);

    play.tap("GameOver/Restart");
    EXPECT_FALSE(play.shown("GameOver"));
    EXPECT_EQ(play.stored("isGameOver"), 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.bestScore, finalScore);
    EXPECT_GT(g.nullGrids, 20);
    expectConsistent(play);

    // The second game, skipped to its end, shows the panel with its animation again.
    playToTheEnd(play, 0);
    ASSERT_TRUE(play.shown("GameOver"));
    EXPECT_EQ(play.s.count("cue over"), 2);
    play.s.frames(1);
    expectEntryAnimation(play);
}

}  // namespace
