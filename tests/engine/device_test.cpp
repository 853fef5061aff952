// Device helpers: epoch seconds, language names from locales, URL screening, the virtual clock.
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/bare_scene.h"

namespace {

TEST(DeviceTest, EpochSecondsRoundToNearestWithHalvesToEven) {
    struct Case {
        double utc;
        std::int32_t expected;
    };
    // Exact halves go to the even neighbour, so 10.5 falls to 10 while 11.5 rises to 12, and -1.5
    // goes to -2. Rounding halves away from zero would fail the rows for 10.5, 0.5 and -0.5.
    for (const Case c :
         {Case{10.5, 10}, Case{11.5, 12}, Case{10.49, 10}, Case{10.51, 11}, Case{0.5, 0},
          Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.7, -3}, Case{1'800'000'000.4, 1'800'000'000}}) {
        SCOPED_TRACE(c.utc);
        EXPECT_EQ(engine::epochSeconds(c.utc), c.expected);
    }
}

// Clocks beyond what 32 bits hold are held at the ends instead of wrapping.
TEST(DeviceTest, EpochSecondsOutsideTheRangeAreHeldAtTheEnds) {
    EXPECT_EQ(engine::epochSeconds(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(engine::epochSeconds(-1e12), std::numeric_limits<std::int32_t>::min());
    // NaN is nearer to neither end, so it has a fixed result of its own, 0.
    EXPECT_EQ(engine::epochSeconds(std::nan("")), 0);
}

TEST(DeviceTest, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Script, territory, codeset and modifier may follow the language, after either an underscore
    // or a hyphen. For Chinese the territory decides the variant, and a bare zh gives the name
    // without one. The jav_ID row requires the whole language part to match: comparing just the
    // first two letters would take it for Japanese.
    for (const Case c : {
             Case{"zh_CN", "ChineseSimplified"},
             Case{"zh_CN.UTF-8", "ChineseSimplified"},
             Case{"zh_SG", "ChineseSimplified"},
             Case{"zh_TW", "ChineseTraditional"},
             Case{"zh_TW.Big5", "ChineseTraditional"},
             Case{"zh_HK", "ChineseTraditional"},
             Case{"zh-TW", "ChineseTraditional"},
             Case{"zh-Hans-CN", "ChineseSimplified"},
             Case{"zh", "Chinese"},
             Case{"zh.UTF-8", "Chinese"},
             Case{"ja_JP.UTF-8", "Japanese"},
             Case{"ja", "Japanese"},
             Case{"ko_KR", "Korean"},
             Case{"fr_FR", "French"},
             Case{"fr_CA.UTF-8@euro", "French"},
             Case{"en_GB", "English"},
             Case{"C", "English"},
             Case{"C.UTF-8", "English"},
             Case{"POSIX", "English"},
             Case{"", "English"},
             Case{"jav_ID", "Unknown"},
             Case{"xx_YY", "Unknown"},
         }) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(engine::languageFromLocale(c.locale), c.language);
    }
}

TEST(DeviceTest, OnlyPlainHttpUrlsMayBeOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The scheme must be in lower case at the very start, and a space or control character
    // anywhere refuses the URL. The row with the zero byte passes its length, 20 characters of
    // address plus the zero byte and the x, since a string built from the bare literal would end
    // before the zero byte and look like a valid URL.
    const std::vector<Case> cases{
        {"https://example.org/app?id=1&x=2", true},
        {"http://example.org/", true},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
        {" https://example.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\t", false},
        {std::string("https://example.org/\0x", 22), false},
        {"https://example.org/\x7f", false},
        {"HTTPS://example.org/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable);
    }
}

TEST(DeviceTest, RefusedUrlsNeverReachTheOpener) {
    // Declared before the device because the opener holds a reference to it.
    std::vector<std::string> opened;
    engine::DesktopDevice device({.language = {},
                                  .startEpoch = 0,
                                  .virtualClock = true,
                                  .urlOpener = [&](std::string_view url) {
                                      opened.emplace_back(url);
                                      return true;
                                  }});
    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
    // The space is enough to refuse this one, as in the table of the test above.
    EXPECT_FALSE(device.openUrl("https://example.org/;rm -rf"));
    EXPECT_TRUE(device.openUrl("https://example.org/rate"));
    // Comparing the whole list shows both that the accepted URL arrived unchanged and that the two
    // refused ones were not passed on.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/rate"}));
}

TEST(DeviceTest, VirtualClockMovesOnlyWhenAdvanced) {
    engine::DesktopDevice device({.language = "Japanese",
                                  .startEpoch = 1'700'000'000.25,
                                  .virtualClock = true,
                                  .urlOpener = {}});
    // Read twice to show that reading does not move the clock.
    EXPECT_DOUBLE_EQ(device.utcNow(), 1'700'000'000.25);
    EXPECT_DOUBLE_EQ(device.utcNow(), 1'700'000'000.25);
    device.advance(90.5);
    EXPECT_EQ(engine::epochSeconds(device), 1'700'000'091);  // 90.75 past, rounded
    // A negative step turns the clock back: 1,700,000,090.75 less 100 is 1,699,999,990.75.
    device.advance(-100);
    EXPECT_DOUBLE_EQ(device.utcNow(), 1'699'999'990.75);
    EXPECT_EQ(device.systemLanguage(), "Japanese");
}

TEST(DeviceTest, LocalDateFollowsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer getenv returned. From here
    // on the pointer serves just to tell an unset TZ from an empty one.
    const std::string previous = saved ? saved : "";
    setenv("TZ", "UTC0", 1);
    // Makes the C library take up the changed TZ, so it follows each change of the variable.
    tzset();
    EXPECT_EQ(engine::localDateAt(0), (engine::LocalDate{1970, 1, 1}));
    // This is noon UTC on the leap day.
    EXPECT_EQ(engine::localDateAt(1'709'208'000), (engine::LocalDate{2024, 2, 29}));
    // POSIX counts the offset westwards, so the minus sign means east of Greenwich.
    setenv("TZ", "JST-9", 1);  // nine hours ahead of UTC
    tzset();
    // 23:00 UTC on 29 February is already 08:00 on 1 March in this zone.
    EXPECT_EQ(engine::localDateAt(1'709'247'600), (engine::LocalDate{2024, 3, 1}));
    // Clocks far outside the 32-bit range give the date at its nearest end (in JST).
    struct Far {
        double utcSeconds;
        engine::LocalDate date;
    };
    // The highest 32-bit second is 03:14:07 UTC on 19 January 2038, still the same day in JST. The
    // lowest is 20:45:52 UTC on 13 December 1901, which nine hours later is the 14th. NaN counts
    // as second 0, hence 1970.
    for (const Far& far :
         {Far{1e308, {2038, 1, 19}}, Far{INFINITY, {2038, 1, 19}}, Far{-1e308, {1901, 12, 14}},
          Far{-INFINITY, {1901, 12, 14}}, Far{NAN, {1970, 1, 1}}}) {
        EXPECT_EQ(engine::localDateAt(far.utcSeconds), far.date) << far.utcSeconds;
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow. The checks
    // above are all EXPECT, which carries on after a failure, so this point is still reached; a
    // failing ASSERT would skip it.
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace

namespace {

TEST(DeviceTest, ADarkGtkThemeIsADarkPreference) {
    using engine::ColourPreference;
    struct Case {
        const char* theme;
        ColourPreference expected;
    };
    // Dark has to be the ending, in either case, after a hyphen or a colon and with a theme name
    // before it. Darkroom merely begins with the word, and -dark has no name in front, so neither
    // counts.
    for (const Case& c :
         {Case{nullptr, ColourPreference::None}, Case{"", ColourPreference::None},
          Case{"Adwaita", ColourPreference::None}, Case{"Adwaita:dark", ColourPreference::Dark},
          Case{"Adwaita:Dark", ColourPreference::Dark},
          Case{"Adwaita:light", ColourPreference::None}, Case{"Yaru-dark", ColourPreference::Dark},
          Case{"Arc-Dark", ColourPreference::Dark}, Case{"Darkroom", ColourPreference::None},
          Case{"-dark", ColourPreference::None}}) {
        EXPECT_EQ(engine::colourPreferenceFromGtkTheme(c.theme), c.expected)
            << (c.theme ? c.theme : "(unset)");
    }
}

TEST(DeviceTest, FullScreenFollowsTheWindowsAnswer) {
    engine::DesktopDevice headless(support::virtualClock());
    EXPECT_FALSE(headless.fullScreen());
    EXPECT_TRUE(headless.setFullScreen(true)) << "without a window the choice is remembered";
    EXPECT_TRUE(headless.fullScreen());

    engine::DesktopDevice window(support::virtualClock());
    std::vector<bool> asked;
    bool refuse = false;
    // The switch's return value decides whether the device takes on the new state. Both locals are
    // captured by reference, so setting refuse later changes the answer of the switch already
    // installed.
    window.setFullScreenSwitch([&](bool on) {
        asked.push_back(on);
        return !refuse;
    });
    EXPECT_TRUE(window.setFullScreen(true));
    EXPECT_TRUE(window.fullScreen());
    refuse = true;
    EXPECT_FALSE(window.setFullScreen(false));
    EXPECT_TRUE(window.fullScreen()) << "a refused switch leaves the state as it was";
    // The refused request did reach the switch, and asking for the state added no calls.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

}  // namespace
