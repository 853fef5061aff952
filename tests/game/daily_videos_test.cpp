// The daily video limit: at most five videos per item and local calendar day. Start-up loads
// the counts of the stored day or starts a new one; a running game gets the new day's videos at
// midnight; a clock set back never gives more; a spent day's offer is not shown.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "game/items/daily_videos.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;

constexpr double kDay = 86400;

engine::LocalDate dateAt(double offsetSeconds) {
    return engine::localDateAt(kNow + offsetSeconds);
}

void storeDate(Stored& stored, const engine::LocalDate& date) {
    stored["Year"] = date.year;
    stored["Month"] = date.month;
    stored["Day"] = date.day;
}

// Both items cooling down (level 1), with `date` and the two counts stored.
Stored videoGame(std::optional<engine::LocalDate> date, std::optional<int> clearAVideos,
                 std::optional<int> swapVideos) {
    Stored stored = itemGame(lettersWithAPair(), 1);
    if (date) storeDate(stored, *date);
    if (clearAVideos) stored["iCAAdtimes"] = *clearAVideos;
    if (swapVideos) stored["swapAdtimes"] = *swapVideos;
    return stored;
}

TEST(DayNumber, OrdersDatesAndRejectsWhatIsNoDate) {
    EXPECT_LT(items::dayNumber(2026, 12, 31), items::dayNumber(2027, 1, 1));
    EXPECT_LT(items::dayNumber(2027, 1, 31), items::dayNumber(2027, 2, 1));
    EXPECT_EQ(items::dayNumber(0, 0, 0), 0) << "absent keys";
    EXPECT_EQ(items::dayNumber(2027, 13, 1), 0);
    EXPECT_EQ(items::dayNumber(2027, 1, 32), 0);
    EXPECT_EQ(items::dayNumber(-5, 1, 1), 0);
}

struct StartCase {
    const char* name;
    std::optional<engine::LocalDate> date;
    std::optional<int> clearAVideos, swapVideos;
    int clearAExpected, swapExpected;
    bool newDay;  // five stored under both keys and today's date stored
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyVideosAtStartUp : public testing::TestWithParam<StartCase> {};

TEST_P(DailyVideosAtStartUp, LoadsTheStoredDayOrStartsANewOne) {
    const StartCase& c = GetParam();
    Play play(videoGame(c.date, c.clearAVideos, c.swapVideos));
    const engine::LocalDate today = dateAt(0);
    EXPECT_EQ(play.game().iCAAdtimes, c.clearAExpected);
    EXPECT_EQ(play.game().swapAdtimes, c.swapExpected);
    // A count outside 0 to 5 is repaired at set-up: written once, within the range.
    const auto repaired = [](std::optional<int> count) {
        return count && (*count < 0 || *count > items::kDailyVideos);
    };
    EXPECT_EQ(play.writesOf("iCAAdtimes"), c.newDay || repaired(c.clearAVideos) ? 1 : 0);
    EXPECT_EQ(play.writesOf("swapAdtimes"), c.newDay || repaired(c.swapVideos) ? 1 : 0);
    EXPECT_EQ(play.stored("iCAAdtimes"), c.clearAExpected);
    EXPECT_EQ(play.stored("swapAdtimes"), c.swapExpected);
    if (c.newDay) {
        EXPECT_EQ(play.stored("iCAAdtimes"), 5);
        EXPECT_EQ(play.stored("swapAdtimes"), 5);
    }
    const bool clockSetBack = c.date && items::dayNumber(c.date->year, c.date->month, c.date->day) >
                                            items::dayNumber(today.year, today.month, today.day);
    const engine::LocalDate kept = clockSetBack ? *c.date : today;
    EXPECT_EQ(play.stored("Year"), kept.year);
    EXPECT_EQ(play.stored("Month"), kept.month);
    EXPECT_EQ(play.stored("Day"), kept.day);
    EXPECT_EQ(play.writesOf("Year"), clockSetBack ? 0 : 1) << "a clock set back keeps the date";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyVideosAtStartUp,
    testing::Values(StartCase{"NoDateStoredStartsADay", std::nullopt, std::nullopt, std::nullopt, 5,
                              5, true},
                    StartCase{"NoDateStoredIgnoresOldCounts", std::nullopt, 0, 2, 5, 5, true},
                    StartCase{"SameDayLoadsTheCounts", dateAt(0), 2, 0, 2, 0, false},
                    StartCase{"SameDayCountsStayWithinFive", dateAt(0), 9, -3, 5, 0, false},
                    StartCase{"LaterDayGivesFiveAgain", dateAt(-kDay), 0, 1, 5, 5, true},
                    StartCase{"LaterYearGivesFiveAgain",
                              engine::LocalDate{dateAt(0).year - 1, 12, 31}, 0, 0, 5, 5, true},
                    StartCase{"ClockSetBackKeepsTheStoredCounts", dateAt(kDay), 1, 0, 1, 0, false},
                    StartCase{"ClockSetBackAMonthKeepsThem", dateAt(40 * kDay), 0, 3, 0, 3, false}),
    [](const testing::TestParamInfo<StartCase>& param) { return param.param.name; });

// Raises both items' video offers the way play does: a tap on a letter with a video ready.
void tapALetter(Play& play) {
    play.tapCell(0);
    play.s.frames(1);
}

TEST(DailyVideos, SpentDayHidesTheOfferUntilMidnight) {
    Play play(videoGame(dateAt(0), 0, 5), Services{.firstReady = true});
    tapALetter(play);
    EXPECT_FALSE(play.shown("Buttons/ClearA/Disabled/Offer"));
    EXPECT_TRUE(play.shown("Buttons/Swap/Disabled/Offer")) << "the count is per item";
    play.tap("Buttons/ClearA/Disabled/Offer");  // where the offer would be
    play.s.frames(2);
    EXPECT_EQ(play.s.firstVideo().shownCount(), 0);

    // The game keeps running into the next day.
    play.s.clearTrace();
    play.s.moveClock(kDay);
    play.s.frames(1);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled/Offer"));
    EXPECT_EQ(play.game().iCAAdtimes, 5);
    EXPECT_EQ(play.s.count("store iCAAdtimes 5"), 1);
    EXPECT_EQ(play.s.count("store swapAdtimes 5"), 1);
    EXPECT_EQ(play.stored("Day"), dateAt(kDay).day);
    play.tap("Buttons/ClearA/Disabled/Offer");
    play.s.frames(2);
    EXPECT_EQ(play.s.firstVideo().shownCount(), 1);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(play.stored("iCAAdtimes"), 4);
}

// The fifth video of the day is the last: afterwards neither the cell tap's flag nor the
// whole-minute poll shows the offer, and a tap where it was starts nothing.
TEST(DailyVideos, SixthVideoOfADayIsNotOffered) {
    Play play(videoGame(dateAt(0), 1, 5), Services{.firstReady = true});
    tapALetter(play);
    play.tap("Buttons/ClearA/Disabled/Offer");
    play.s.frames(2);
    ASSERT_TRUE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(play.stored("iCAAdtimes"), 0);

    play.tap("Buttons/ClearA");  // the paid use: the cooldown starts again
    ASSERT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    play.clearA().iCACountdown = 0;  // as after the hundred steps the video holds back
    tapALetter(play);
    bool offered = false;
    bool wholeMinute = false;  // the poll asked for a video
    for (int frame = 0; frame < 61 * 30; ++frame) {
        play.s.frames(1);
        offered = offered || play.shown("Buttons/ClearA/Disabled/Offer");
        wholeMinute = wholeMinute || play.clearA().itemTime % 60 == 0;
    }
    EXPECT_TRUE(wholeMinute);
    EXPECT_FALSE(offered);
    play.tap("Buttons/ClearA/Disabled/Offer");
    play.s.frames(2);
    EXPECT_EQ(play.s.firstVideo().shownCount(), 1);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled"));
}

TEST(DailyVideos, ClockSetBackWhileRunningGivesNothing) {
    Play play(videoGame(dateAt(0), 0, 0), Services{.firstReady = true});
    play.s.clearTrace();
    play.s.moveClock(-3 * kDay);
    tapALetter(play);
    play.s.frames(5);
    EXPECT_FALSE(play.shown("Buttons/ClearA/Disabled/Offer"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Disabled/Offer"));
    EXPECT_EQ(play.game().iCAAdtimes, 0);
    EXPECT_TRUE(play.s.traceLines("store ").empty());
}

// A run that started in the tutorial has not looked at the date: the first offer does.
TEST(DailyVideos, RunThatStartedInTheTutorialLooksAtTheDateLater) {
    Stored stored{{"teached", 0}};
    storeDate(stored, dateAt(0));
    stored["iCAAdtimes"] = 2;
    stored["swapAdtimes"] = 0;
    Play play(stored);
    EXPECT_EQ(play.writesOf("Year"), 0);
    play.game().refreshDailyVideos();
    EXPECT_EQ(play.game().iCAAdtimes, 2);
    EXPECT_EQ(play.game().swapAdtimes, 0);
    EXPECT_EQ(play.writesOf("Year"), 1);
}

}  // namespace
