// Floating-point numbers to and from text without std::to_chars/from_chars, which the browser
// build's C++ library lacks for floating point. Both work in the "C" locale's notation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as exactly `value`: 5 -> "5", 0.25 -> "0.25",
// 1e+20 -> "1e+20". Non-finite values print as "inf", "-inf" and "nan".
std::string shortestFloatText(float value);
std::string shortestDoubleText(double value);

// The whole of `text` as a float: an optional sign, digits with an optional fraction and an
// optional exponent. Nullopt for anything else (spaces, "inf", "nan", hexadecimal, "1e").
std::optional<float> parseFloatText(std::string_view text);
std::optional<double> parseDoubleText(std::string_view text);  // the same, as a double

}  // namespace engine
