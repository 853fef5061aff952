#include "app/desktop/app.h"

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

#include "app/desktop/headless_runner.h"
#include "app/desktop/program_run.h"
#include "app/desktop/script.h"
#include "app/desktop/window_mode.h"
#include "app/session/command_line.h"
#include "app/session/game_session.h"

namespace app {

namespace {

// What a run without a script does: one frame, enough to build and start the scene.
std::vector<script::Command> defaultScript() {
    return {{0, script::Frames{1}}};
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ignored;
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
    return std::move(parsed.commands);
}

// Ends the process at once, as a killed one would: the frame's writes are not committed and
// nothing is torn down. Only what was printed is flushed.
[[noreturn]] void endAtOnce() {
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

int runHeadless(const CommandLine& line) {
    const auto commands = loadScript(line);
    if (!commands) return kExitBadArguments;

    ProgramRun run(line, ProgramRun::TraceFlush::Buffered);
    if (!run.takeDataFolder()) return kExitInternalError;
    // The headless stand-ins, made from the options.
    GameSession session(run.sessionOptions());

    HeadlessRunner runner(session, std::cout, line.script ? line.script->string() : "script");
    const ScriptOutcome outcome = runner.run(*commands);
    if (outcome.end == ScriptOutcome::End::Kill) endAtOnce();
    if (outcome.end == ScriptOutcome::End::Failed) return run.fail(session, outcome.error);
    return run.end(session);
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
            return kExitBadArguments;
        case ParsedCommandLine::Action::Run:
            break;
    }
    // The one fork between the two backends.
    return parsed.options.headless ? runHeadless(parsed.options) : runWindow(parsed.options);
}

}  // namespace

int run(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return runParsed(parseCommandLine(arguments));
    } catch (const std::exception& error) {
        showMessage(std::string("internal error: ") + error.what());
    } catch (...) {
        showMessage("internal error");
    }
    return kExitInternalError;
}

}  // namespace app
