/*
 * Feeds script texts to the parser in memory and checks what comes back: commands with their line
 * numbers, or one error that names the file and the line. Accepted lines pass through describe,
 * which turns a parsed action back into text, so the expected results can stand in a table of
 * plain strings. Refused lines are placed inside a longer script, to show that one mistake leaves
 * no commands at all. The file name given with each text is there for the messages; these tests
 * write no script file.
 */
#include "app/desktop/script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace script = app::script;

// A readable picture of a parsed action, so that one table can state what each line means.
std::string describe(const script::Action& action) {
    // std::visit needs an overload for every kind of action, all returning the same type, so a
    // command added to the parser does not compile here until it is described too.
    struct Describer {
        std::string operator()(const script::Frames& c) { return "frames " + n(c.count); }
        std::string operator()(const script::Wait& c) { return "wait " + n(c.seconds); }
        // The brackets make an empty path visible, as in "dump []", and would show a stray space
        // or the rest of a comment kept in it.
        std::string operator()(const script::Tap& c) { return "tap [" + c.path + "]"; }
        std::string operator()(const script::TapCell& c) { return "tap-cell " + n(c.cell); }
        std::string operator()(const script::Click& c) {
            return "click " + n(c.point.x) + " " + n(c.point.y);
        }
        std::string operator()(const script::KeyPress& c) {
            // The name is made from the parsed key, not from the script text, so the table checks
            // the way from name to key and back.
            return "key " + std::string(engine::nameOf(c.key));
        }
        std::string operator()(const script::Pause&) { return "pause"; }
        std::string operator()(const script::Resume&) { return "resume"; }
        std::string operator()(const script::Clock& c) { return "clock " + n(c.seconds); }
        std::string operator()(const script::AdsFirst& c) {
            // Prints the enumerator's number rather than its word, so the table names the expected
            // enumerator itself and a word mapped to the wrong one is caught.
            return "ads first #" + n(static_cast<int>(c.setting));
        }
        std::string operator()(const script::AdsSecond& c) {
            return "ads second #" + n(static_cast<int>(c.setting));
        }
        std::string operator()(const script::SignIn& c) {
            return c.signedIn ? "signin yes" : "signin no";
        }
        std::string operator()(const script::Dump& c) { return "dump [" + c.path + "]"; }
        std::string operator()(const script::Kill&) { return "kill"; }
        std::string operator()(const script::Quit&) { return "quit"; }

        // std::to_string writes six decimals, so 1.5 becomes "1.500000" and is cut to "1.5". The
        // loop stops at the point at the latest, so 3600 keeps its own zeros: "3600.000000"
        // becomes "3600." and then "3600".
        static std::string n(double value) {
            std::string text = std::to_string(value);
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.') text.pop_back();
            return text;
        }
    };
    return std::visit(Describer{}, action);
}

TEST(ScriptTest, EveryCommandIsAccepted) {
    using script::FirstVideo;
    using script::SecondVideo;
    struct Case {
        std::string_view line;
        std::string meaning;
    };
    // These two build the same text as describe does for the ads commands; the wording has to stay
    // alike in both places.
    const auto first = [](FirstVideo v) { return "ads first #" + std::to_string(int(v)); };
    const auto second = [](SecondVideo v) { return "ads second #" + std::to_string(int(v)); };
    const std::vector<Case> cases = {
        {"frames 5", "frames 5"},
        {"frames 0", "frames 0"},
        {"wait 1.5", "wait 1.5"},
        {"wait 0", "wait 0"},
        {"tap GameOver/Restart", "tap [GameOver/Restart]"},
        {"tap Share", "tap [Share]"},
        {"tap-cell 0", "tap-cell 0"},
        {"tap-cell 24", "tap-cell 24"},
        {"click -386 596", "click -386 596"},
        {"click 0.5 -0.25", "click 0.5 -0.25"},
        {"key Left", "key Left"},
        {"key Right", "key Right"},
        {"key Up", "key Up"},
        {"key Down", "key Down"},
        {"key Tab", "key Tab"},
        {"key Shift+Tab", "key Shift+Tab"},
        {"key Return", "key Return"},
        {"key space", "key space"},
        {"key Escape", "key Escape"},
        {"key n", "key n"},
        {"key F11", "key F11"},
        {"pause", "pause"},
        {"resume", "resume"},
        {"clock 3600", "clock 3600"},
        {"clock -86400", "clock -86400"},
        {"ads first ready", first(FirstVideo::Ready)},
        {"ads first none", first(FirstVideo::None)},
        {"ads first finish", first(FirstVideo::Finish)},
        {"ads first skip", first(FirstVideo::Skip)},
        {"ads first fail", first(FirstVideo::Fail)},
        {"ads second loaded", second(SecondVideo::Loaded)},
        {"ads second none", second(SecondVideo::None)},
        {"ads second reward", second(SecondVideo::Reward)},
        {"ads second close", second(SecondVideo::Close)},
        {"ads second fail-load", second(SecondVideo::FailLoad)},
        {"signin yes", "signin yes"},
        {"signin no", "signin no"},
        {"dump", "dump []"},
        {"dump Board", "dump [Board]"},
        {"kill", "kill"},
        {"quit", "quit"},
        // Spacing, tabs, comments and Windows line ends do not matter.
        {"  frames\t7   # seven more", "frames 7"},
        {"tap-cell 3\r", "tap-cell 3"},
        {"dump Board/Cell3#comment", "dump [Board/Cell3]"},
    };
    for (const Case& c : cases) {
        // Each line is a whole script without a final newline, so this also shows that the last
        // line needs none.
        const script::Parsed parsed = script::parse(c.line, "s.txt");
        // Stops the test here on failure, because commands[0] is read below and a refused script
        // has no commands.
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        ASSERT_EQ(parsed.commands.size(), 1u) << c.line;
        EXPECT_EQ(describe(parsed.commands[0].action), c.meaning) << c.line;
        EXPECT_EQ(parsed.commands[0].line, 1);
    }
}

TEST(ScriptTest, CommandsKeepTheirOrderAndLineNumbers) {
    const script::Parsed parsed = script::parse(
        "# a scenario\n"
        "\n"
        "frames 5\n"
        "   \n"
        "tap-cell 12\n"
        "tap-cell 13   # same frame\n"
        "# done\n"
        "dump Board\n",
        "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::vector<std::string> seen;
    for (const auto& command : parsed.commands) {
        seen.push_back(std::to_string(command.line) + ": " + describe(command.action));
    }
    // The extra parentheses are needed because the macro would otherwise take the commas inside
    // the braces as separators between its arguments.
    EXPECT_EQ(seen, (std::vector<std::string>{"3: frames 5", "5: tap-cell 12", "6: tap-cell 13",
                                              "8: dump [Board]"}));
}

// A script without commands is valid, which is a different result from an error: ok() holds and
// the list is empty.
TEST(ScriptTest, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (std::string_view text : {"", "\n\n", "# nothing\n   # at all", "\r\n"}) {
        const script::Parsed parsed = script::parse(text, "s.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(ScriptTest, ABadLineIsNamedByFileAndLineNumber) {
    struct Case {
        std::string_view badLine;
        std::string_view reason;
    };
    // Some words are well formed but still refused: 1e12 is out of range, and nan and inf are not
    // usable numbers. Names must match in case, and the two ads kinds do not share all their
    // words: "fail" belongs to first, "fail-load" to second. Where only the quoted word is given,
    // the rest of the message is left open.
    const std::vector<Case> cases = {
        {"tapp Board/Cell0", "unknown command 'tapp'"},
        {"Frames 1", "unknown command 'Frames'"},
        {"frames", "wrong number of arguments; use: frames N"},
        {"frames 1 2", "wrong number of arguments; use: frames N"},
        {"frames -1", "'-1'"},
        {"frames 1.5", "'1.5'"},
        {"frames many", "'many'"},
        {"frames 99999999999", "'99999999999'"},
        {"wait -1", "'-1'"},
        {"wait soon", "'soon'"},
        {"wait 1e12", "'1e12'"},
        {"tap", "use: tap PATH"},
        {"tap A B", "use: tap PATH"},
        {"tap-cell 25", "tap-cell needs a cell index from 0 to 24, not '25'"},
        {"tap-cell -1", "'-1'"},
        {"tap-cell x", "'x'"},
        {"click 1", "use: click X Y"},
        {"click x 1", "'x'"},
        {"click 1 nan", "'nan'"},
        {"key", "use: key NAME"},
        {"key Tab Tab", "use: key NAME"},
        {"key Enter",
         "key takes Left, Right, Up, Down, Tab, Shift+Tab, Return, space, Escape, n, F11, not "
         "'Enter'"},
        {"key N", "'N'"},
        {"key Space", "'Space'"},
        {"pause now", "use: pause"},
        {"resume 1", "use: resume"},
        {"clock", "use: clock SECONDS"},
        {"clock inf", "'inf'"},
        {"ads first", "use: ads"},
        {"ads third ready", "ads takes first or second, not 'third'"},
        {"ads first loaded", "ads first takes ready, none, finish, skip or fail, not 'loaded'"},
        {"ads second ready", "'ready'"},
        {"ads second fail", "'fail'"},
        {"signin maybe", "signin takes yes or no, not 'maybe'"},
        {"signin", "use: signin yes|no"},
        {"dump A B", "use: dump [PATH]"},
        {"kill -9", "use: kill"},
        {"quit now", "use: quit"},
    };
    for (const Case& c : cases) {
        // Two good lines, a blank one, then the bad one at line 4.
        const std::string text = "frames 1\ntap-cell 3\n\n" + std::string(c.badLine) + "\nquit\n";
        const script::Parsed parsed = script::parse(text, "dir/script.txt");
        EXPECT_FALSE(parsed.ok()) << c.badLine;
        // The good lines before and after the bad one must be dropped too, since a caller that ran
        // them would carry out half a script.
        EXPECT_TRUE(parsed.commands.empty()) << "nothing may run from a bad script";
        // The name is repeated as it was given, folder included, so the message leads straight to
        // the file.
        EXPECT_TRUE(parsed.error.starts_with("dir/script.txt:4: ")) << parsed.error;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
            << "error: " << parsed.error << "\nexpected part: " << c.reason;
    }
}

TEST(ScriptTest, TheFirstBadLineIsTheOneReported) {
    const script::Parsed parsed = script::parse("frames 1\nbogus\nalso bogus\n", "s.txt");
    EXPECT_EQ(parsed.error, "s.txt:2: unknown command 'bogus'");
}

}  // namespace
