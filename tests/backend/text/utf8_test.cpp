/*
 * Decodes well-formed and broken byte strings into code points, then encodes the well-formed ones
 * back to the same bytes.
 */
#include "backend/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace backend {
namespace {

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // In the broken rows every bad byte gives its own U+FFFD: ED A0 80 becomes three.
    const Case cases[] = {
        {"A\xC3\xA9", U"Aé"},
        {"\xE5\x90\x88", U"合"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // over-long form of '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\x80z", U"\uFFFDz"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> decoded = decodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.decoded);
        std::string encoded;
        for (char32_t codePoint : c.decoded)
            appendUtf8(encoded, codePoint);
        // Broken rows cannot make the round trip: U+FFFD encodes as EF BF BD, not as the byte it
        // replaced.
        if (c.decoded.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(encoded, c.bytes);
        }
    }
}

}  // namespace
}  // namespace backend
