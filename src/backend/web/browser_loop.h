// The browser's frame loop: the page's requestAnimationFrame drives it, and it runs the game
// at 30 frames per second with the real time between frames (the session counts a long gap as
// a pause), draws only frames whose picture changed, and asks for the store to be flushed
// after every frame that wrote to it.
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
};

class BrowserLoop {
public:
    static constexpr double kFrameMilliseconds = 1000.0 / 30.0;

    explicit BrowserLoop(BrowserLoopClient client) : client_(std::move(client)) {}

    // Hands the loop to the browser; it runs until the page goes away.
    void start();
    // One animation frame of the page at `nowMs`.
    void onAnimationFrame(double nowMs);
    // The next animation frame starts the clock afresh (after the page was hidden).
    void restartClock() { lastFrameMs_ = -1; }

    long framesRun() const { return framesRun_; }
    long framesDrawn() const { return framesDrawn_; }

private:
    void runFrame(float seconds);
    void present();

    BrowserLoopClient client_;
    engine::DrawList list_;
    CanvasFrame composing_;
    CanvasFrame shown_;
    double lastFrameMs_ = -1;
    long framesRun_ = 0;
    long framesDrawn_ = 0;
};

}  // namespace backend
