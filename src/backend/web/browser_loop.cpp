#include "backend/web/browser_loop.h"

#include <emscripten.h>

#include <utility>

#include "backend/web/browser_page.h"
#include "engine/core/scene.h"

namespace backend {

namespace {

void animationFrame(void* loop) {
    static_cast<BrowserLoop*>(loop)->onAnimationFrame(browser::nowMilliseconds());
}

}  // namespace

BrowserLoop::BrowserLoop(RunningGame& game, BrowserScreen& screen, ScreenOverlay* overlay)
    : game_(game), screen_(screen), overlay_(overlay), textWidths_(browser::measureText) {}

void BrowserLoop::start() {
    // 0 frames per second: requestAnimationFrame paces the calls. The loop never returns.
    emscripten_set_main_loop_arg(animationFrame, this, 0, 0);
}

void BrowserLoop::onAnimationFrame(double nowMs) {
    FramePacer::Tick tick;
    if (!game_.paused()) {
        pacer_.setFrameRate(game_.scene().clock().targetFrameRate());
        tick = pacer_.tick(nowMs / 1000.0);
        runOwedFrames(tick.owedFrames);
    }
    if (!tick.runFrame) {
        // No game frame: only a canvas resized or shown again is drawn afresh.
        if (browser::takeRedrawRequest() && framesDrawn_ > 0) browser::present(frames_.frame());
        return;
    }
    runFrame(tick.frameSeconds);
    present();
    pacer_.planRest(secondsUntilChange());
    browser::reportFrameTime(browser::nowMilliseconds() - nowMs);
}

void BrowserLoop::beforeInput(double nowMs) {
    if (!game_.paused()) runOwedFrames(pacer_.beforeInput(nowMs / 1000.0));
}

// The frames of a rest run back to back, as they would have run (none of them shows anything
// new), so that the game's time is where the clock is.
void BrowserLoop::runOwedFrames(long count) {
    const auto period = static_cast<float>(pacer_.period());
    for (long i = 0; i < count; ++i)
        runFrame(period);
}

void BrowserLoop::runFrame(float seconds) {
    if (overlay_) overlay_->advance(seconds);
    game_.frame(seconds);
    ++framesRun_;
    if (screen_.takeStoreWrites()) browser::flushStore();
}

// The overlay counts down in every frame while it is open.
double BrowserLoop::secondsUntilChange() const {
    if (overlay_ && overlay_->isOpen()) return 0;
    return game_.secondsUntilChange();
}

// Sends the frame when something visible changed, with the regions to repaint; a canvas the
// page cleared (resized or shown again) is painted whole.
void BrowserLoop::present() {
    screen_.compose(list_);
    const bool everything = browser::takeRedrawRequest() || framesDrawn_ == 0;
    if (!frames_.next(list_, screen_.languageCode(), textLayouts_, everything)) return;
    browser::present(frames_.frame());
    if (framesDrawn_++ == 0) browser::announceFirstFrame();
}

}  // namespace backend
