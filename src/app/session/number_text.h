// Numbers in command-line and script text: strict parsing (the whole word must be the number)
// and short printing (no needless decimals, no exponent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A decimal integer, optionally signed; nullopt for anything else or out of range.
std::optional<std::int64_t> parseInteger(std::string_view text);
// A decimal integer without sign; nullopt for anything else or out of range.
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
// A finite decimal number such as "12", "-3.5" or "0.25"; nullopt for anything else
// (including "inf" and "nan").
std::optional<double> parseFiniteNumber(std::string_view text);

// The number with at most three decimals and no trailing zeros: "-386", "596.5", "0.333".
// Minus zero prints as "0".
std::string formatNumber(double value);

}  // namespace app
