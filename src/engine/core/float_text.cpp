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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` is a plain decimal number as parseFloatText() accepts it.
bool isDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        std::size_t exponentDigits = 0;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    return at == text.size();
}

}  // namespace

std::string shortestFloatText(float value) {
    // A float never needs more than 9 significant digits to read back (FLT_DECIMAL_DIG).
    return shortestText(value, 9);
}

std::string shortestDoubleText(double value) {
    return shortestText(value, 17);
}

std::optional<float> parseFloatText(std::string_view text) {
    if (!isDecimalNumber(text)) return std::nullopt;
    const std::string terminated(text);
    return std::strtof(terminated.c_str(), nullptr);
}

std::optional<double> parseDoubleText(std::string_view text) {
    if (!isDecimalNumber(text)) return std::nullopt;
    const std::string terminated(text);
    return std::strtod(terminated.c_str(), nullptr);
}

}  // namespace engine
