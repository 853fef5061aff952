// The device: system language, wall clock, local date and opening URLs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/wall_clock.h"

namespace engine {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// The colours the platform asks applications to use, where it says.
enum class ColourPreference { None, Light, Dark };

// A link to hand to another person: the address, and a title and a line of text where the
// platform's share sheet shows them.
struct LinkToShare {
    std::string_view url;
    std::string_view title;
    std::string_view text;
};

// How a link was shared: the platform's share sheet opened, the link copied to the clipboard
// (the game says so), the address opened in a browser, or nothing (refused or not possible).
enum class LinkShared { Sheet, Copied, Opened, Failed };

// The moments the game marks with a short vibration where the device has one.
enum class Vibration { Merge, GameOver };

class Device {
public:
    virtual ~Device() = default;
    // The system language by name: "English", "ChineseSimplified", "Chinese",
    // "ChineseTraditional", "Japanese", "Korean", "French", ... or "Unknown".
    virtual std::string systemLanguage() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    virtual double utcNow() const = 0;
    // The local calendar date at utcNow().
    virtual LocalDate localDate() const = 0;
    // Opens an external http(s) URL. Returns false when the URL is refused or cannot be opened.
    virtual bool openUrl(std::string_view url) = 0;

    // The platform's colour-scheme preference (the desktop's, a browser's
    // prefers-color-scheme); None where it cannot be read.
    virtual ColourPreference colourPreference() const { return ColourPreference::None; }
    // Whether the platform asks for reduced motion (a browser's prefers-reduced-motion); the
    // game's calm motion follows it until the player chooses.
    virtual bool prefersReducedMotion() const { return false; }
    // Full screen: whether the game fills the screen, and asking for it or for a window.
    // Returns false when the platform cannot (then fullScreen() keeps its value).
    virtual bool fullScreen() const { return false; }
    virtual bool setFullScreen(bool on) {
        (void)on;
        return false;
    }
    // Whether asking for full screen can work here at all (a browser without the Fullscreen
    // API, an installed web app that already fills the screen: no); the settings offer the
    // switch only then.
    virtual bool offersFullScreen() const { return true; }
    // Hands a link on; where the platform has no share sheet, opens its address.
    virtual LinkShared shareLink(const LinkToShare& link) {
        return openUrl(link.url) ? LinkShared::Opened : LinkShared::Failed;
    }
    // Whether a copy that shareLink answered Copied for has failed since (a clipboard that
    // refused the write later); true once per failure.
    virtual bool takeCopyFailure() { return false; }
    // A short vibration for `moment`; nothing where the device cannot vibrate.
    virtual void vibrate(Vibration moment) { (void)moment; }
};

// Epoch seconds as the game stores them: rounded to the nearest second (an exact half to the
// even neighbour), as a signed 32-bit integer.
std::int32_t epochSeconds(double utcSeconds);
inline std::int32_t epochSeconds(const Device& device) {
    return epochSeconds(device.utcNow());
}

// The language name for a POSIX locale such as "zh_CN.UTF-8", "ja_JP" or "fr".
std::string languageFromLocale(std::string_view locale);
// The language of the environment: LC_ALL, then LC_MESSAGES, then LANG.
std::string languageFromEnvironment();
// The local date of `utcSeconds` in the process's time zone; a time outside the 32-bit epoch
// range gives the date at its nearest end, a time that is not a number the date at 0.
LocalDate localDateAt(double utcSeconds);
// The desktop's colour-scheme preference from a GTK theme name such as "Adwaita:dark" or
// "Yaru-dark" (the GTK_THEME variable): Dark when it names a dark variant, else None.
ColourPreference colourPreferenceFromGtkTheme(const char* gtkTheme);
// Whether `url` may be handed to the system's opener: http or https, no control characters.
bool isOpenableUrl(std::string_view url);

// The desktop device. With a virtual clock (headless runs) the wall clock starts at
// `startEpoch` and advances only through advance(); otherwise it is the system clock plus any
// offset given to advance().
class DesktopDevice : public Device {
public:
    struct Options {
        std::optional<std::string> language;  // --lang
        std::optional<double> startEpoch;     // --now
        bool virtualClock = false;            // headless
        // Where opened URLs go instead of the system opener (traces, tests); empty: system.
        std::function<bool(std::string_view)> urlOpener;
    };
    explicit DesktopDevice(Options options);
    ~DesktopDevice() override;

    std::string systemLanguage() const override;
    double utcNow() const override;
    LocalDate localDate() const override;
    bool openUrl(std::string_view url) override;
    ColourPreference colourPreference() const override { return colourPreference_; }
    bool fullScreen() const override { return fullScreen_; }
    bool setFullScreen(bool on) override;

    // The desktop's colour-scheme preference (read once, at start).
    void setColourPreference(ColourPreference preference) { colourPreference_ = preference; }
    // The window's full-screen switch, answering whether it switched; without one (headless)
    // the choice is only remembered.
    void setFullScreenSwitch(std::function<bool(bool on)> fullScreenSwitch) {
        fullScreenSwitch_ = std::move(fullScreenSwitch);
    }

    // Moves the wall clock by `seconds` (negative: back).
    void advance(double seconds) { clock_.advance(seconds); }

private:
    void reapOpeners();  // collects URL openers that have finished

    Options options_;
    WallClock clock_;
    std::vector<int> openers_;  // process ids of running URL openers
    ColourPreference colourPreference_ = ColourPreference::None;
    std::function<bool(bool on)> fullScreenSwitch_;
    bool fullScreen_ = false;
};

}  // namespace engine
