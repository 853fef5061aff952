// The frame pacer every backend with a real clock uses (the window, the page): it turns the
// ticks of the platform (a timer, a wake from input, requestAnimationFrame) into the game's
// frames, and knows nothing of SDL, the browser or the game.
//
// - A frame's game time is the real time since the previous frame (the scene's clock clamps
//   it), measured from the platform's clock at each tick, so a late display refresh is counted
//   once, in the frame it delays.
// - Frames are due once a period (1 / the target rate) after the previous one was due.
// - After a frame the backend says when the game can next change. Under one and a half periods
//   the next frame is due as usual; otherwise the pacer rests until that change (a known rest)
//   or, when only input can change the game, until input (an endless rest).
// - A known rest of any length ends at its change: the frames it owes up to then are handed
//   out as a count of frames of one period each, run back to back and not shown, and the tick's
//   own frame follows, so the scene sees every moment it scheduled. Input during the rest ends
//   it early, and its owed frames run before the input reaches the game.
// - An endless rest owes nothing: the first frame after it counts one period.
// - Hence after a rest the pacer never hands a frame longer than it would without one: a frame
//   longer than RunningGame::kLongestFrame is a gap the pacer did not choose (a suspended
//   machine, a stalled process), and the session counts it as a pause.
// - While the game is paused the backend does not tick it; restart() at the resume makes the
//   first frame count from the resume.
#pragma once

#include <limits>

namespace backend {

class FramePacer {
public:
    // What a tick asks of the backend: `owedFrames` frames of period() each, stepped and not
    // shown, then, when `runFrame`, one frame of `frameSeconds`, stepped and shown, after
    // which the backend calls planRest().
    struct Tick {
        long owedFrames = 0;
        bool runFrame = false;
        float frameSeconds = 0;
    };

    // A tick this early before a frame is due still runs it (display refreshes jitter).
    static constexpr double kEarlySeconds = 0.004;

    explicit FramePacer(int framesPerSecond = 30) { setFrameRate(framesPerSecond); }

    // The game's target frame rate (clamped to 1..240).
    void setFrameRate(int framesPerSecond);
    double period() const { return period_; }

    // The clock starts afresh at `now` (the game resumed): the next frame counts from `now`.
    // Before the first restart() or tick(), the first frame counts one period.
    void restart(double now);
    // A tick of the platform at `now` (seconds on the backend's monotonic clock).
    Tick tick(double now);
    // After the frame that the last tick ran: the game can next change `secondsUntilChange`
    // real seconds after that frame (0: at the next frame; infinity: only input changes it).
    void planRest(double secondsUntilChange);
    // Input (or another outside change) came at `now`: a rest ends, the returned number of
    // frames of period() it owes run at once, before the input reaches the game, and the next
    // tick runs a frame.
    long beforeInput(double now);

    // When the backend should tick next (infinity: only input ends the rest).
    double wakeAt() const;
    bool resting() const { return rest_ != Rest::None; }

private:
    enum class Rest { None, Known, Endless };

    // Ends a rest at `now`: the frames owed up to `now` or to the rest's end, if sooner.
    long endRest(double now);

    double period_ = 1.0 / 30;
    bool started_ = false;
    double last_ = 0;  // when the last frame ran: the game's time is counted up to here
    double due_ = 0;   // when the next frame is due, while not resting
    Rest rest_ = Rest::None;
    double restEnd_ = std::numeric_limits<double>::infinity();
};

}  // namespace backend
