// Every deal allows a merge: also the restart's deal after a start of the app that replaced a
// finished game with a new one.
#include <gtest/gtest.h>

#include <cstdint>

#include "board_session_fixture.h"
#include "game/board/board_rules.h"
#include "support/session_lookup.h"

namespace {

using namespace board_test;

TEST(RestartDeal, AllowsAMergeAfterAStartThatDealtANewGame) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto session = startSession({{"teached", 1}, {"isGameOver", 1}, {"bestScore", 0}}, seed);
        ASSERT_LT(board::anyMergeableCell(game().gridAll), board::kBoardCells)
            << "the start-up deal allows a merge";
        for (int step = 0; step < 200 && !support::shown(*session, "GameOver"); ++step) {
            ASSERT_TRUE(session->tap("Buttons/Next"));
            session->frames(1);
        }
        ASSERT_TRUE(support::shown(*session, "GameOver"));
        session->wait(1.5f);  // the restart button has slid in
        session->clearTrace();
        ASSERT_TRUE(session->tap("GameOver/Restart"));
        session->frames(1);
        ASSERT_FALSE(support::shown(*session, "GameOver")) << "the restart was taken";
        EXPECT_LT(board::anyMergeableCell(game().gridAll), board::kBoardCells);
        EXPECT_EQ(session->count("cue restart"), 1);
    }
}

}  // namespace
