#include "backend/web/browser_device.h"

#include <emscripten.h>

#include "backend/web/browser_page.h"

namespace backend {

namespace {

// The page's side lives in web/page.js as Module.page.
EM_JS(int, jsColourScheme, (), { return Module.page.colourScheme(); });
EM_JS(int, jsReducedMotion, (), { return Module.page.reducedMotion() ? 1 : 0; });
EM_JS(int, jsFullScreen, (), { return Module.page.fullScreen() ? 1 : 0; });
EM_JS(int, jsSetFullScreen, (int on), { return Module.page.setFullScreen(Boolean(on)) ? 1 : 0; });

}  // namespace

bool BrowserDevice::openUrl(std::string_view url) {
    return browser::openInNewTab(url);
}

engine::ColourPreference BrowserDevice::colourPreference() const {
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

}  // namespace backend
