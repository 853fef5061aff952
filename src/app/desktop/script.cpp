/*
 * Turns the text of a script into a list of typed commands, or into one error that names the first
 * bad line. parse cuts the text into lines, wordsOf cuts a line into words, and readLine looks up
 * the first word in kCommands, checks the number of words and calls that row's reader. The readers
 * index their arguments without a test, so they depend on the counts in that table. The words are
 * views into the caller's text; a reader copies what its action has to keep. Nothing here carries
 * out a command.
 */
#include "app/desktop/script.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>

#include "app/session/message_text.h"
#include "app/session/number_text.h"

namespace app::script {

namespace {

using Words = std::span<const std::string_view>;

// A parsed action, or the reason the line is bad.
struct LineResult {
    // Empty marks a bad line: parse tests this and not the error text.
    std::optional<Action> action;
    std::string error;
};

LineResult bad(std::string error) {
    return {std::nullopt, std::move(error)};
}
LineResult good(Action action) {
    return {std::move(action), {}};
}

std::string quoted(std::string_view text) {
    return quotedForMessage(text);
}

// The largest `wait` whose frames still fit an int at 30 frames per second.
constexpr double kLongestWait = INT_MAX / 30.0;

struct CommandSyntax {
    std::string_view name;
    std::string_view usage;  // shown when the number of words is wrong
    std::size_t minWords;    // arguments after the name
    std::size_t maxWords;
    // Called by readLine after the count check, with the command's name already taken off, so
    // indexes below minWords need no test.
    LineResult (*read)(Words arguments);
};

LineResult readFrames(Words arguments) {
    const auto count = parseInteger(arguments[0]);
    // The range is tested before the narrowing cast, so a count above 2147483647 is refused
    // instead of being changed by it.
    if (!count || *count < 0 || *count > INT_MAX) {
        return bad("frames needs a whole number of 0 or more, not " + quoted(arguments[0]));
    }
    return good(Frames{static_cast<int>(*count)});
}

LineResult readWait(Words arguments) {
    const auto seconds = parseFiniteNumber(arguments[0]);
    // The upper limit is about 71.58 million seconds; a longer wait is refused with the same
    // message as a negative one.
    if (!seconds || *seconds < 0 || *seconds > kLongestWait) {
        return bad("wait needs a number of seconds of 0 or more, not " + quoted(arguments[0]));
    }
    return good(Wait{*seconds});
}

LineResult readTap(Words arguments) {
    return good(Tap{std::string(arguments[0])});
}

LineResult readTapCell(Words arguments) {
    const auto cell = parseInteger(arguments[0]);
    // 24 is the last of the 25 cells of the 5 x 5 board, counted from 0.
    if (!cell || *cell < 0 || *cell > 24) {
        return bad("tap-cell needs a cell index from 0 to 24, not " + quoted(arguments[0]));
    }
    return good(TapCell{static_cast<int>(*cell)});
}

LineResult readClick(Words arguments) {
    const auto x = parseFiniteNumber(arguments[0]);
    const auto y = parseFiniteNumber(arguments[1]);
    // When both numbers are bad, only X is reported.
    if (!x) return bad("click needs a number for X, not " + quoted(arguments[0]));
    if (!y) return bad("click needs a number for Y, not " + quoted(arguments[1]));
    return good(Click{{static_cast<float>(*x), static_cast<float>(*y)}});
}

LineResult readKey(Words arguments) {
    if (const auto key = engine::keyNamed(arguments[0])) return good(KeyPress{*key});
    return bad("key takes " + std::string(engine::keyNames()) + ", not " + quoted(arguments[0]));
}

LineResult readPause(Words) {
    return good(Pause{});
}
LineResult readResume(Words) {
    return good(Resume{});
}
LineResult readKill(Words) {
    return good(Kill{});
}
LineResult readQuit(Words) {
    return good(Quit{});
}

LineResult readClock(Words arguments) {
    const auto seconds = parseFiniteNumber(arguments[0]);
    // No lower limit, unlike readWait: a negative number moves the clock back.
    if (!seconds) return bad("clock needs a number of seconds, not " + quoted(arguments[0]));
    return good(Clock{*seconds});
}

// Matches the whole word, case included. An unknown word gives an empty result, which leaves the
// wording of the error to the caller.
template <class Setting, std::size_t N>
std::optional<Setting> lookUp(const std::array<std::pair<std::string_view, Setting>, N>& table,
                              std::string_view word) {
    for (const auto& [name, setting] : table) {
        if (name == word) return setting;
    }
    return std::nullopt;
}

LineResult readAdsFirst(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, FirstVideo>, 5> kSettings = {{
        {"ready", FirstVideo::Ready},
        {"none", FirstVideo::None},
        {"finish", FirstVideo::Finish},
        {"skip", FirstVideo::Skip},
        {"fail", FirstVideo::Fail},
    }};
    if (const auto setting = lookUp(kSettings, word)) return good(AdsFirst{*setting});
    // The words in this message are written by hand, so a setting added to the table has to be
    // added here too.
    return bad("ads first takes ready, none, finish, skip or fail, not " + quoted(word));
}

LineResult readAdsSecond(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, SecondVideo>, 5> kSettings = {{
        {"loaded", SecondVideo::Loaded},
        {"none", SecondVideo::None},
        {"reward", SecondVideo::Reward},
        {"close", SecondVideo::Close},
        {"fail-load", SecondVideo::FailLoad},
    }};
    if (const auto setting = lookUp(kSettings, word)) return good(AdsSecond{*setting});
    return bad("ads second takes loaded, none, reward, close or fail-load, not " + quoted(word));
}

LineResult readAds(Words arguments) {
    if (arguments[0] == "first") return readAdsFirst(arguments[1]);
    if (arguments[0] == "second") return readAdsSecond(arguments[1]);
    return bad("ads takes first or second, not " + quoted(arguments[0]));
}

LineResult readSignIn(Words arguments) {
    if (arguments[0] == "yes") return good(SignIn{true});
    if (arguments[0] == "no") return good(SignIn{false});
    return bad("signin takes yes or no, not " + quoted(arguments[0]));
}

LineResult readDump(Words arguments) {
    // The path is optional (minWords is 0), so the arguments must be tested before the first one
    // is read.
    return good(Dump{arguments.empty() ? std::string() : std::string(arguments[0])});
}

// One row for each command. The array size must follow the rows: too small does not compile, too
// large adds rows with an empty name, which no word can match.
constexpr std::array<CommandSyntax, 14> kCommands = {{
    {"frames", "frames N", 1, 1, readFrames},
    {"wait", "wait SECONDS", 1, 1, readWait},
    {"tap", "tap PATH", 1, 1, readTap},
    {"tap-cell", "tap-cell I", 1, 1, readTapCell},
    {"click", "click X Y", 2, 2, readClick},
    {"key", "key NAME", 1, 1, readKey},
    {"pause", "pause", 0, 0, readPause},
    {"resume", "resume", 0, 0, readResume},
    {"clock", "clock SECONDS", 1, 1, readClock},
    {"ads", "ads first|second SETTING", 2, 2, readAds},
    {"signin", "signin yes|no", 1, 1, readSignIn},
    {"dump", "dump [PATH]", 0, 1, readDump},
    {"kill", "kill", 0, 0, readKill},
    {"quit", "quit", 0, 0, readQuit},
}};

// '\r' counts as blank so that a line ending in "\r\n" does not leave it on the last word. '\n' is
// not needed, as parse has already split there.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a line, up to its comment.
std::vector<std::string_view> wordsOf(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' also cuts inside a
    // word: "tap a#b" becomes "tap" and "a".
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        // Blanks at the end of a line bring i to the end with no word after them; this test keeps
        // an empty word out of the list.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Needs at least one word, because front() is read at once; parse skips empty lines before
// calling.
LineResult readLine(const std::vector<std::string_view>& words) {
    const std::string_view name = words.front();
    for (const CommandSyntax& syntax : kCommands) {
        if (syntax.name != name) continue;
        // The name is not an argument: "click 10" has a count of 1, below the 2 that click needs,
        // and gets the usage text.
        const std::size_t count = words.size() - 1;
        if (count < syntax.minWords || count > syntax.maxWords) {
            return bad("wrong number of arguments; use: " + std::string(syntax.usage));
        }
        return syntax.read(Words(words).subspan(1));
    }
    return bad("unknown command " + quoted(name));
}

}  // namespace

Parsed parse(std::string_view text, std::string_view name) {
    Parsed parsed;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line needs no '\n': npos becomes text.size(). For "pause\nquit", end is 5 and
        // then 10, and start goes from 0 to 6 to 11, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the number is the line's place in the file.
        ++lineNumber;
        const auto words = wordsOf(line);
        if (words.empty()) continue;
        LineResult result = readLine(words);
        if (!result.action) {
            // Drops the commands already read, so the caller gets the whole script or none of it.
            parsed.commands.clear();
            parsed.error =
                std::string(name) + ":" + std::to_string(lineNumber) + ": " + result.error;
            return parsed;
        }
        parsed.commands.push_back({lineNumber, std::move(*result.action)});
    }
    return parsed;
}

}  // namespace app::script
