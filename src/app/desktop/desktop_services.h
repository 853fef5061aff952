// The desktop's platform services for a game session in the window: the system clock (shifted
// to --now when given), URLs opened with xdg-open, the sound device, the sponsor panels as the
// rewarded videos and the local game service. They outlive the session, which plays and shows
// through them.
#pragma once

#include "app/session/command_line.h"
#include "app/session/session_services.h"
#include "backend/sdl/audio_mixer.h"
#include "backend/stand_ins/local_game_service.h"
#include "backend/stand_ins/sponsor_videos.h"
#include "engine/platform/device.h"

namespace app {

class DesktopServices {
public:
    explicit DesktopServices(const CommandLine& line);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The pump delivers the sponsor panels' and the game service's answers and closes the
    // sound device once it has been idle for a while; a pause closes it at once.
    SessionServices services();
    backend::SponsorVideos& sponsor() { return sponsor_; }
    const backend::AudioMixer& mixer() const { return mixer_; }
    backend::AudioMixer& mixer() { return mixer_; }
    // The window gives the device its full-screen switch.
    engine::DesktopDevice& device() { return device_; }

private:
    engine::DesktopDevice device_;
    backend::AudioMixer mixer_;
    backend::SponsorVideos sponsor_;
    backend::LocalGameService gameService_;
};

}  // namespace app
