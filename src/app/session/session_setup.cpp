/*
 * Turns the command line and the process environment into the options that a session and its
 * desktop device start from. Environment::current() takes one snapshot, and a value given on the
 * command line wins over the snapshot's. The store opener put into the options connects the
 * store's log to the session's debug log through StoreLogRelay.
 */
#include "app/session/session_setup.h"

#include <chrono>
#include <cstdlib>

#include "engine/platform/device.h"
#include "engine/store/data_dir.h"
#include "engine/store/settings_store.h"

namespace app {

Environment Environment::current() {
    Environment environment;
    environment.xdgDataHome = std::getenv("XDG_DATA_HOME");
    environment.home = std::getenv("HOME");
    environment.language = engine::languageFromEnvironment();
    environment.colourPreference = engine::colourPreferenceFromGtkTheme(std::getenv("GTK_THEME"));
    environment.downloadAddress = std::getenv("LEXIFUSE_DOWNLOAD_URL");
    // One clock reading serves both values: 1.5 s since the epoch gives realNow 1.5 and clockSeed
    // 1500000000.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    environment.realNow = std::chrono::duration<double>(now).count();
    environment.clockSeed = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return environment;
}

StoreLogRelay::StoreLogRelay(std::function<void(std::string_view)> showError)
    : showError_(std::move(showError)) {
    // The listener captures this relay, so the relay must not move or die while its log is in use.
    // Until a debug log is set, only errors go anywhere, to showError_.
    log_.addListener([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && showError_) showError_(text);
        if (debugLog_) debugLog_->write(level, text);
    });
}

std::filesystem::path dataDirectoryFor(const CommandLine& line, const Environment& environment) {
    return line.dataDir.value_or(
        engine::defaultDataDirectory(environment.xdgDataHome, environment.home));
}

SessionOptions sessionOptionsFor(const CommandLine& line, const Environment& environment,
                                 StoreLogRelay& relay, StoreOpener openStore) {
    SessionOptions options;
    options.seed = line.seed.value_or(environment.clockSeed);
    options.language = line.language.value_or(environment.language);
    options.nowEpoch = line.nowEpoch.value_or(environment.realNow);
    options.keepTrace = false;

    const bool videos = line.ads == AdsMode::Demo;
    options.firstVideoReady = videos;
    options.secondVideoLoads = videos;
    options.signedIn = !line.signedOut;
    if (environment.downloadAddress && engine::isOpenableUrl(environment.downloadAddress)) {
        options.sceneOptions.downloadUrl = environment.downloadAddress;
    }

    const std::filesystem::path dir = dataDirectoryFor(line, environment);
    // A damaged file is named after the game's clock, so that runs with --now name it alike.
    const std::int64_t now = engine::epochSeconds(options.nowEpoch);
    // Runs later, when the session opens its store: dir, now and the opener are held by value, but
    // the relay by reference, so it must outlive these options. Forwarding starts before open(),
    // so that what is logged during opening reaches the debug log too.
    options.openStore = [dir, now, &relay, open = std::move(openStore)](engine::Log& debugLog) {
        relay.forwardTo(&debugLog);
        return open(dir, relay.log(), now);
    };
    return options;
}

engine::DesktopDevice::Options desktopDeviceFor(const CommandLine& line,
                                                const Environment& environment) {
    engine::DesktopDevice::Options device;
    device.language = line.language.value_or(environment.language);
    // Handed on without the fallback to realNow that sessionOptionsFor uses, so it stays empty
    // when the command line gives no time.
    device.startEpoch = line.nowEpoch;
    return device;
}

}  // namespace app
