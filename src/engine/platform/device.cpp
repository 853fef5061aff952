#include "engine/platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

extern char** environ;

namespace engine {
namespace {

struct LocaleName {
    std::string_view prefix;
    std::string_view language;
};

// Longer prefixes first, so "zh_TW" wins over "zh".
constexpr LocaleName kLocaleNames[] = {
    {"zh_TW", "ChineseTraditional"},
    {"zh_HK", "ChineseTraditional"},
    {"zh_MO", "ChineseTraditional"},
    {"zh_Hant", "ChineseTraditional"},
    {"zh_CN", "ChineseSimplified"},
    {"zh_SG", "ChineseSimplified"},
    {"zh_Hans", "ChineseSimplified"},
    {"zh", "Chinese"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"en", "English"},
    {"fr", "French"},
    {"de", "German"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"nl", "Dutch"},
    {"sv", "Swedish"},
    {"pl", "Polish"},
    {"tr", "Turkish"},
    {"ar", "Arabic"},
    {"th", "Thai"},
    {"vi", "Vietnamese"},
};

}  // namespace

std::int32_t epochSeconds(double utcSeconds) {
    // nearbyint rounds halves to even in the default rounding mode. A clock far outside the
    // 32-bit range (or not a number) is held at the nearest end instead of overflowing.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    const double rounded = std::nearbyint(utcSeconds);
    if (std::isnan(rounded)) return 0;
    return static_cast<std::int32_t>(std::clamp(rounded, kLowest, kHighest));
}

std::string languageFromLocale(std::string_view rawLocale) {
    if (rawLocale.empty() || rawLocale == "C" || rawLocale == "POSIX" ||
        rawLocale.starts_with("C.")) {
        return "English";
    }
    // Language tags such as "zh-TW" name the same locales as "zh_TW".
    std::string normalised(rawLocale);
    std::replace(normalised.begin(), normalised.end(), '-', '_');
    const std::string_view locale = normalised;
    for (const auto& entry : kLocaleNames) {
        if (!locale.starts_with(entry.prefix)) continue;
        const auto rest = locale.substr(entry.prefix.size());
        if (rest.empty() || rest[0] == '_' || rest[0] == '.' || rest[0] == '@' || rest[0] == '-') {
            return std::string(entry.language);
        }
    }
    return "Unknown";
}

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return languageFromLocale(value);
    }
    return "English";
}

LocalDate localDateAt(double utcSeconds) {
    // The same range as epochSeconds(): a clock far away (or not a number) gives the date at the
    // nearest end, and the value is in range before it is cast.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    const double floored = std::isnan(utcSeconds) ? 0.0 : std::floor(utcSeconds);
    const auto seconds = static_cast<std::time_t>(std::clamp(floored, kLowest, kHighest));
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool isOpenableUrl(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte == 0x7F) return false;
    }
    return true;
}

DesktopDevice::DesktopDevice(Options options)
    : options_(std::move(options)), clock_(options_.startEpoch, options_.virtualClock) {}

std::string DesktopDevice::systemLanguage() const {
    return options_.language ? *options_.language : languageFromEnvironment();
}

double DesktopDevice::utcNow() const {
    return clock_.utcNow();
}

LocalDate DesktopDevice::localDate() const {
    return localDateAt(utcNow());
}

bool DesktopDevice::setFullScreen(bool on) {
    if (fullScreenSwitch_ && !fullScreenSwitch_(on)) return false;
    fullScreen_ = on;
    return true;
}

ColourPreference colourPreferenceFromGtkTheme(const char* gtkTheme) {
    if (!gtkTheme) return ColourPreference::None;
    std::string name(gtkTheme);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Adwaita:dark" names the dark variant of a theme; "Yaru-dark", "Arc-Dark" are themes of
    // their own.
    const std::size_t variant = name.find(':');
    if (variant != std::string::npos)
        return name.substr(variant + 1) == "dark" ? ColourPreference::Dark : ColourPreference::None;
    if (name.size() > 5 && name.ends_with("-dark")) return ColourPreference::Dark;
    return ColourPreference::None;
}

bool DesktopDevice::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) return false;
    if (options_.urlOpener) return options_.urlOpener(url);
#if defined(__EMSCRIPTEN__)
    // The browser has no programs to start (its own device opens URLs in a new tab).
    return false;
#else
    // The URL goes to xdg-open as one argument; no shell is involved.
    std::string argument(url);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    reapOpeners();
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    openers_.push_back(child);
    return true;
#endif
}

void DesktopDevice::reapOpeners() {
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Quitting never waits for an opener (xdg-open may take its time to start a browser): those that
// have finished are collected, the others run on and are collected by the system once this
// program has ended.
DesktopDevice::~DesktopDevice() {
    reapOpeners();
}

}  // namespace engine
