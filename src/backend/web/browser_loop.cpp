#include "backend/web/browser_loop.h"

#include <emscripten.h>

#include <utility>

#include "backend/web/browser_page.h"

namespace backend {

namespace {

void animationFrame(void* loop) {
    static_cast<BrowserLoop*>(loop)->onAnimationFrame(browser::nowMilliseconds());
}

// Animation frames come at the display's rate (60 Hz or more); a game frame runs once a
// thirtieth of a second has passed, give or take a few milliseconds of jitter.
constexpr double kFrameSlackMs = 4.0;

}  // namespace

void BrowserLoop::start() {
    // 0 frames per second: requestAnimationFrame paces the calls. The loop never returns.
    emscripten_set_main_loop_arg(animationFrame, this, 0, 0);
}

void BrowserLoop::onAnimationFrame(double nowMs) {
    if (lastFrameMs_ < 0) {
        lastFrameMs_ = nowMs - kFrameMilliseconds;
    }
    const double elapsed = nowMs - lastFrameMs_;
    if (elapsed < kFrameMilliseconds - kFrameSlackMs) {
        if (browser::takeRedrawRequest() && framesDrawn_ > 0) browser::present(shown_);
        return;
    }
    lastFrameMs_ = elapsed > 4 * kFrameMilliseconds ? nowMs : lastFrameMs_ + kFrameMilliseconds;
    runFrame(static_cast<float>(elapsed / 1000.0));
    present();
    browser::reportFrameTime(browser::nowMilliseconds() - nowMs);
}

void BrowserLoop::runFrame(float seconds) {
    client_.frame(seconds);
    ++framesRun_;
    if (client_.takeStoreWrites()) browser::flushStore();
}

void BrowserLoop::present() {
    client_.compose(list_);
    composing_.encode(list_, client_.languageCode());
    const bool redraw = browser::takeRedrawRequest();
    if (framesDrawn_ > 0 && !redraw && composing_.sameAs(shown_)) return;
    browser::present(composing_);
    std::swap(composing_, shown_);
    if (framesDrawn_++ == 0) browser::announceFirstFrame();
}

}  // namespace backend
