// The browser's frame loop: the page's requestAnimationFrame ticks it, and the frame pacer
// (backend/core/frame_pacer.h) turns the ticks into the running game's frames with the real
// time between them, at the scene's target rate. It draws only frames whose picture changed,
// asks for the store to be flushed after every frame that wrote to it, and rests between the
// game's changes (backend shape 2d in backend/running_game.h): through a rest it asks for no
// animation frame at all, but waits on a timer for the next planned change, or only for input
// when none is planned (backend/core/refresh_wait.h).
#pragma once

#include "backend/core/frame_pacer.h"
#include "backend/running_game.h"
#include "backend/screen_overlay.h"
#include "backend/web/canvas_frame.h"
#include "backend/web/page_text.h"
#include "engine/render/draw_list.h"

namespace backend {

// What the page shows and keeps beyond the running game.
class BrowserScreen {
public:
    virtual ~BrowserScreen() = default;
    // The frame's picture: the scene and what the page draws over it.
    virtual void compose(engine::DrawList& list) = 0;
    // The font language of the picture (0..3).
    virtual int languageCode() const = 0;
    // Whether the frames since the last call wrote to the store; reading it clears it.
    virtual bool takeStoreWrites() = 0;
};

class BrowserLoop {
public:
    // Both must outlive the loop. `overlay`, when given, is drawn by the screen and takes
    // its real time from the game's frames; while it is open every frame runs.
    BrowserLoop(RunningGame& game, BrowserScreen& screen, ScreenOverlay* overlay = nullptr);

    // Hands the loop to the browser; it runs until the page goes away.
    void start() { requestFrame(); }
    // One animation frame of the page at `nowMs`.
    void onAnimationFrame(double nowMs);
    // Input (or an outside change the game reads) came at `nowMs`: the frames a rest owes run
    // now, before the input reaches the game, and the next animation frame runs the game.
    // A pause is such input too: call it before pausing the game.
    void beforeInput(double nowMs);
    // The game resumed at `nowMs`: its first frame counts from then, at the next animation
    // frame.
    void resumed(double nowMs);
    // The timer of a rest fired: the next animation frame ticks the loop.
    void onTimer();

    long framesRun() const { return framesRun_; }
    long framesDrawn() const { return framesDrawn_; }

private:
    void tickGame(double nowMs);
    void waitForNextTick(double nowMs);
    void requestFrame();
    void cancelTimer();
    void runOwedFrames(long count);
    void runFrame(float seconds);
    void present();
    double secondsUntilChange() const;

    RunningGame& game_;
    BrowserScreen& screen_;
    ScreenOverlay* overlay_;
    FramePacer pacer_;
    engine::DrawList list_;
    RememberedWidths textWidths_;  // the page's, asked once per font and text
    TextLayouts textLayouts_{textWidths_};
    CanvasFrames frames_;
    long framesRun_ = 0;
    long framesDrawn_ = 0;
    bool frameRequested_ = false;
    long timer_ = 0;                // the rest's timer, while one is set
    bool reportedWaiting_ = false;  // the page was last told of a timer or a wait for input
};

}  // namespace backend
