// The browser's frame loop: the page's requestAnimationFrame drives it, and it runs the game
// at 30 frames per second with the real time between frames (the session counts a long gap as
// a pause), draws only frames whose picture changed, and asks for the store to be flushed
// after every frame that wrote to it. Between the game's changes it rests: its animation
// frames do no work until the game's next change is due or input comes (backend shape 2d).
#pragma once

#include <functional>

#include "backend/web/canvas_frame.h"
#include "engine/render/draw_list.h"

namespace backend {

struct BrowserLoopClient {
    std::function<void(float seconds)> frame;        // one game frame, store committed
    std::function<void(engine::DrawList&)> compose;  // what the frame shows
    std::function<int()> languageCode;               // the font language (0..3)
    std::function<bool()> takeStoreWrites;           // the frame wrote to the store
    // Real seconds until the game can next change (0: the next frame may; infinity: only
    // input can change it).
    std::function<double()> secondsUntilChange;
};

class BrowserLoop {
public:
    static constexpr double kFrameMilliseconds = 1000.0 / 30.0;
    // A rest through a known next change owes the game at most this much of its frames; a
    // longer gap (a frozen tab) starts afresh and the session counts it as a pause.
    static constexpr double kMostOwedMilliseconds = 10000.0;

    explicit BrowserLoop(BrowserLoopClient client) : client_(std::move(client)) {}

    // Hands the loop to the browser; it runs until the page goes away.
    void start();
    // One animation frame of the page at `nowMs`.
    void onAnimationFrame(double nowMs);
    // Input came at `nowMs`: the frames a rest owes run now, before the input reaches the
    // game, and the next animation frame runs the game again.
    void beforeInput(double nowMs);
    // The next animation frame starts the clock afresh (after the page was hidden).
    void restartClock() {
        lastFrameMs_ = -1;
        rest_ = Rest::None;
    }

    long framesRun() const { return framesRun_; }
    long framesDrawn() const { return framesDrawn_; }

private:
    // How the loop rests since its last frame: through frames it owes (the game's next change
    // is known) or through nothing (only input can change the game).
    enum class Rest { None, Owing, Still };

    void runOwedFrames(double nowMs);
    void planRest(double nowMs);
    void runFrame(float seconds);
    void present();

    BrowserLoopClient client_;
    engine::DrawList list_;
    CanvasFrames frames_;
    double lastFrameMs_ = -1;
    Rest rest_ = Rest::None;
    double restUntilMs_ = 0;
    long framesRun_ = 0;
    long framesDrawn_ = 0;
};

}  // namespace backend
