/*
 * Carries what surrounds a game session: messages on standard error, the data folder's lock, the
 * session's options and the two ways to finish. The folder is taken before the session is built
 * from sessionOptions(), and end() or fail() then closes the session and gives the exit status.
 * The run has to outlive the session, whose store logs through the relay kept here.
 */
#include "app/desktop/program_run.h"

#include <iostream>
#include <string>

#include "app/session/message_text.h"
#include "backend/render/screenshot.h"
#include "engine/render/draw_builder.h"

namespace app {

namespace {

// Writes `list` as the --screenshot; false after showing why it failed.
bool saveScreenshot(const engine::DrawList& list, engine::Language language,
                    const std::filesystem::path& file) {
    std::string error;
    // Warnings met while writing are shown but do not by themselves make the screenshot fail.
    if (!backend::writeScreenshot(list, language, file, &error, showWarning)) {
        showMessage("cannot write screenshot " + file.string() + ": " + error);
        return false;
    }
    return true;
}

// Steps the store could not write by the end of the run are lost: says so; false then.
bool allSaved(GameSession& session) {
    const std::size_t unsaved = session.store().unsavedCount();
    if (unsaved == 0) return true;
    showMessage("error: the last changes of this game could not be saved (" +
                std::to_string(unsaved) + " stored values); they are lost");
    return false;
}

}  // namespace

// Every message is one line: whatever outside text it holds, its control bytes are escaped.
void showMessage(std::string_view message) {
    // Text that was already escaped passes through unchanged, since the escapes hold no control
    // bytes.
    std::cerr << "lexifuse: " << escapedControls(message) << '\n';
}

void showWarning(std::string_view message) {
    showMessage("warning: " + std::string(message));
}

ProgramRun::ProgramRun(const CommandLine& line, TraceFlush flush)
    : line_(line),
      flush_(flush),
      relay_([](std::string_view text) { showMessage("error: " + std::string(text)); }) {}

bool ProgramRun::takeDataFolder() {
    const std::filesystem::path dir = dataDirectoryFor(line_, Environment::current());
    engine::DataFolderLock lock = engine::DataFolderLock::take(dir);
    if (lock.state() == engine::DataFolderLock::State::InUse) {
        showMessage("Lexifuse is already running with the data folder " + dir.string());
        return false;
    }
    if (lock.state() == engine::DataFolderLock::State::Refused) {
        // Without the lock two programs could play one store: refused as if in use.
        showMessage("cannot lock the data folder " + dir.string() + ": " + lock.reason());
        return false;
    }
    // Moved into the member so that the lock lasts as long as this object, not just this call.
    folderLock_ = std::move(lock);
    return true;
}

SessionOptions ProgramRun::sessionOptions() const {
    SessionOptions options = sessionOptionsFor(line_, Environment::current(), relay_);
    if (!line_.trace) return options;
    if (flush_ == TraceFlush::EveryLine) {
        options.traceListener = [](const std::string& traceLine) {
            std::cout << traceLine << std::endl;
        };
    } else {
        options.traceListener = [](const std::string& traceLine) {
            std::cout << traceLine << '\n';
        };
    }
    return options;
}

int ProgramRun::end(GameSession& session, const engine::DrawList* picture) {
    bool saved = true;
    if (line_.screenshot) {
        // Declared outside the inner block because picture may point to it until the screenshot is
        // written.
        engine::DrawList now;
        if (!picture) {
            engine::buildDrawList(session.scene(), now);
            picture = &now;
        }
        saved = saveScreenshot(*picture, session.language(), *line_.screenshot);
    }
    // Closing tears the scene down, so the screenshot has to come first. It also commits the
    // teardown's writes, so unsaved values are counted only afterwards.
    session.close();
    std::cout.flush();
    // allSaved() stands on the left so that it runs, and reports lost values, even when the
    // screenshot has already failed.
    saved = allSaved(session) && saved;
    return saved ? kExitSuccess : kExitInternalError;
}

int ProgramRun::fail(GameSession& session, std::string_view message) {
    session.close();
    // Buffered trace and dump lines go out before the error messages that follow.
    std::cout.flush();
    // The result is not needed: lost values are reported, but the status stays that of a bad
    // script.
    allSaved(session);
    showMessage(message);
    return kExitBadArguments;
}

}  // namespace app
