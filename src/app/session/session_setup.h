// Turning the command line into a game session's options: the store on disk, the clock, the
// seed, the language and the video stand-ins. Shared by the headless run and the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/session/command_line.h"
#include "app/session/game_session.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"

namespace app {

// What the defaults of the command line come from.
struct Environment {
    const char* xdgDataHome = nullptr;  // $XDG_DATA_HOME, null when unset
    const char* home = nullptr;         // $HOME
    std::string language = "English";   // from the locale variables
    double realNow = 0;                 // the system clock, epoch seconds
    std::uint64_t clockSeed = 1;        // a seed that differs from run to run
    // The desktop's colour scheme, from GTK_THEME (a cheap read; no settings daemon is asked).
    engine::ColourPreference colourPreference = engine::ColourPreference::None;
    // $LEXIFUSE_DOWNLOAD_URL: the download page of this run in place of the build's (the QR
    // code and the share link), null when unset.
    const char* downloadAddress = nullptr;

    static Environment current();
};

// The store's own log: every line goes on to the session's debug log (and so to the trace),
// and error lines are also shown to the user through `showError`.
class StoreLogRelay {
public:
    explicit StoreLogRelay(std::function<void(std::string_view)> showError);
    StoreLogRelay(const StoreLogRelay&) = delete;
    StoreLogRelay& operator=(const StoreLogRelay&) = delete;

    engine::Log& log() { return log_; }
    void forwardTo(engine::Log* debugLog) { debugLog_ = debugLog; }

private:
    engine::Log log_;
    engine::Log* debugLog_ = nullptr;
    std::function<void(std::string_view)> showError_;
};

// The data folder of a run: --data-dir, else the default folder (empty when none is known).
std::filesystem::path dataDirectoryFor(const CommandLine& line, const Environment& environment);

// Opens a run's store in `dir` with `log`, naming what it keeps aside after `nowEpochSeconds`.
using StoreOpener = std::function<std::unique_ptr<engine::SettingsStore>(
    const std::filesystem::path& dir, engine::Log& log, std::int64_t nowEpochSeconds)>;

// The session's options for a run of the program. The store opens with `openStore`, on disk
// unless told otherwise (--data-dir, else the default folder), with `relay` as its log; `relay`
// must outlive the session. The headless
// stand-ins get a virtual clock that starts at --now (else the real time). The trace is not
// kept in memory. The environment's download address, when it can be opened, replaces the
// build's.
SessionOptions sessionOptionsFor(const CommandLine& line, const Environment& environment,
                                 StoreLogRelay& relay,
                                 StoreOpener openStore = engine::SettingsStore::openDirectory);

// The desktop's device for the window: the system clock, shifted to --now when given, the
// language of --lang, else of the environment, and URLs opened by xdg-open.
engine::DesktopDevice::Options desktopDeviceFor(const CommandLine& line,
                                                const Environment& environment);

}  // namespace app
