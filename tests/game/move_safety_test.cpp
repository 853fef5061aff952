// A move is one step: no second move starts while one is in flight, taps in one frame cannot
// start two merges, and a process killed during a flight resumes the board before the move.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board_play_fixture.h"
#include "engine/store/settings_store.h"
#include "support/temp_dir.h"

namespace {

using namespace board_test;
using namespace play_test;
namespace fs = std::filesystem;

// Two separate merges: a pair of "A" around cell 12 and a pair of "B" around cell 16.
Stored twoMerges() {
    // Cell 16 sees the 2s in 15 and 19, walking over empty 17 and 18, and also the 1 in cell 11
    // above it, which has no partner there. The 3 in cell 3 is in line with neither tapped cell,
    // so it stays free for the swap tests.
    std::map<int, int> letters = aroundCentre(1, 1, 0, 0);
    letters[15] = 2;
    letters[19] = 2;
    letters[3] = 3;
    return storedBoard(letters);
}

// Both taps are queued before the single frame runs, so the first must block the second within
// that frame.
TEST(OneMoveAtATime, TwoTapsInOneFrameStartOneMerge) {
    auto session = startSession(twoMerges());
    Game& g = game();
    session->tapCell(12);
    session->tapCell(16);
    session->frames(1);
    EXPECT_EQ(session->count("cue click"), 1);
    EXPECT_EQ(g.mergePosition, 12);
    landMove(*session);
    session->frames(1);
    EXPECT_EQ(g.gridAll[12], 2);
    EXPECT_EQ(g.gridAll[15], 2) << "the second tap started nothing";
    EXPECT_EQ(g.gridAll[19], 2);
    EXPECT_EQ(g.gridAll[16], 0);
    EXPECT_EQ(g.score, 100);
}

// The flight lasts 0.4 s and the lock 0.5 s, so about 0.1 s remains in which nothing flies but
// taps are still refused.
TEST(OneMoveAtATime, TheTapLockHoldsHalfASecondFromTheTapAndEndsByItself) {
    auto session = startSession(twoMerges());
    Game& g = game();
    session->tapCell(12);
    session->frames(1);
    EXPECT_TRUE(g.dontClick);
    landMove(*session);
    EXPECT_TRUE(g.dontClick) << "0.4 s of flight, 0.5 s of lock";
    session->clearTrace();
    session->tapCell(16);
    session->frames(1);
    EXPECT_EQ(session->count("cue click"), 0) << "ignored without a sound";
    EXPECT_EQ(session->count("cue noMerge"), 0);
    EXPECT_EQ(g.gridAll[15], 2);
    // 0.4 s of flight plus 0.2 s passes the 0.5 s mark without another tap. The timer is then back
    // at its full 0.5 s, ready for the next one.
    session->wait(0.2f);
    EXPECT_FALSE(g.dontClick);
    EXPECT_FLOAT_EQ(g.dontClickTime, 0.5f);
    playTap(*session, 16);
    EXPECT_EQ(g.gridAll[16], 3);
}

TEST(OneMoveAtATime, TapsDuringASwapFlightDoNothing) {
    auto session = startSession(twoMerges());
    Game& g = game();
    // Setting the flag directly skips the item button: the tap on 3 picks the letter and the tap
    // on empty 20 sends it off.
    g.swapIsActivation = true;
    session->tapCell(3);
    session->frames(1);
    session->tapCell(20);
    session->frames(1);
    ASSERT_TRUE(moveInFlight());
    session->clearTrace();
    session->tapCell(12);  // empty and mergeable
    session->tapCell(11);  // occupied
    session->frames(1);
    EXPECT_EQ(session->traceLines("cue ").size(), 0u);
    // Cells run from 0 to 24, so 25 means that no cell is the target of a merge.
    EXPECT_EQ(g.mergePosition, 25);
    landMove(*session);
    EXPECT_EQ(g.gridAll[11], 1);
    EXPECT_EQ(g.gridAll[13], 1);
    EXPECT_EQ(g.gridAll[12], 0);
    EXPECT_EQ(g.gridAll[20], 3) << "the swap itself landed";
    EXPECT_EQ(g.selectNum, 0);
}

TEST(OneMoveAtATime, NoSwapPickDuringAMergeFlight) {
    auto session = startSession(twoMerges());
    Game& g = game();
    session->tapCell(12);
    session->frames(1);
    // Set only after the merge has started; earlier, the tap on 12 would have been handled in swap
    // mode.
    g.swapIsActivation = true;
    session->tapCell(3);
    session->frames(1);
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_FALSE(gridAt(3).back->activeSelf());
    landMove(*session);
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_EQ(g.gridAll[12], 2);
}

class KilledDuringAFlight : public ::testing::Test {
protected:
    std::unique_ptr<engine::SettingsStore> openStore() {
        return engine::SettingsStore::openDirectory(dir_, log_, static_cast<std::int64_t>(kNow));
    }

    std::unique_ptr<app::GameSession> startOnDisk() {
        app::SessionOptions options;
        options.store = openStore();
        options.nowEpoch = kNow;
        auto session = std::make_unique<app::GameSession>(std::move(options));
        session->frames(1);
        return session;
    }

    // Stores the prepared board on disk.
    void prepare(const Stored& stored) {
        auto store = openStore();
        for (const auto& [key, value] : stored)
            store->setInt(key, value);
        store->commit();
    }

    // Opens a fresh store on the same directory, so the result is what reached the disk and not
    // the running game's memory.
    board::Board storedBoardOnDisk() {
        auto store = openStore();
        board::Board cells{};
        for (int cell = 0; cell < 25; ++cell)
            cells[cell] = store->getInt(std::to_string(cell));
        return cells;
    }

    engine::Log log_;
    support::TempDir temp_{"lexifuse-kill-"};
    // Initialised from temp_, so it must stay declared after it.
    const fs::path dir_ = temp_.path();
};

TEST_F(KilledDuringAFlight, ResumesTheBoardBeforeTheMove) {
    const Stored stored = twoMerges();
    prepare(stored);
    const board::Board before = boardIn(stored);
    {
        auto session = startOnDisk();
        ASSERT_TRUE(session->store().isPersistent());
        session->tapCell(12);
        // Six frames are 0.2 s, half of the flight: cell 11 is already empty in memory while the
        // disk still holds its letter.
        session->frames(6);
        ASSERT_TRUE(moveInFlight());
        ASSERT_EQ(game().gridAll[11], 0);
    }  // killed: no further frame
    // The session is destroyed by now, so this also fails if closing it saves the half-finished
    // move.
    EXPECT_EQ(storedBoardOnDisk(), before);

    auto resumed = startOnDisk();
    EXPECT_EQ(game().gridAll, before);
    EXPECT_EQ(game().score, 0);
    playTap(*resumed, 12);
    EXPECT_EQ(game().gridAll[12], 2) << "the move can be played again";
}

TEST_F(KilledDuringAFlight, AfterTheLandingResumesTheBoardAfterTheMove) {
    prepare(twoMerges());
    board::Board after{};
    {
        auto session = startOnDisk();
        session->tapCell(12);
        session->frames(1);
        landMove(*session);
        // Copied out because the session ends with this block.
        after = game().gridAll;
    }
    const board::Board onDisk = storedBoardOnDisk();
    EXPECT_EQ(onDisk, after);
    // Checks single cells too, since comparing whole boards would also pass if the merge had
    // changed neither.
    EXPECT_EQ(onDisk[12], 2);
    EXPECT_EQ(onDisk[11], 0);
    EXPECT_EQ(onDisk[13], 0);
    EXPECT_EQ(openStore()->getInt("score"), 100);
}

}  // namespace
