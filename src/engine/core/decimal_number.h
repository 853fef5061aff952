// Decimal numbers in text ("72", "-3.5", "1e3"), read the same whatever the locale and the
// standard library (libc++ 14, the browser's, has no std::from_chars for floating point).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The finite number that the whole of `text` spells as [-]digits[.digits][(e|E)[+|-]digits],
// with digits on at least one side of the point; nullopt for anything else (a leading '+',
// spaces, "inf", "nan", hexadecimal) and for a number too large or too small for a double at
// full precision (a magnitude above 1.7976931348623157e308, or below 2.2250738585072014e-308
// other than 0).
std::optional<double> parseDecimal(std::string_view text);

}  // namespace engine
