// What every run of the program shares around its game session, headless or in a window: the
// exit statuses, the one-line messages on standard error, the --trace lines on standard output,
// the store on disk with its errors shown, the --screenshot and the normal end.
#pragma once

#include <optional>
#include <string_view>

#include "app/session/command_line.h"
#include "app/session/game_session.h"
#include "app/session/session_setup.h"
#include "engine/render/draw_list.h"
#include "engine/store/folder_lock.h"

namespace app {

enum ExitStatus : int {
    kExitSuccess = 0,
    kExitInternalError = 1,
    kExitBadArguments = 2,
};

// "lexifuse: MESSAGE" on standard error.
void showMessage(std::string_view message);
// "lexifuse: warning: MESSAGE" on standard error.
void showWarning(std::string_view message);

class ProgramRun {
public:
    // How the --trace lines reach standard output: buffered (a script's run, read at its end)
    // or flushed line by line (a window, watched while it runs).
    enum class TraceFlush { Buffered, EveryLine };

    // `line` must outlive the run.
    ProgramRun(const CommandLine& line, TraceFlush flush);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // One program writes a data folder at a time: takes this run's folder, held until the run
    // ends; false after showing that another program holds it. A folder that cannot be locked at
    // all (it cannot be created or read) is left to the store, which keeps the game in memory.
    bool takeDataFolder();

    // The session's options: those of the command line, the store on disk (its error lines
    // shown), the trace on standard output with --trace.
    SessionOptions sessionOptions() const;
    // A normal end: the --screenshot of `picture` (null: of the scene as it is now), then the
    // scene torn down and the store committed with what the teardown wrote, standard output
    // flushed. Returns the exit status (1 when the screenshot could not be written, or when
    // the store could not save the last changes: a line says so).
    int end(GameSession& session, const engine::DrawList* picture = nullptr);
    // A run that cannot go on: the session ends as above (without a screenshot) and `message`
    // is shown. Returns the exit status for a bad script.
    int fail(GameSession& session, std::string_view message);

private:
    const CommandLine& line_;
    TraceFlush flush_;
    // Outlives the session, whose store logs through it.
    mutable StoreLogRelay relay_;
    std::optional<engine::DataFolderLock> folderLock_;
};

}  // namespace app
