// The platform services a game session runs on, given by the way of running that drives it:
// the window passes the desktop's, the headless runner and the tests the scripted stand-ins
// (HeadlessServices), the browser page its own. All of them outlive the session.
#pragma once

#include <functional>

#include "backend/headless/scripted_videos.h"
#include "backend/stand_ins/local_game_service.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/device.h"
#include "engine/platform/rewarded_video.h"

namespace app {

struct SessionOptions;

struct SessionServices {
    // System language, wall clock, local date and opening URLs. The session traces every URL
    // it opens ("url URL") before handing it on, and moves the clock for `clock` steps.
    engine::Device& device;
    // Where the cues sound; null: nowhere. Every cue is traced ("cue NAME") either way.
    engine::AudioSink* audio = nullptr;
    engine::FirstVideoService& firstVideo;
    engine::SecondVideoService& secondVideo;
    // The program's own game service; the session opens its leaderboard and achievements
    // screens as panels of the scene.
    backend::LocalGameService& gameService;
    // Runs at the start of every stepped frame, before the scene: the services deliver the
    // answers that are due.
    std::function<void()> pump;
    // Seconds until the services next need a frame (answers waiting for the pump, an idle
    // sound device to close); unset: only the scene's changes count.
    std::function<double()> secondsUntilDue;
    // Headless: the wall clock moves only with frame time and clock steps.
    bool clockFollowsFrames = false;
    // Hears the application's pause (true) and resume (false), after the scene.
    std::function<void(bool paused)> onPause;
};

// The headless stand-ins: a virtual wall clock that starts at `nowEpoch`, a device that opens
// no URL (the trace line is all), the scripted video services and the local game service, set
// up from the session's options.
class HeadlessServices {
public:
    explicit HeadlessServices(const SessionOptions& options);
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    SessionServices services();
    backend::ScriptedFirstVideo& firstVideo() { return firstVideo_; }
    backend::ScriptedSecondVideo& secondVideo() { return secondVideo_; }
    backend::LocalGameService& gameService() { return gameService_; }

private:
    engine::DesktopDevice device_;
    backend::ScriptedFirstVideo firstVideo_;
    backend::ScriptedSecondVideo secondVideo_;
    backend::LocalGameService gameService_;
};

}  // namespace app
