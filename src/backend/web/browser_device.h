// The browser's device: the desktop device's clock, language and URL opener, with the page's
// media queries (prefers-color-scheme, prefers-reduced-motion) and the Fullscreen API.
// Browser build only.
#pragma once

#include "engine/platform/device.h"

namespace backend {

class BrowserDevice : public engine::DesktopDevice {
public:
    explicit BrowserDevice(Options options) : DesktopDevice(std::move(options)) {}

    engine::ColourPreference colourPreference() const override;
    bool prefersReducedMotion() const override;
    // Whether the page fills the screen now; a request takes effect when the browser grants it.
    bool fullScreen() const override;
    // False where the page has no Fullscreen API or the browser does not allow it.
    bool setFullScreen(bool on) override;
};

}  // namespace backend
