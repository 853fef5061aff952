// Arithmetic on the store's signed 32-bit values that holds a result at the nearest limit
// instead of overflowing: scores near the top and clocks far away stay in range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// `value` held within the 32-bit range.
constexpr std::int32_t saturatedInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    return saturatedInt32(std::int64_t{a} + b);
}

constexpr std::int32_t saturatingSubtract(std::int32_t a, std::int32_t b) {
    return saturatedInt32(std::int64_t{a} - b);
}

// `value` truncated towards zero, held within the 32-bit range; not a number gives 0.
inline std::int32_t truncatedInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}

}  // namespace engine
