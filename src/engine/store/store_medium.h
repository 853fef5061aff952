// StoreMedium: where a persistent SettingsStore keeps its values, an SQLite file on the desktop
// or the browser page's storage. SettingsStore holds the rules every medium shares (a frame's
// writes in one batch, the retry after a growing pause, the store's health and its log lines);
// a medium only stores a batch and keeps a copy of itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class StoreMedium {
public:
    using Entry = std::pair<std::string_view, std::int32_t>;

    virtual ~StoreMedium() = default;

    // Stores every entry together or none of them. Returns the failure text, or nothing.
    virtual std::optional<std::string> write(const std::vector<Entry>& entries) = 0;
    // After a failed write: lets go of what failed (a connection whose locks no later write
    // gets past), so that the next write starts clean.
    virtual void dropAfterFailure() {}
    // Before the first write after a failure. True when the medium started afresh and may have
    // lost what earlier writes stored, so every value is written again; the failure text when
    // it cannot start again.
    struct Restart {
        bool rewriteAll = false;
        std::optional<std::string> error;
    };
    virtual Restart restart() { return {}; }
    // Keeps a copy of the store as it is now, before the repair of `repaired` (values out of
    // range) is written; returns the error line that says what happened.
    virtual std::string keepRepairedCopy(std::string_view repaired,
                                         std::int64_t nowEpochSeconds) = 0;
    // The line that says writes reach the medium again after failing.
    virtual std::string savedAgainLine() const = 0;
};

}  // namespace engine
