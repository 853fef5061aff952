/*
 * Makes outside text fit to print inside a one-line message: control bytes become visible escapes,
 * and quoting first cuts long text to at most kLongestEcho bytes.
 */
#include "app/core/message_text.h"

#include <array>

namespace app {

namespace {

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The first `limit` bytes of `text`, shortened so that no UTF-8 character is split.
std::string_view wholeCharactersWithin(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // With limit 4, "abcé" is 5 bytes long and text[4] is the second byte of é, so end steps back
    // to 3 and "abc" is kept.
    std::size_t end = limit;
    while (end > 0 && isContinuationByte(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string escapedControls(std::string_view text) {
    constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (isControl(byte)) {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        } else {
            // Bytes from 0x80 up are copied unchanged, which keeps UTF-8 text readable.
            escaped += c;
        }
    }
    return escaped;
}

std::string quotedForMessage(std::string_view text) {
    // The cut comes before the escaping, so no escape is split; the quoted part can therefore grow
    // past kLongestEcho.
    const std::string_view kept = wholeCharactersWithin(text, kLongestEcho);
    std::string quoted = "'" + escapedControls(kept);
    if (kept.size() < text.size()) {
        quoted += "...' (" + std::to_string(text.size()) + " bytes)";
    } else {
        quoted += "'";
    }
    return quoted;
}

}  // namespace app
