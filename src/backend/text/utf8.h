// Decoding UTF-8 text into code points, for glyph checks and line breaking.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point that starts at text[pos] and moves pos past it. A malformed sequence
// yields U+FFFD and skips one byte, so decoding always makes progress.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

std::vector<char32_t> decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace backend
