#include "app/session/message_text.h"

namespace app {

namespace {

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The escaped form of the character that starts at `at` (a control byte, or a byte with the
// UTF-8 continuation bytes that follow it); `length` gets the bytes it took.
std::string escapedPiece(std::string_view text, std::size_t at, std::size_t& length) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (byte == '\n') return "\\n";
    if (byte == '\t') return "\\t";
    if (byte == '\r') return "\\r";
    if (isControl(byte)) return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    while (at + length < text.size() &&
           isContinuationByte(static_cast<unsigned char>(text[at + length]))) {
        ++length;
    }
    return std::string(text.substr(at, length));
}

// `text` escaped, at most `limit` bytes of it, never splitting a character or an escape;
// `taken` gets how many bytes of `text` it holds.
std::string escapedWithin(std::string_view text, std::size_t limit, std::size_t& taken) {
    std::string escaped;
    taken = 0;
    while (taken < text.size()) {
        std::size_t length = 0;
        const std::string piece = escapedPiece(text, taken, length);
        if (escaped.size() + piece.size() > limit) break;
        escaped += piece;
        taken += length;
    }
    return escaped;
}

}  // namespace

std::string escapedControls(std::string_view text) {
    std::size_t taken = 0;
    return escapedWithin(text, std::string::npos, taken);
}

std::string quotedForMessage(std::string_view text) {
    std::size_t taken = 0;
    std::string quoted = "'" + escapedWithin(text, kLongestEcho, taken);
    if (taken < text.size()) {
        quoted += "...' (" + std::to_string(text.size()) + " bytes)";
    } else {
        quoted += "'";
    }
    return quoted;
}

}  // namespace app
