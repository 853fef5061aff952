#include "backend/web/browser_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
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
    if (lastFrameMs_ < 0) lastFrameMs_ = nowMs - kFrameMilliseconds;
    const bool resting = rest_ != Rest::None && nowMs < restUntilMs_;
    if (resting || nowMs - lastFrameMs_ < kFrameMilliseconds - kFrameSlackMs) {
        // No game frame: only a canvas resized or shown again is drawn afresh.
        if (browser::takeRedrawRequest() && framesDrawn_ > 0) browser::present(frames_.frame());
        return;
    }
    runOwedFrames(nowMs);
    const double elapsed = nowMs - lastFrameMs_;
    lastFrameMs_ = elapsed > 4 * kFrameMilliseconds ? nowMs : lastFrameMs_ + kFrameMilliseconds;
    runFrame(static_cast<float>(elapsed / 1000.0));
    present();
    planRest(nowMs);
    browser::reportFrameTime(browser::nowMilliseconds() - nowMs);
}

void BrowserLoop::beforeInput(double nowMs) {
    if (lastFrameMs_ >= 0) runOwedFrames(nowMs);
}

// The frames of a rest through a known next change run back to back, as they would have run
// (none of them shows anything new), so that the game's time is where the clock is; after a
// rest that only input could end, no time is owed and the next frame counts one frame's time.
void BrowserLoop::runOwedFrames(double nowMs) {
    const Rest rest = std::exchange(rest_, Rest::None);
    if (rest == Rest::Still) {
        lastFrameMs_ = std::max(lastFrameMs_, nowMs - kFrameMilliseconds);
    } else if (rest == Rest::Owing && nowMs - lastFrameMs_ <= kMostOwedMilliseconds) {
        for (; nowMs - lastFrameMs_ > 1.5 * kFrameMilliseconds; lastFrameMs_ += kFrameMilliseconds)
            runFrame(static_cast<float>(kFrameMilliseconds / 1000.0));
    }
}

// After a frame: rest until the game's next change when it is more than a frame away.
void BrowserLoop::planRest(double nowMs) {
    const double seconds = client_.secondsUntilChange();
    if (!(seconds * 1000.0 >= 1.5 * kFrameMilliseconds)) return;
    rest_ = std::isinf(seconds) ? Rest::Still : Rest::Owing;
    restUntilMs_ = nowMs + seconds * 1000.0;
}

void BrowserLoop::runFrame(float seconds) {
    client_.frame(seconds);
    ++framesRun_;
    if (client_.takeStoreWrites()) browser::flushStore();
}

// Sends the frame when something visible changed, with the regions to repaint; a canvas the
// page cleared (resized or shown again) is painted whole.
void BrowserLoop::present() {
    client_.compose(list_);
    const bool everything = browser::takeRedrawRequest() || framesDrawn_ == 0;
    if (!frames_.next(list_, client_.languageCode(), everything)) return;
    browser::present(frames_.frame());
    if (framesDrawn_++ == 0) browser::announceFirstFrame();
}

}  // namespace backend
