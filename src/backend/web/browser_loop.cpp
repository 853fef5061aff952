#include "backend/web/browser_loop.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <utility>

#include "backend/core/refresh_wait.h"
#include "backend/web/browser_page.h"
#include "engine/core/scene.h"

namespace backend {

namespace {

// One animation frame each time: the loop asks for the next one itself.
EM_BOOL animationFrame(double /*rafTime*/, void* loop) {
    static_cast<BrowserLoop*>(loop)->onAnimationFrame(browser::nowMilliseconds());
    return EM_FALSE;
}

void restTimer(void* loop) {
    static_cast<BrowserLoop*>(loop)->onTimer();
}

}  // namespace

BrowserLoop::BrowserLoop(RunningGame& game, BrowserScreen& screen, ScreenOverlay* overlay)
    : game_(game), screen_(screen), overlay_(overlay), textWidths_(browser::measureText) {}

void BrowserLoop::onAnimationFrame(double nowMs) {
    frameRequested_ = false;
    tickGame(nowMs);
    waitForNextTick(browser::nowMilliseconds());
}

void BrowserLoop::tickGame(double nowMs) {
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

// Through a rest the page asks for no animation frame: a timer wakes the loop shortly before
// the next planned change, and input any time.
void BrowserLoop::waitForNextTick(double nowMs) {
    const RefreshWait wait = refreshWaitAfter(pacer_, nowMs / 1000.0, game_.paused());
    if (wait.kind != RefreshWait::Kind::NextRefresh || reportedWaiting_) {
        reportedWaiting_ = wait.kind != RefreshWait::Kind::NextRefresh;
        browser::reportLoopWait(static_cast<int>(wait.kind), wait.seconds * 1000.0);
    }
    switch (wait.kind) {
        case RefreshWait::Kind::NextRefresh:
            requestFrame();
            break;
        case RefreshWait::Kind::Timer:
            cancelTimer();
            timer_ = emscripten_set_timeout(restTimer, wait.seconds * 1000.0, this);
            break;
        case RefreshWait::Kind::Input:
            break;
    }
}

void BrowserLoop::requestFrame() {
    cancelTimer();
    if (frameRequested_) return;
    frameRequested_ = true;
    emscripten_request_animation_frame(animationFrame, this);
}

void BrowserLoop::cancelTimer() {
    if (timer_ == 0) return;
    emscripten_clear_timeout(timer_);
    timer_ = 0;
}

void BrowserLoop::onTimer() {
    timer_ = 0;
    requestFrame();
}

void BrowserLoop::beforeInput(double nowMs) {
    if (!game_.paused()) runOwedFrames(pacer_.beforeInput(nowMs / 1000.0));
    requestFrame();
}

void BrowserLoop::resumed(double nowMs) {
    pacer_.restart(nowMs / 1000.0);
    requestFrame();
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
