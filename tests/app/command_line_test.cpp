/*
 * Checks how a list of argument strings turns into a run with options, a request for help or the
 * version, or an error with a one-line reason. All tests but the usage one send their arguments
 * through one small helper and look at the action first, then at the options or the error text.
 * Where many inputs share one check, a table of cases drives the test. The language test goes a
 * step further and feeds the parsed name to the engine's own lookup, so it covers both halves of
 * choosing a language.
 */
#include "app/session/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/language.h"

namespace {

using app::AdsMode;
using app::CommandLine;
using app::ParsedCommandLine;
using Action = ParsedCommandLine::Action;

// Taking the vector by value lets callers write a plain brace list. The list is gone when this
// returns, but it holds only views, and the characters are string literals in the tests, so they
// outlive the result.
ParsedCommandLine parse(std::vector<std::string_view> arguments) {
    return app::parseCommandLine(arguments);
}

TEST(CommandLineTest, NoArgumentsRunTheWindowWithDefaults) {
    const ParsedCommandLine parsed = parse({});
    ASSERT_EQ(parsed.action, Action::Run);
    const CommandLine& o = parsed.options;
    EXPECT_FALSE(o.headless);
    // An unset option must read as false, so a default slipped into one of these six fails here,
    // though the message does not tell which one it was.
    EXPECT_FALSE(o.dataDir || o.seed || o.language || o.nowEpoch || o.script || o.screenshot);
    EXPECT_FALSE(o.trace);
    EXPECT_FALSE(o.mute);
    EXPECT_FALSE(o.signedOut);
    EXPECT_EQ(o.ads, AdsMode::Demo);
}

TEST(CommandLineTest, EveryFlagIsRead) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a detour through a signed
    // integer or a double would not preserve. --headless has to be in the list because --script is
    // refused without it.
    const ParsedCommandLine parsed =
        parse({"--headless", "--data-dir", "/tmp/d", "--seed", "18446744073709551615", "--lang",
               "ChineseTraditional", "--now", "1800000000.5", "--script", "s.txt", "--trace",
               "--screenshot", "shot.png", "--ads", "off", "--mute", "--signed-out"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const CommandLine& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.language, "ChineseTraditional");
    // Exact comparison works here because a half is represented exactly in a double of this size.
    EXPECT_EQ(o.nowEpoch, 1800000000.5);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.ads, AdsMode::Off);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.signedOut);
}

TEST(CommandLineTest, ValuesMayBeJoinedWithAnEqualsSign) {
    const ParsedCommandLine parsed =
        parse({"--headless", "--seed=42", "--data-dir=/a=b", "--ads=demo", "--now=-5"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.dataDir, "/a=b");  // only the first '=' splits
    // Demo is also the default, so this shows that the joined form is accepted, not that it
    // changes the mode.
    EXPECT_EQ(parsed.options.ads, AdsMode::Demo);
    // A value may begin with a dash, and a time may be negative, whereas --seed refuses -1.
    EXPECT_EQ(parsed.options.nowEpoch, -5.0);
}

TEST(CommandLineTest, ALaterFlagOverridesAnEarlierOne) {
    // The --ads between the two seeds must survive: a repeated flag replaces its own earlier value
    // and nothing else.
    const ParsedCommandLine parsed = parse({"--seed", "1", "--ads", "off", "--seed", "2"});
    ASSERT_EQ(parsed.action, Action::Run);
    EXPECT_EQ(parsed.options.seed, 2u);
    EXPECT_EQ(parsed.options.ads, AdsMode::Off);
}

// Arguments are read from left to right, and the first one that settles the answer ends the
// reading. So --version wins over a --bogus after it, while a --bogus before --help is an error.
TEST(CommandLineTest, HelpAndVersionAnswerWhenReached) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
    };
    const std::vector<Case> cases = {
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"--headless", "--version", "--bogus"}, Action::Version},
        {{"--script", "s.txt", "--help"}, Action::Help},  // before the cross-check
        {{"--bogus", "--help"}, Action::Error},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.arguments).action, c.action) << c.arguments.front();
    }
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string_view> arguments;
        // Only a part of the message is compared, so a row can pin just the flag or the quoted
        // value and leave the rest of the wording free.
        std::string_view errorPart;
    };
    // The number rows mark the edges: the whole text must be used (12x fails), 2^64 no longer fits
    // the seed, and a time must be finite, although inf and nan are spellings that common number
    // parsers accept. Mode names are case-sensitive, hence OFF. In the last row each flag is fine
    // alone and only the combination is refused.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--headless", "--data-dir"}, "--data-dir needs a value"},
        {{"--seed", "abc"}, "'abc'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "12x"}, "'12x'"},
        {{"--seed", "18446744073709551616"}, "--seed"},  // one past the largest
        {{"--seed", ""}, "--seed"},
        {{"--now", "soon"}, "'soon'"},
        {{"--now", "inf"}, "'inf'"},
        {{"--now", "nan"}, "'nan'"},
        {{"--ads", "on"}, "--ads takes off or demo, not 'on'"},
        {{"--ads", "OFF"}, "'OFF'"},
        {{"--lang", ""}, "--lang"},
        {{"--data-dir="}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--trace=yes"}, "--trace takes no value"},
        {{"--script", "s.txt"}, "--script needs --headless"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, Action::Error) << c.arguments.front();
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos)
            << "error: " << parsed.error << "\nexpected part: " << c.errorPart;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
    }
}

TEST(CommandLineTest, UsageNamesEveryFlag) {
    const std::string usage = app::usageText();
    for (std::string_view flag :
         {"--headless", "--data-dir", "--seed", "--lang", "--now", "--script", "--trace",
          "--screenshot", "--ads", "--mute", "--help", "--version"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
    // The text closes its own last line, so it can be printed as it is.
    EXPECT_EQ(usage.back(), '\n');
}

// --lang takes the system-language names and BCP 47 tags alike (the page passes ?lang= and the
// browser's first language as they come); a tag of a language the game has no text in, or
// anything that is neither, reads in English as an unknown name does.
TEST(CommandLineTest, LanguageTagsPickTheGameLanguage) {
    // The name and the language are kept apart because they can differ: fr-FR is recognised and
    // becomes French, yet the game then reads in English.
    struct Case {
        const char* value;
        const char* name;  // the system-language name the game is given
        engine::Language language;
    };
    using engine::Language;
    // A script subtag outranks the region: zh-HK is Traditional, but zh-Hans-HK is Simplified.
    // Letter case does not matter, and an underscore separates like a hyphen. Values that are not
    // understood, such as jav or zh-, are passed on unchanged instead of being refused.
    for (const Case c : {
             Case{"English", "English", Language::English},
             Case{"ChineseSimplified", "ChineseSimplified", Language::SimplifiedChinese},
             Case{"Chinese", "Chinese", Language::SimplifiedChinese},
             Case{"ChineseTraditional", "ChineseTraditional", Language::TraditionalChinese},
             Case{"Japanese", "Japanese", Language::Japanese},
             Case{"ja", "Japanese", Language::Japanese},
             Case{"ja-JP", "Japanese", Language::Japanese},
             Case{"JA-jp", "Japanese", Language::Japanese},
             Case{"zh", "Chinese", Language::SimplifiedChinese},
             Case{"zh-CN", "ChineseSimplified", Language::SimplifiedChinese},
             Case{"zh-SG", "ChineseSimplified", Language::SimplifiedChinese},
             Case{"zh-Hans", "ChineseSimplified", Language::SimplifiedChinese},
             Case{"zh-Hans-HK", "ChineseSimplified", Language::SimplifiedChinese},
             Case{"zh-TW", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-tw", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-HK", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-MO", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-Hant", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-hant", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh-Hant-TW", "ChineseTraditional", Language::TraditionalChinese},
             Case{"zh_TW", "ChineseTraditional", Language::TraditionalChinese},
             Case{"en", "English", Language::English},
             Case{"en-GB", "English", Language::English},
             Case{"en-US-u-ca-gregory", "English", Language::English},
             Case{"fr-FR", "French", Language::English},
             Case{"ko", "Korean", Language::English},
             Case{"xx-YY", "xx-YY", Language::English},
             Case{"jav", "jav", Language::English},
             Case{"zh-", "zh-", Language::English},
             Case{"Klingon", "Klingon", Language::English},
         }) {
        SCOPED_TRACE(c.value);
        const ParsedCommandLine parsed = parse({"--lang", c.value});
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        EXPECT_EQ(parsed.options.language, c.name);
        // An empty answer counts as English, so the rows from fr-FR to Klingon pass whether the
        // lookup returns English or nothing.
        EXPECT_EQ(
            engine::languageOfSystemLanguage(*parsed.options.language).value_or(Language::English),
            c.language);
    }
}

}  // namespace
