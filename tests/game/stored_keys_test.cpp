// The table of stored keys: consistent in itself, and true of what a whole game writes — every
// key written in a game from the first start (tutorial, merges, both items, videos of both
// services, a pause, game overs and restarts) is in the table with a value inside its range,
// also when the wall clock is set far back or far ahead in the middle of it.
#include "game/board/stored_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/board/board_rules.h"
#include "item_session_fixture.h"
#include "tutorial_fixture.h"

namespace {

using namespace item_test;

TEST(StoredKeyTable, NamesEveryKeyOnceWithASensibleRange) {
    std::set<std::string_view> names;
    for (const stored_keys::KeyRange& key : stored_keys::kTable) {
        EXPECT_FALSE(key.name.empty());
        EXPECT_TRUE(names.insert(key.name).second) << "twice: " << key.name;
        EXPECT_LE(key.min, key.max) << key.name;
        EXPECT_FALSE(key.meaning.empty()) << key.name;
        if (key.none) {
            EXPECT_TRUE(*key.none < key.min || *key.none > key.max)
                << key.name << ": its none lies inside its range";
        }
        EXPECT_EQ(stored_keys::find(key.name), &key) << key.name;
        // An absent key reads 0: 0 must mean something for every key.
        EXPECT_TRUE(key.accepts(0)) << key.name;
    }
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        EXPECT_EQ(stored_keys::cellKey(cell), std::to_string(cell));
        EXPECT_NE(stored_keys::find(std::to_string(cell)), nullptr) << cell;
    }
    EXPECT_EQ(stored_keys::cellKey(-1), "");
    EXPECT_EQ(stored_keys::cellKey(25), "");
    EXPECT_EQ(stored_keys::find("25"), nullptr);
    EXPECT_EQ(stored_keys::find("Score"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(stored_keys::find(""), nullptr);
}

TEST(StoredKeyTable, AcceptsTheRangeAndTheNoneOfEachKey) {
    struct Case {
        std::string_view key;
        std::int32_t value;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"7", 0, true},
        {"7", 7, true},
        {"7", 8, false},
        {"7", -1, false},
        {"willLoadPosition1", 24, true},
        {"willLoadPosition1", 99, true},
        {"willLoadPosition1", 25, false},
        {"willLoadPosition2", 99, true},
        {"willLoadPosition2", 98, false},
        {"NumNext1", 3, true},
        {"NumNext2", 4, false},
        {"willCount", 3, true},
        {"willCount", 4, false},
        {"isGameOver", 2, false},
        {"score", -1, false},
        {"bestScore", 2'000'000'000, true},
        {"startTime", 1'800'000'000, true},
        {"startTime", -5, false},
        {"iCACountdown", 100, true},
        {"swapCountdown", 101, false},
        {"iCAAdtimes", 5, true},
        {"swapAdtimes", 6, false},
        {"swapAdtimes", -1, false},
        {"Month", 12, true},
        {"Month", 13, false},
        {"Day", 31, true},
        {"Day", 32, false},
        {"Year", 2026, true},
        {"virgin", 1, false},
        {"noSuchKey", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stored_keys::accepts(c.key, c.value), c.accepted) << c.key << " " << c.value;
    }
}

// The key and the value of a "store KEY VALUE" trace line.
struct StoreLine {
    std::string key;
    std::int32_t value;
};

StoreLine parseStoreLine(const std::string& line) {
    const std::string rest = line.substr(std::string("store ").size());
    const auto space = rest.find(' ');
    return {rest.substr(0, space), static_cast<std::int32_t>(std::stol(rest.substr(space + 1)))};
}

// Merges where a merge is possible, up to `merges` of them.
void playMerges(Play& play, int merges) {
    for (int merge = 0; merge < merges; ++merge) {
        const int cell = board::anyMergeableCell(play.game().gridAll);
        if (cell >= board::kBoardCells) return;
        play.tapCell(cell);
        play_test::landMove(play.s);
        play.s.wait(0.6f);  // the tap lock ends
    }
}

// Skips until the game-over panel shows.
void skipToGameOver(Play& play) {
    for (int step = 0; step < 200 && !play.shown("GameOver"); ++step) {
        play.tap("Buttons/Next");
    }
    ASSERT_TRUE(play.shown("GameOver"));
    play.s.wait(1.5f);  // the panel's buttons have slid in
}

int firstLetterCell(const Game& game) {
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (game.gridAll[cell] != 0) return cell;
    }
    return board::kBoardCells;
}

int firstEmptyCell(const Game& game) {
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (game.gridAll[cell] == 0) return cell;
    }
    return board::kBoardCells;
}

// A video of the first service pays for the clear-A item, one of the second for the swap.
void payForBothItemsWithVideos(Play& play) {
    play.tapCell(firstLetterCell(play.game()));
    play.s.frames(1);
    play.tap("Buttons/ClearA/Disabled/Offer");
    play.s.frames(2);
    ASSERT_EQ(play.clearA().iCACountdown, 100);
    play.s.firstVideo().setReady(false);
    play.tapCell(firstLetterCell(play.game()));
    play.s.frames(1);
    play.tap("Buttons/Swap/Disabled/Offer");
    play.s.frames(3);
    ASSERT_EQ(play.swap().swapCountdown, 100);
}

// A whole game from the first start; the wall clock steps by `clockStep` seconds before the
// pause (a clock set far back or ahead) and goes on from there.
void playWholeGame(double clockStep) {
    Play play(Stored{}, Services{true, true});
    tutorial_test::playToClosing(play.s);
    play.tap("Teach/Finish");
    play.s.frames(30);
    ASSERT_EQ(play.game().teached, 1);

    playMerges(play, 6);
    // Both items at level 0 are usable: a clear of the "A" letters and a swap.
    play.tap("Buttons/ClearA");
    ASSERT_EQ(play.game().clearATimes, 1) << "the clear-A item was used";
    play.tap("Buttons/Swap");
    play.tapCell(firstLetterCell(play.game()));
    play.tapCell(firstEmptyCell(play.game()));
    play_test::landMove(play.s);
    ASSERT_EQ(play.game().swapTimes, 1) << "the swap item was used";
    play.s.moveClock(clockStep);
    play.s.pause();
    play.s.frames(3);
    play.s.resume();
    play.s.frames(3);

    payForBothItemsWithVideos(play);
    if (testing::Test::HasFatalFailure()) return;

    // Three games over and restarts; the third restart plays a video.
    for (int restart = 0; restart < 3; ++restart) {
        playMerges(play, 3);
        skipToGameOver(play);
        if (testing::Test::HasFatalFailure()) return;
        play.tap("GameOver/Restart");
        play.s.frames(3);
    }
    // The player's choices in the settings panel.
    play.tap("Buttons/Settings");
    for (const char* row : {"SettingsPanel/Sound", "SettingsPanel/Theme", "SettingsPanel/Motion"})
        play.tap(row);
    play.tap("SettingsPanel/Close");
    play.s.close();

    std::set<std::string> written;
    for (const std::string& line : play.s.traceLines("store ")) {
        const StoreLine stored = parseStoreLine(line);
        written.insert(stored.key);
        const stored_keys::KeyRange* key = stored_keys::find(stored.key);
        ASSERT_NE(key, nullptr) << "not in the table: " << line;
        EXPECT_TRUE(key->accepts(stored.value)) << "out of range: " << line;
    }
    // The game above reaches every writer: each key of the table was written.
    for (const stored_keys::KeyRange& key : stored_keys::kTable) {
        EXPECT_EQ(written.count(std::string(key.name)), 1u) << "never written: " << key.name;
    }
}

TEST(StoredKeyTable, HoldsEveryKeyAndValueThatAWholeGameWrites) {
    const struct {
        const char* name;
        double step;
    } clocks[] = {
        {"the clock as it is", 0},
        {"a clock set before 1970", -1.9e9},
        {"a clock set far before 1970", -1e12},
        {"a clock set past 2038", 1e9},
        {"a clock set an hour back", -3600},
    };
    for (const auto& clock : clocks) {
        SCOPED_TRACE(clock.name);
        playWholeGame(clock.step);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
