/*
 * Reads and prints numbers without exceptions: a bad word gives nullopt. The integer parsers share
 * parseWhole, while decimals go to the engine's parser; both paths first drop one leading plus.
 */
#include "app/session/number_text.h"

#include <charconv>
#include <cstdio>

#include "engine/core/decimal_number.h"

namespace app {

namespace {

// from_chars takes no leading '+'; allow one so that "+5" reads like "5".
std::string_view withoutPlus(std::string_view text) {
    // "+-5" keeps its plus, so that it is refused instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <class T>
std::optional<T> parseWhole(std::string_view text) {
    text = withoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping before the end refuses words such as "12x", whose leading digits parse well.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    // The plus must be caught here, since parseWhole would strip it and accept "+5".
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    return parseWhole<std::uint64_t>(text);
}

std::optional<double> parseFiniteNumber(std::string_view text) {
    return engine::parseDecimal(withoutPlus(text));
}

std::string formatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    // The decimal point stops the loop: 100 goes from "100.000" to "100." and keeps its own zeros.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    // Small negatives round to this too: -0.0001 prints as "-0.000" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace app
