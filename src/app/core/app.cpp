/*
 * Turns the program's arguments into an exit code: they are parsed first, then answered directly
 * (help, version, a bad command line) or handed to the window or the headless path. The headless
 * path loads the whole script before it creates a session, plays it, takes any screenshot and
 * closes the session. Program output and the trace go to stdout, messages to stderr. The code is 0
 * on success, 2 for bad arguments or a script that cannot be loaded or fails, and 1 for a failed
 * screenshot or an escaped exception.
 */
#include "app/core/app.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/command_line.h"
#include "app/core/game_session.h"
#include "app/core/headless_runner.h"
#include "app/core/screen_language.h"
#include "app/core/script.h"
#include "app/core/session_setup.h"
#include "app/core/window_mode.h"
#include "backend/render/screenshot.h"
#include "engine/render/draw_builder.h"
#include "engine/render/draw_list.h"

namespace app {

namespace {

constexpr int kBadArguments = 2;
constexpr int kInternalError = 1;

void showMessage(std::string_view message) {
    std::cerr << "lexifuse: " << message << '\n';
}

// What a run without a script does: one frame, enough to build and start the scene.
std::vector<script::Command> defaultScript() {
    return {{0, script::Frames{1}}};
}

// An empty file is a success with empty text; nullopt comes with the reason in *error.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ignored;
    // Opening a folder as a stream can succeed on POSIX systems, so folders are ruled out first. A
    // missing path gives false here and gets its reason from the failed open below.
    if (std::filesystem::is_directory(file, ignored)) {
        *error = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        *error = "read error";
        return std::nullopt;
    }
    return text.str();
}

// The script's commands, or nullopt after showing why the script cannot run.
std::optional<std::vector<script::Command>> loadScript(const CommandLine& line) {
    if (!line.script) return defaultScript();
    const std::string name = line.script->string();
    std::string error;
    const auto text = readWholeFile(*line.script, &error);
    if (!text) {
        showMessage("cannot read script " + name + ": " + error);
        return std::nullopt;
    }
    script::Parsed parsed = script::parse(*text, name);
    if (!parsed.ok()) {
        showMessage(parsed.error);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without std::move the commands would be
    // copied.
    return std::move(parsed.commands);
}

// Writes the screen as it is now; false after showing why it failed.
bool saveScreenshot(GameSession& session, const std::filesystem::path& file) {
    // The picture is built from the live scene, so this must run before the session is closed.
    // Font problems are only shown as warnings and do not by themselves make the result false.
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    std::string error;
    const auto onFontError = [](std::string_view message) {
        showMessage("warning: " + std::string(message));
    };
    if (!backend::writeScreenshot(list, languageOfGame(), file, &error, onFontError)) {
        showMessage("cannot write screenshot " + file.string() + ": " + error);
        return false;
    }
    return true;
}

// Ends the process at once, as a killed one would: the frame's writes are not committed and
// nothing is torn down. Only what was printed is flushed.
[[noreturn]] void endAtOnce() {
    // std::_Exit runs no destructors or exit handlers and need not flush streams, so buffered
    // trace lines could be lost without these flushes.
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

int runHeadless(const CommandLine& line) {
    const auto commands = loadScript(line);
    if (!commands) return kBadArguments;

    // Declared before the options and the session, so it is destroyed after both.
    StoreLogRelay relay([](std::string_view text) { showMessage("error: " + std::string(text)); });
    SessionOptions options = sessionOptionsFor(line, Environment::current(), relay);
    if (line.trace) {
        options.traceListener = [](const std::string& traceLine) {
            std::cout << traceLine << '\n';
        };
    }
    GameSession session(std::move(options));

    HeadlessRunner runner(session, std::cout, line.script ? line.script->string() : "script");
    const ScriptOutcome outcome = runner.run(*commands);
    // Checked before any close(), which would commit the store and so undo the point of a kill.
    if (outcome.end == ScriptOutcome::End::Kill) endAtOnce();
    if (outcome.end == ScriptOutcome::End::Failed) {
        // Closing first lets trace lines from the teardown reach stdout ahead of the error
        // message.
        session.close();
        std::cout.flush();
        showMessage(outcome.error);
        return kBadArguments;
    }
    // Without a requested screenshot this is true at once, and the run counts as saved.
    const bool saved = !line.screenshot || saveScreenshot(session, *line.screenshot);
    session.close();
    std::cout.flush();
    return saved ? 0 : kInternalError;
}

int runParsed(const ParsedCommandLine& parsed) {
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::cout << usageText();
            return 0;
        case ParsedCommandLine::Action::Version:
            std::cout << "lexifuse " LEXIFUSE_VERSION "\n";
            return 0;
        case ParsedCommandLine::Action::Error:
            showMessage(parsed.error);
            return kBadArguments;
        case ParsedCommandLine::Action::Run:
            break;
    }
    // The one fork between the two backends.
    return parsed.options.headless ? runHeadless(parsed.options) : runWindow(parsed.options);
}

}  // namespace

int run(int argc, char** argv) {
    try {
        // Skips the program name: argc 3 gives two arguments, while argc 0 gives an empty range
        // instead of one that starts past its end. The views point into argv and copy nothing.
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return runParsed(parseCommandLine(arguments));
    } catch (const std::exception& error) {
        showMessage(std::string("internal error: ") + error.what());
    } catch (...) {
        showMessage("internal error");
    }
    return kInternalError;
}

}  // namespace app
