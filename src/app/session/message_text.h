// Outside text echoed in a one-line message (a bad argument, a script word, a file name): control
// bytes are escaped so that the message stays one line and never reaches the terminal as a
// command, and long text is cut so that a huge argument does not flood it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// The longest part of an outside text that a message echoes, in bytes once escaped.
constexpr std::size_t kLongestEcho = 80;

// `text` with every control byte (below 0x20, and 0x7F) written as \n, \t, \r or \xNN; text
// without control bytes is left as it is, so escaping twice changes nothing.
std::string escapedControls(std::string_view text);

// `text` as echoed in a message: escaped and cut to at most kLongestEcho bytes (at a whole UTF-8
// character or escape) with "..." and its length in bytes, and in single quotes.
std::string quotedForMessage(std::string_view text);

}  // namespace app
