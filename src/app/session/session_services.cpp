/*
 * Sets up the device, videos and game service of a headless run from the session's options and
 * bundles them for the session. The bundle refers to members of the HeadlessServices that made it,
 * and its lambdas capture that object, so the object must outlive the bundle.
 */
#include "app/session/session_services.h"

#include <limits>

#include "app/session/game_session.h"

namespace app {

namespace {

engine::DesktopDevice::Options headlessDevice(const SessionOptions& options) {
    engine::DesktopDevice::Options device;
    device.language = options.language;
    device.startEpoch = options.nowEpoch;
    device.virtualClock = true;
    device.urlOpener = [](std::string_view) { return true; };
    return device;
}

}  // namespace

HeadlessServices::HeadlessServices(const SessionOptions& options)
    : device_(headlessDevice(options)), gameService_(options.signedIn) {
    device_.setColourPreference(options.colourPreference);
    firstVideo_.setReady(options.firstVideoReady);
    secondVideo_.setLoadsSucceed(options.secondVideoLoads);
}

SessionServices HeadlessServices::services() {
    return {.device = device_,
            .audio = nullptr,
            .firstVideo = firstVideo_,
            .secondVideo = secondVideo_,
            .gameService = gameService_,
            .pump =
                [this] {
                    firstVideo_.pump();
                    secondVideo_.pump();
                    gameService_.pump();
                },
            .secondsUntilDue =
                [this] {
                    const bool waiting = firstVideo_.hasPending() || secondVideo_.hasPending() ||
                                         gameService_.hasPending();
                    // Waiting answers are delivered by the pump above, so one pending service is
                    // enough to ask for a frame at once (0); with nothing pending, infinity asks
                    // for none.
                    return waiting ? 0.0 : std::numeric_limits<double>::infinity();
                },
            .clockFollowsFrames = true,
            .onPause = {}};
}

}  // namespace app
