#include "engine/core/decimal_number.h"

#include <cmath>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <cstdlib>
#else
#include <locale>
#include <sstream>
#endif

namespace engine {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips the digits at `text[at]`; tells whether any of them was not 0.
bool skipDigits(std::string_view text, std::size_t& at) {
    bool nonZero = false;
    for (; at < text.size() && isDigit(text[at]); ++at)
        nonZero = nonZero || text[at] != '0';
    return nonZero;
}

// Whether `text` has the shape of a decimal number; `nonZero` tells whether its digits before
// the exponent are other than zeros.
bool isDecimal(std::string_view text, bool& nonZero) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t wholeStart = at;
    nonZero = skipDigits(text, at);
    std::size_t digits = at - wholeStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        nonZero = skipDigits(text, at) || nonZero;
        digits += at - fractionStart;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentStart = at;
        skipDigits(text, at);
        if (at == exponentStart) return false;
    }
    return at == text.size();
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    bool nonZero = false;
    if (!isDecimal(text, nonZero)) return std::nullopt;
#if defined(__EMSCRIPTEN__)
    // The browser's C library always reads in the "C" locale, and iostreams would add a tenth
    // to the module's size.
    const std::string terminated(text);
    const double value = std::strtod(terminated.c_str(), nullptr);
    const bool failed = !std::isfinite(value);
#else
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    const bool failed = in.fail();
#endif
    // Too large fails the read; too small reads as zero or, with some libraries only, as a
    // subnormal number: refused alike.
    if (failed || (nonZero && !std::isnormal(value))) return std::nullopt;
    return value;
}

}  // namespace engine
