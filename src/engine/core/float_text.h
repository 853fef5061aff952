// Floating-point numbers as text without std::to_chars, which the browser build's C++ library
// lacks for floating point (engine/core/decimal_number.h reads them back).
#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back as exactly `value`: 5 -> "5", 0.25 -> "0.25",
// 1e+20 -> "1e+20". Non-finite values print as "inf", "-inf" and "nan".
std::string shortestFloatText(float value);
std::string shortestDoubleText(double value);

}  // namespace engine
