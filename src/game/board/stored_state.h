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

// The longest cooldown, and so the furthest ahead of now a stored start time may lie (a clock
// set back keeps its longer cooldown); a start time further ahead starts the cooldown now.
constexpr std::int32_t kFurthestStartAhead = 3600;

// Checks and repairs `store`; `now` is the current epoch seconds, `today` the local date.
StoredStateCheck repairStoredState(engine::SettingsStore& store, std::int32_t now,
                                   const engine::LocalDate& today);

}  // namespace board
