// The device as the game sees it: the platform's device (language, wall clock, local date, URL
// opening), with every URL it opens written to the session's trace and a wall clock that the
// session may move (the headless clock steps and frame time) or hold at an earlier reading
// (a pause dated back to the last frame).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/device.h"

namespace app {

class SessionDevice : public engine::Device {
public:
    // What the session hears of the device's use (its trace lines).
    struct Listeners {
        // Each URL the game opens, before the platform opens it.
        std::function<void(std::string_view)> onUrl;
        // Each link handed on, and how: "share sheet URL", "share copy URL" (an address the
        // platform opened instead reaches onUrl).
        std::function<void(std::string_view)> onShare;
        // Each vibration the game asks for; answers whether the device may vibrate now (the
        // player's sound switch).
        std::function<bool(engine::Vibration)> onVibrate;
    };
    // `platform` must outlive this device.
    SessionDevice(engine::Device& platform, Listeners listeners);

    std::string systemLanguage() const override { return platform_.systemLanguage(); }
    double utcNow() const override { return held_ ? *held_ : platform_.utcNow() + offset_; }
    engine::LocalDate localDate() const override { return engine::localDateAt(utcNow()); }
    // Refuses what isOpenableUrl refuses; otherwise traces the URL and hands it to the platform.
    bool openUrl(std::string_view url) override;
    engine::ColourPreference colourPreference() const override {
        return platform_.colourPreference();
    }
    bool prefersReducedMotion() const override { return platform_.prefersReducedMotion(); }
    bool fullScreen() const override { return platform_.fullScreen(); }
    bool setFullScreen(bool on) override { return platform_.setFullScreen(on); }
    bool offersFullScreen() const override { return platform_.offersFullScreen(); }
    // Refuses what isOpenableUrl refuses; otherwise hands the link to the platform and traces
    // what it did with it.
    engine::LinkShared shareLink(const engine::LinkToShare& link) override;
    bool takeCopyFailure() override { return platform_.takeCopyFailure(); }
    void vibrate(engine::Vibration moment) override;

    // Moves the wall clock by `seconds` (negative: back).
    void advance(double seconds) { offset_ += seconds; }
    // Until release(), the wall clock reads `utcSeconds`.
    void holdAt(double utcSeconds) { held_ = utcSeconds; }
    void release() { held_.reset(); }

private:
    engine::Device& platform_;
    Listeners listeners_;
    double offset_ = 0;
    std::optional<double> held_;
};

}  // namespace app
