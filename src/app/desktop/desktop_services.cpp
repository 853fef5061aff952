/*
 * Builds the services of a windowed run from the command line and hands them to the session
 * together with callbacks into them. The callbacks capture this object, so it must stay alive for
 * as long as the session can call them.
 */
#include "app/desktop/desktop_services.h"

#include "app/session/session_setup.h"

namespace app {

DesktopServices::DesktopServices(const CommandLine& line)
    : device_(desktopDeviceFor(line, Environment::current())),
      mixer_(line.mute, backend::AudioMixer::kIdleSecondsBeforeClose,
             backend::AudioMixer::StartAt::Later),
      sponsor_(line.ads == AdsMode::Demo),
      gameService_(!line.signedOut) {
    device_.setColourPreference(Environment::current().colourPreference);
}

SessionServices DesktopServices::services() {
    return {.device = device_,
            .audio = &mixer_,
            .firstVideo = sponsor_.first(),
            .secondVideo = sponsor_.second(),
            .gameService = gameService_,
            .pump =
                [this] {
                    sponsor_.pump();
                    gameService_.pump();
                    mixer_.closeIdleDevice();
                },
            .secondsUntilDue =
                [this] {
                    // An answer waiting for the pump is due now, however long the mixer still has
                    // before its idle close.
                    if (sponsor_.hasPending() || gameService_.hasPending()) return 0.0;
                    return mixer_.secondsUntilIdleClose();
                },
            // No frame runs while paused to close the sound device once it is idle.
            .onPause =
                [this](bool paused) {
                    // Only the start of a pause acts; a resume leaves the mixer alone.
                    if (paused) mixer_.suspend();
                }};
}

}  // namespace app
