/*
 * Turns the program's arguments into options to run with, a request for the help or version text,
 * or an error. parseCommandLine goes through the arguments once, left to right, finds flags with a
 * value in kValueFlags and the others in readSwitch, and stops at the first one it cannot accept.
 * A reader in the table both checks its value and stores it in the options. Rules between two
 * flags wait in crossCheck until the loop is done, so the order of the flags does not matter to
 * them.
 */
#include "app/session/command_line.h"

#include <array>

#include "app/session/language_tag.h"
#include "app/session/message_text.h"
#include "app/session/number_text.h"

namespace app {

namespace {

// Reads a flag's value into the options; returns an error text, empty when the value is good.
using ValueReader = std::string (*)(std::string_view value, CommandLine& options);

struct ValueFlag {
    std::string_view name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    ValueReader read;
};

std::string quoted(std::string_view text) {
    return quotedForMessage(text);
}

// A new flag with a value needs a row here, a larger array size and an entry in usageText. A flag
// given twice runs its reader twice and the later value stays: "--ads off --ads demo" leaves demo.
constexpr std::array<ValueFlag, 7> kValueFlags = {{
    {"--data-dir",
     [](std::string_view value, CommandLine& options) -> std::string {
         // An empty value comes from "--data-dir=" or from an empty argument after the flag.
         if (value.empty()) return "--data-dir needs a folder";
         options.dataDir = std::filesystem::path(value);
         return {};
     }},
    {"--seed",
     [](std::string_view value, CommandLine& options) -> std::string {
         const auto seed = parseUnsigned(value);
         if (!seed) return "--seed needs a whole number of 0 or more, not " + quoted(value);
         options.seed = *seed;
         return {};
     }},
    {"--lang",
     [](std::string_view value, CommandLine& options) -> std::string {
         if (value.empty()) return "--lang needs a language name such as English";
         // Only an empty name is refused here; what any other name means is left to
         // languageOfArgument.
         options.language = languageOfArgument(value);
         return {};
     }},
    {"--now",
     [](std::string_view value, CommandLine& options) -> std::string {
         const auto now = parseFiniteNumber(value);
         if (!now) return "--now needs a time in epoch seconds, not " + quoted(value);
         options.nowEpoch = *now;
         return {};
     }},
    {"--script",
     [](std::string_view value, CommandLine& options) -> std::string {
         if (value.empty()) return "--script needs a file";
         // Only the path is stored; the file is not opened or looked for at this point.
         options.script = std::filesystem::path(value);
         return {};
     }},
    {"--screenshot",
     [](std::string_view value, CommandLine& options) -> std::string {
         if (value.empty()) return "--screenshot needs a file";
         options.screenshot = std::filesystem::path(value);
         return {};
     }},
    {"--ads",
     [](std::string_view value, CommandLine& options) -> std::string {
         // The match is exact, so "Off" is an error.
         if (value == "off") {
             options.ads = AdsMode::Off;
         } else if (value == "demo") {
             options.ads = AdsMode::Demo;
         } else {
             return "--ads takes off or demo, not " + quoted(value);
         }
         return {};
     }},
}};

// The result points into the constant table and stays valid for the whole run; null means that no
// flag of this name takes a value.
const ValueFlag* findValueFlag(std::string_view name) {
    for (const auto& flag : kValueFlags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

// Sets a flag without a value; false when `name` is not one.
bool readSwitch(std::string_view name, CommandLine& options) {
    // Expects the bare name: "--mute=1" does not match here, and parseCommandLine cuts off the
    // "=1" itself to find out whether a switch was given a value.
    if (name == "--headless") {
        options.headless = true;
    } else if (name == "--trace") {
        options.trace = true;
    } else if (name == "--mute") {
        options.mute = true;
    } else if (name == "--signed-out") {
        options.signedOut = true;
    } else {
        return false;
    }
    return true;
}

// Starts from a fresh result, so options already read are dropped and an error comes with the
// defaults.
ParsedCommandLine failure(std::string error) {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::Error;
    parsed.error = std::move(error);
    return parsed;
}

// Combinations that only make sense with another flag.
std::string crossCheck(const CommandLine& options) {
    // Run after the loop, so "--script FILE --headless" is as good as the other order.
    if (options.script && !options.headless) return "--script needs --headless";
    return {};
}

}  // namespace

// The program's own name must not be among the arguments; without a leading dash it would be
// reported as unexpected.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help and version return at once, without looking at what follows or calling crossCheck.
        // "--help --bogus" is therefore a request for help, while "--bogus --help" is an error.
        if (argument == "--help" || argument == "-h") {
            parsed.action = ParsedCommandLine::Action::Help;
            return parsed;
        }
        if (argument == "--version") {
            parsed.action = ParsedCommandLine::Action::Version;
            return parsed;
        }
        const auto equals = argument.find('=');
        // Without '=', equals is npos and name is the whole argument. Only the first '=' splits:
        // "--data-dir=a=b" gives the name "--data-dir" and the value "a=b".
        const std::string_view name = argument.substr(0, equals);
        if (const ValueFlag* flag = argument.starts_with("--") ? findValueFlag(name) : nullptr) {
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is the value whatever it looks like: "--data-dir --mute" names
                // a folder "--mute" and leaves the sound on. Moving i keeps the loop from reading
                // it again as a flag.
                value = arguments[++i];
            } else {
                // Reached only when the flag is the last argument and has no '='.
                return failure(std::string(name) + " needs a value");
            }
            if (std::string error = flag->read(value, parsed.options); !error.empty()) {
                return failure(std::move(error));
            }
            continue;
        }
        if (equals == std::string_view::npos && readSwitch(argument, parsed.options)) continue;
        // Tells a switch with a value, such as "--mute=1", from an unknown option. The call also
        // sets the switch, which has no effect because failure builds a new result.
        if (equals != std::string_view::npos && readSwitch(name, parsed.options)) {
            return failure(std::string(name) + " takes no value");
        }
        // Neither a known flag nor a switch from here on; the leading dash only chooses the
        // message. "foo" and an empty argument are unexpected, "-x" and "--foo" are unknown
        // options.
        if (!argument.starts_with("-")) return failure("unexpected argument " + quoted(argument));
        return failure("unknown option " + quoted(argument));
    }
    if (std::string error = crossCheck(parsed.options); !error.empty()) {
        return failure(std::move(error));
    }
    return parsed;
}

// The text is fixed and not built from kValueFlags or readSwitch, so a changed flag or default has
// to be changed here as well.
std::string usageText() {
    return "Usage: lexifuse [OPTION]...\n"
           "Lexifuse, a letter-merging puzzle on a 5 x 5 board.\n"
           "\n"
           "  --headless           run without a window (scripts, tests, screenshots)\n"
           "  --data-dir DIR       keep the stored game in DIR/settings.db (default:\n"
           "                       $XDG_DATA_HOME/lexifuse, else ~/.local/share/lexifuse)\n"
           "  --seed N             make every random draw repeatable (default: taken from\n"
           "                       the clock, so every run differs)\n"
           "  --lang LANGUAGE      the device language: English, ChineseSimplified, Chinese,\n"
           "                       ChineseTraditional, Japanese, Korean, ..., or a language\n"
           "                       tag such as ja, zh-TW, zh-Hant or en-GB (default: from\n"
           "                       LC_ALL, LC_MESSAGES or LANG)\n"
           "  --now EPOCH          start the wall clock at EPOCH seconds (default: the real\n"
           "                       time); headless, the clock then moves only with frame time\n"
           "                       and the script's clock commands\n"
           "  --script FILE        run the commands of FILE (needs --headless)\n"
           "  --trace              print every sound cue, stored write, log line and opened\n"
           "                       URL on standard output as it happens\n"
           "  --screenshot FILE    write the screen as a 1080 x 1920 PNG when the run ends\n"
           "  --ads off|demo       off: no rewarded videos; demo: videos that play to the end\n"
           "                       (default: demo)\n"
           "  --mute               play no sound\n"
           "  --signed-out         start with the local game player signed out\n"
           "  --help               print this help and exit\n"
           "  --version            print the version and exit\n"
           "\n"
           "Script commands (one a line, # starts a comment):\n"
           "  frames N, wait SECONDS, tap PATH, tap-cell I, click X Y, pause, resume,\n"
           "  clock SECONDS, ads first ready|none|finish|skip|fail,\n"
           "  ads second loaded|none|reward|close|fail-load, signin yes|no, dump [PATH],\n"
           "  kill, quit\n"
           "\n"
           "Exit status: 0 success, 1 internal error, 2 bad arguments or a bad script.\n";
}

}  // namespace app
