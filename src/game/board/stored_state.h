// The start-up's check of the stored state: every stored key against its range in the key table
// (stored_keys.h), before anything reads it. A value out of range is repaired from what can be
// trusted, keeping as much of what the player had as possible; the repairs are written to the store
// (committed with the first frame) and named, so that the start-up can report them once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
struct LocalDate;
}  // namespace engine

namespace board {

struct StoredStateCheck {
    std::vector<std::string> repairs;  // one "KEY was VALUE" per repaired value, in key order
    bool boardDamaged = false;         // a cell holds no level: the saved game cannot be resumed
};

// A stored start time ahead of now is a clock set back: the cooldown lasts longer by the
// set-back, but by at most this much (a start time further ahead is taken as this far ahead)...
constexpr std::int32_t kFurthestStartAhead = 3600;
// ...and a start time more than this far ahead counts as now. Neither is a repair.
constexpr std::int32_t kStartCountsAsNow = 86400;

// Checks and repairs `store`; `now` is the current epoch seconds, `today` the local date.
StoredStateCheck repairStoredState(engine::SettingsStore& store, std::int32_t now,
                                   const engine::LocalDate& today);

}  // namespace board
