// The browser's device: the wall clock (shifted to --now when given), the page's language, URLs
// opened in a new tab, the page's media queries (prefers-color-scheme, prefers-reduced-motion),
// the Fullscreen API, the share sheet (or the clipboard) and the vibration motor. Browser
// build only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/device.h"
#include "engine/platform/wall_clock.h"

namespace backend {

class BrowserDevice : public engine::Device {
public:
    struct Options {
        std::string language;              // the page's (--lang)
        std::optional<double> startEpoch;  // --now
        bool vibrates = true;              // false with --mute
    };
    explicit BrowserDevice(Options options)
        : language_(std::move(options.language)),
          clock_(options.startEpoch),
          vibrates_(options.vibrates) {}

    std::string systemLanguage() const override { return language_; }
    double utcNow() const override { return clock_.utcNow(); }
    engine::LocalDate localDate() const override { return engine::localDateAt(utcNow()); }
    // In a new tab that does not get this page (noopener); false when refused or blocked.
    bool openUrl(std::string_view url) override;

    engine::ColourPreference colourPreference() const override;
    bool prefersReducedMotion() const override;
    // Whether the page fills the screen now; a request takes effect when the browser grants it.
    bool fullScreen() const override;
    // False where the page has no Fullscreen API or the browser does not allow it.
    bool setFullScreen(bool on) override;
    // Not without the Fullscreen API (every iPhone browser), nor in the installed app's
    // standalone window, which fills the screen already.
    bool offersFullScreen() const override;
    // The phone's share sheet (navigator.share); without one the link goes to the clipboard.
    engine::LinkShared shareLink(const engine::LinkToShare& link) override;
    // The clipboard answers later than shareLink: a refused write is told here.
    bool takeCopyFailure() override;
    // navigator.vibrate where the browser has it.
    void vibrate(engine::Vibration moment) override;

private:
    std::string language_;
    engine::WallClock clock_;
    bool vibrates_ = true;
};

}  // namespace backend
