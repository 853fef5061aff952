/*
 * Answers the engine's questions about its device by asking the page's script. The script calls
 * pass plain ints and C strings, so the methods turn engine enums into codes and the answers back
 * into bools and enums. Links are checked before the page hears of them: shareLink tests the URL
 * itself, while openUrl leaves that to browser::openInNewTab. A share reported as Copied can still
 * fail afterwards, and takeCopyFailure is the later call that finds out.
 */
#include "backend/web/browser_device.h"

#include <emscripten.h>

#include <string>

#include "backend/web/browser_page.h"

namespace backend {

namespace {

// The page's side lives in web/page.js as Module.page.
EM_JS(int, jsColourScheme, (), { return Module.page.colourScheme(); });
EM_JS(int, jsReducedMotion, (), { return Module.page.reducedMotion() ? 1 : 0; });
EM_JS(int, jsFullScreen, (), { return Module.page.fullScreen() ? 1 : 0; });
EM_JS(int, jsSetFullScreen, (int on), { return Module.page.setFullScreen(Boolean(on)) ? 1 : 0; });
EM_JS(int, jsOffersFullScreen, (), { return Module.page.offersFullScreen() ? 1 : 0; });
EM_JS(int, jsShareLink, (const char* url, const char* title, const char* text), {
    return Module.page.shareLink(UTF8ToString(url), UTF8ToString(title), UTF8ToString(text));
});
EM_JS(int, jsTakeCopyFailure, (), { return Module.page.takeCopyFailure() ? 1 : 0; });
EM_JS(void, jsVibrate, (int moment), { Module.page.vibrate(moment); });

}  // namespace

bool BrowserDevice::openUrl(std::string_view url) {
    return browser::openInNewTab(url);
}

engine::ColourPreference BrowserDevice::colourPreference() const {
    // An answer other than 1 or 2 counts as no preference.
    switch (jsColourScheme()) {
        case 1:
            return engine::ColourPreference::Light;
        case 2:
            return engine::ColourPreference::Dark;
        default:
            return engine::ColourPreference::None;
    }
}

bool BrowserDevice::prefersReducedMotion() const {
    return jsReducedMotion() != 0;
}

bool BrowserDevice::fullScreen() const {
    return jsFullScreen() != 0;
}

bool BrowserDevice::setFullScreen(bool on) {
    return jsSetFullScreen(on ? 1 : 0) != 0;
}

bool BrowserDevice::offersFullScreen() const {
    return jsOffersFullScreen() != 0;
}

// The page answers 1 when the share sheet opened, 2 when it copied the link, 0 when neither.
engine::LinkShared BrowserDevice::shareLink(const engine::LinkToShare& link) {
    if (!engine::isOpenableUrl(link.url)) return engine::LinkShared::Failed;
    // UTF8ToString reads up to a zero byte, so the three texts go over as terminated strings that
    // live until the call returns.
    const std::string url(link.url), title(link.title), text(link.text);
    switch (jsShareLink(url.c_str(), title.c_str(), text.c_str())) {
        case 1:
            return engine::LinkShared::Sheet;
        case 2:
            return engine::LinkShared::Copied;
        default:
            return engine::LinkShared::Failed;
    }
}

bool BrowserDevice::takeCopyFailure() {
    return jsTakeCopyFailure() != 0;
}

void BrowserDevice::vibrate(engine::Vibration moment) {
    // Merge goes over as 0 and other moments as 1.
    if (vibrates_) jsVibrate(moment == engine::Vibration::Merge ? 0 : 1);
}

}  // namespace backend
