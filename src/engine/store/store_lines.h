// The store's log lines that every medium says alike.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kNotKeptEnding = "; this game will not be kept";

// "cannot write WHERE: REASON; this game will not be kept", WHERE as "data directory DIR".
inline std::string cannotWriteLine(std::string_view where, std::string_view reason) {
    return "cannot write " + std::string(where) + ": " + std::string(reason) +
           std::string(kNotKeptEnding);
}

}  // namespace engine
