// The wall clock as the game reads and stores it. The stored time keys hold epoch seconds from
// 0 up (stored_keys.h), so a clock set before 1970 reads as 1970 everywhere in the game: what
// it stores stays in range, and the times it subtracts agree with what it stored.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/platform/device.h"

namespace board {

inline std::int32_t storedNow(const engine::Device& device) {
    return std::max<std::int32_t>(0, engine::epochSeconds(device));
}

}  // namespace board
