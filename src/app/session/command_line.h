// The program's command line: the flags, parsed into plain values, and the usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// What the two rewarded-video stand-ins offer at start: `off` has no videos, `demo` has videos
// that play to the end (first service ready and finishing, second loading and rewarding).
enum class AdsMode { Off, Demo };

struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint64_t> seed;    // absent: taken from the clock
    std::optional<std::string> language;  // absent: from the environment's locale
    std::optional<double> nowEpoch;       // absent: the real time
    std::optional<std::filesystem::path> script;
    bool trace = false;
    std::optional<std::filesystem::path> screenshot;
    AdsMode ads = AdsMode::Demo;
    bool mute = false;
    bool signedOut = false;  // the local game player starts signed out
};

// The outcome of parsing: run with `options`, print the help or the version, or refuse the
// arguments with `error` (one line, without the program name).
struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    CommandLine options;
    std::string error;
};

// Parses the arguments after the program name. `--flag value` and `--flag=value` are both
// accepted; a later flag overrides an earlier one. --help and --version answer at once, when
// they are reached. Pure: reads no environment and prints nothing.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The --help text, ending in a newline.
std::string usageText();

}  // namespace app
