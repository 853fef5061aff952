#include "engine/core/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The shortest text as std::to_chars writes it: the fewest significant digits that read back
// as the same value, in fixed or scientific notation, whichever is shorter (fixed on a tie).
template <class T>
std::string shortestText(T value, int maximumDigits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char scientific[48];
    int digits = 1;
    for (; digits < maximumDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        if (static_cast<T>(std::strtod(scientific, nullptr)) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const char* exponentAt = std::strchr(scientific, 'e');
    const int exponent = exponentAt ? std::atoi(exponentAt + 1) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

}  // namespace

std::string shortestFloatText(float value) {
    // A float never needs more than 9 significant digits to read back (FLT_DECIMAL_DIG).
    return shortestText(value, 9);
}

std::string shortestDoubleText(double value) {
    return shortestText(value, 17);
}

}  // namespace engine
