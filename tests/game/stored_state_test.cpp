// The start-up's check of every stored key: each value outside its range is repaired to what
// keeps the most of the player's game, and named once.
#include "game/board/stored_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/store/settings_store.h"

namespace {

using Values = std::map<std::string, std::int32_t>;

// The clock and the date agree: 1'800'000'000 seconds after 1970 is 08:00 UTC on 15 January 2027.
// Both are handed to the check, so no result depends on the day the tests run. Change them
// together, along with the dates expected below.
constexpr std::int32_t kNow = 1'800'000'000;
const engine::LocalDate kToday{2027, 1, 15};

// A valid game in progress that uses every key.
Values validGame() {
    // The values also fit one another: bestScore is above score, the positions 5 and 20 are empty
    // cells, and the start times are in the past. The stored day is the 14th, one before kToday,
    // so a date that is reset shows as Day 15. A test that damages one key therefore sees only the
    // repairs which that key causes.
    Values values = {{"version", 1},
                     {"teached", 1},
                     {"virgin", 0},
                     {"isGameOver", 0},
                     {"score", 1200},
                     {"bestScore", 5000},
                     {"willCount", 3},
                     {"NumNext1", 2},
                     {"NumNext2", 1},
                     {"willLoadPosition1", 5},
                     {"willLoadPosition2", 20},
                     {"startTime", kNow - 100},
                     {"swapStartTime", kNow - 1000},
                     {"clearATimeGo", kNow - 50},
                     {"swapTimeGo", kNow - 50},
                     {"clearATimes", 2},
                     {"swapTimes", 1},
                     {"iCACountdown", 40},
                     {"swapCountdown", 0},
                     {"iCAAdtimes", 3},
                     {"swapAdtimes", 5},
                     {"Year", 2027},
                     {"Month", 1},
                     {"Day", 14}};
    // The zeros go in first, because the next loop overwrites four of them; the other way round
    // the letters would be lost.
    for (int cell = 0; cell < 25; ++cell)
        values[std::to_string(cell)] = 0;
    for (const auto& [cell, level] : Values{{"0", 1}, {"1", 2}, {"12", 7}, {"24", 3}})
        values[cell] = level;
    return values;
}

struct Checked {
    board::StoredStateCheck check;
    Values stored;
};

// The check works in place on a fresh in-memory store, and the whole store is read back only
// afterwards. `stored` therefore holds untouched keys and keys the check added as well as the
// repaired ones.
Checked checkStore(const Values& values) {
    auto store = engine::SettingsStore::inMemory();
    for (const auto& [key, value] : values)
        store->setInt(key, value);
    Checked checked{board::repairStoredState(*store, kNow, kToday), {}};
    checked.stored = Values(store->values().begin(), store->values().end());
    return checked;
}

TEST(StoredState, AValidGameNeedsNoRepair) {
    const Checked checked = checkStore(validGame());
    EXPECT_TRUE(checked.check.repairs.empty());
    EXPECT_FALSE(checked.check.boardDamaged);
    // Comparing the whole map also catches a key that was changed or added without being named
    // among the repairs.
    EXPECT_EQ(checked.stored, validGame());
    // Each edge replaces only its own keys in the valid game, and every one must pass unrepaired:
    // the largest 32-bit score, a real leap day (29 February 2028), a date of all zeros, and a
    // NumNext of 0 beside a position of 99, of 0 or of an ordinary cell.
    for (const Values& edge : {Values{{"version", 2}},  // a later version of the game
                               Values{{"score", 2147483647}, {"bestScore", 2147483647}},
                               Values{{"startTime", kNow + 3600}},  // a clock set back
                               Values{{"Year", 2028}, {"Month", 2}, {"Day", 29}},
                               Values{{"Year", 0}, {"Month", 0}, {"Day", 0}},
                               Values{{"willLoadPosition2", 99}, {"NumNext2", 0}},
                               Values{{"willLoadPosition1", 0}, {"NumNext1", 0}},
                               Values{{"NumNext1", 0}},  // none dealt: nothing is shown
                               Values{{"swapTimes", 2147483647}}}) {
        Values values = validGame();
        for (const auto& [key, value] : edge)
            values[key] = value;
        // The label is the alphabetically first key of the edge, since a map is sorted: the
        // leap-day case reports as "Day".
        EXPECT_TRUE(checkStore(values).check.repairs.empty()) << edge.begin()->first;
    }
}

// A start time ahead of the clock is a clock set back: never a repair. The cooldown may last
// longer by at most an hour; more than a day ahead counts as now.
TEST(StoredState, AClockSetBackIsNoDamage) {
    struct Case {
        std::int64_t ahead;
        std::int32_t stored;  // what the time key holds after the check
    };
    // The cases stand on both sides of each limit. Up to 3600 s ahead the time is kept, from 3601
    // to 86400 s it is cut to kNow + 3600, and from 86401 s it becomes kNow.
    const Case cases[] = {
        {1800, kNow + 1800},  {3600, kNow + 3600}, {3601, kNow + 3600},       {7200, kNow + 3600},
        {86400, kNow + 3600}, {86401, kNow},       {2147483647 - kNow, kNow},
    };
    for (const char* key : {"startTime", "swapStartTime", "clearATimeGo", "swapTimeGo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(c.ahead) + " s ahead");
            Values values = validGame();
            // The sum is made in 64 bits before the cast. The last case gives exactly 2147483647,
            // the largest value a stored key can hold.
            values[key] = static_cast<std::int32_t>(kNow + c.ahead);
            const Checked checked = checkStore(values);
            // The time may have been changed and still must not be listed: 7200 s ahead is stored
            // as 3600 s ahead, with no repair named.
            EXPECT_TRUE(checked.check.repairs.empty());
            EXPECT_EQ(checked.stored.at(key), c.stored);
        }
    }
}

// The tutorial's run checks every key too: the settings panel and the item counts read them.
TEST(StoredState, EveryKeyIsCheckedDuringTheTutorialToo) {
    // Only these five keys are stored. The 0 of teached is valid, so the other four make the four
    // repairs expected below.
    const Checked checked = checkStore(
        {{"teached", 0}, {"gamesPlayed", -5}, {"iCACountdown", 100000}, {"3", 9}, {"theme", 7}});
    EXPECT_EQ(checked.stored.at("teached"), 0) << "the tutorial still runs";
    EXPECT_EQ(checked.stored.at("gamesPlayed"), 0);
    EXPECT_EQ(checked.stored.at("iCACountdown"), 100);
    EXPECT_EQ(checked.stored.at("3"), 0) << "the tutorial lays its own board";
    EXPECT_EQ(checked.stored.at("theme"), 0);
    EXPECT_EQ(checked.check.repairs.size(), 4u);
    EXPECT_FALSE(checked.check.boardDamaged);
    EXPECT_TRUE(checkStore(checked.stored).check.repairs.empty());
}

// Every stored key with a value out of its range, and the repair.
TEST(StoredState, EveryKeyOutOfRangeIsRepairedAndNamed) {
    struct Case {
        Values bad;
        // Keys that are only meaningful together are repaired together. A bad NumNext1 or
        // willLoadPosition1 drops the pair to 0 and 99, and a bad part of the date puts all of
        // kToday in place. For Month 13 that changes Month and Day, as Year is already 2027. 30
        // February is caught although 2 and 30 are each in range.
        Values repaired;  // the keys that change, with their new values
    };
    const std::vector<Case> cases = {
        {{{"version", -3}}, {{"version", 1}}},
        {{{"teached", 2}}, {{"teached", 1}}},
        {{{"teached", -1}}, {{"teached", 1}}},
        {{{"virgin", 1}}, {{"virgin", 0}}},
        {{{"isGameOver", 7}}, {{"isGameOver", 0}}},
        {{{"score", -10}}, {{"score", 0}}},
        {{{"bestScore", 900}}, {{"bestScore", 1200}}},
        {{{"bestScore", -5}}, {{"bestScore", 1200}}},
        {{{"willCount", 4}}, {{"willCount", 3}}},
        {{{"willCount", -1}}, {{"willCount", 1}}},
        {{{"NumNext1", 8}}, {{"NumNext1", 0}, {"willLoadPosition1", 99}}},
        {{{"NumNext1", 4}}, {{"NumNext1", 0}, {"willLoadPosition1", 99}}},
        {{{"willLoadPosition1", 25}}, {{"NumNext1", 0}, {"willLoadPosition1", 99}}},
        {{{"NumNext2", 9}}, {{"NumNext2", 0}, {"willLoadPosition2", 99}}},
        {{{"willLoadPosition2", 98}}, {{"NumNext2", 0}, {"willLoadPosition2", 99}}},
        {{{"willLoadPosition2", -1}}, {{"NumNext2", 0}, {"willLoadPosition2", 99}}},
        {{{"startTime", -1}}, {{"startTime", 0}}},
        {{{"clearATimeGo", -100}}, {{"clearATimeGo", 0}}},
        {{{"clearATimes", -1}}, {{"clearATimes", 0}}},
        {{{"swapTimes", -7}}, {{"swapTimes", 0}}},
        {{{"iCACountdown", 101}}, {{"iCACountdown", 100}}},
        {{{"swapCountdown", -4}}, {{"swapCountdown", 0}}},
        {{{"iCAAdtimes", 6}}, {{"iCAAdtimes", 5}}},
        {{{"swapAdtimes", -1}}, {{"swapAdtimes", 0}}},
        {{{"Month", 13}}, {{"Month", 1}, {"Day", 15}}},
        {{{"Day", 0}}, {{"Day", 15}}},
        {{{"Month", 2}, {"Day", 30}}, {{"Month", 1}, {"Day", 15}}},
        {{{"Year", -5}}, {{"Year", 2027}, {"Day", 15}}},
    };
    for (const Case& c : cases) {
        const std::string name = c.bad.begin()->first + " " + std::to_string(c.bad.begin()->second);
        SCOPED_TRACE(name);
        Values values = validGame();
        for (const auto& [key, value] : c.bad)
            values[key] = value;
        const Checked checked = checkStore(values);
        // The expectation starts from the damaged values, so a key missing from `repaired` must
        // come through unchanged.
        Values expected = values;
        for (const auto& [key, value] : c.repaired)
            expected[key] = value;
        EXPECT_EQ(checked.stored, expected);
        EXPECT_FALSE(checked.check.boardDamaged);
        ASSERT_FALSE(checked.check.repairs.empty());
        // One repair is counted for each key whose value changes, so NumNext1 at 8 counts two:
        // itself and its position.
        EXPECT_EQ(checked.check.repairs.size(), c.repaired.size());
        // Checking the repaired store again finds nothing.
        EXPECT_TRUE(checkStore(checked.stored).check.repairs.empty());
    }
}

TEST(StoredState, TheTutorialStateFollowsWhatTheStoreHolds) {
    struct Case {
        const char* name;
        Values changes;
        std::int32_t teached;
        bool boardDamaged;
    };
    // An invalid teached is settled by the board: 1 if it holds sound letters, as in the table
    // above, but 0 if it is empty or damaged. boardDamaged is set only when a finished tutorial's
    // game is still running, since otherwise a new board is laid anyway.
    const std::vector<Case> cases = {
        {"no game: the tutorial runs",
         {{"0", 0}, {"1", 0}, {"12", 0}, {"24", 0}, {"teached", 2}},
         0,
         false},
        {"a damaged board: the tutorial runs", {{"3", 9}, {"teached", 5}}, 0, false},
        {"a damaged board of a finished tutorial", {{"3", 9}}, 1, true},
        {"a damaged board of an ended game is replaced anyway",
         {{"3", 9}, {"isGameOver", 1}},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values values = validGame();
        for (const auto& [key, value] : c.changes)
            values[key] = value;
        const Checked checked = checkStore(values);
        EXPECT_EQ(checked.stored.at("teached"), c.teached);
        EXPECT_EQ(checked.check.boardDamaged, c.boardDamaged);
    }
}

TEST(StoredState, AFullBoardWithAnImpossibleGameOverFlagHasEnded) {
    Values values = validGame();
    // The levels run from 1 to 7 and start again, so cell 6 holds 7, cell 7 holds 1 and cell 24
    // holds 4. No cell is empty, and cells one or five numbers apart always differ.
    for (int cell = 0; cell < 25; ++cell)
        values[std::to_string(cell)] = 1 + cell % 7;
    values["isGameOver"] = 3;
    // The same kind of bad flag becomes 0 in the table above, where the board has empty cells;
    // here the full board decides for 1.
    EXPECT_EQ(checkStore(values).stored.at("isGameOver"), 1);
}

}  // namespace
