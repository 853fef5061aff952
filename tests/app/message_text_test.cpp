// Outside text in one-line messages: control bytes escaped, long text cut at a whole character.
#include "app/session/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "app/desktop/script.h"
#include "app/session/command_line.h"

namespace {

// The limit of 80 bytes applies to the escaped text, while the size in brackets is that of the
// original. Text of exactly 80 bytes stays whole. In the split case 79 + 3 + 4 gives 86 bytes, and
// the cut falls back to 79 so that no partial character is left.
TEST(MessageText, ControlBytesAreEscapedAndLongTextIsCut) {
    const std::string longWord(200, 'x');
    // 79 ASCII bytes, then a three-byte character that the cut at 80 bytes would split.
    const std::string splitCharacter = std::string(79, 'a') + "\xe5\xad\x97" + "tail";
    // Escapes count towards the limit: twenty \x01 fill the 80 bytes.
    std::string twentyEscapes;
    for (int i = 0; i < 20; ++i)
        twentyEscapes += "\\x01";
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain", "'plain'"},
        {"two\nlines", "'two\\nlines'"},
        {"tab\there\r", "'tab\\there\\r'"},
        {"\x1b[31mred", "'\\x1b[31mred'"},
        {std::string("nul\0byte", 8), "'nul\\x00byte'"},
        {"del\x7f", "'del\\x7f'"},
        {"\xe5\xad\x97 stays", "'\xe5\xad\x97 stays'"},
        {std::string(80, 'y'), "'" + std::string(80, 'y') + "'"},
        {longWord, "'" + std::string(80, 'x') + "...' (200 bytes)"},
        {splitCharacter, "'" + std::string(79, 'a') + "...' (86 bytes)"},
        {std::string(30, '\x01'), "'" + twentyEscapes + "...' (30 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::quotedForMessage(c.text), c.quoted);
    }
    // Holds because a backslash is not itself escaped: the second pass finds no control byte left
    // to change.
    EXPECT_EQ(app::escapedControls(app::escapedControls("a\nb")), "a\\nb") << "idempotent";
}

TEST(MessageText, BadArgumentsAndScriptWordsAreEchoedOnOneShortLine) {
    const std::string huge(4 << 20, 'z');
    const std::string hostile = "x\ny\x1b]0;title\x07";
    std::vector<std::string> errors;
    // Each word is tried in four places: as an option's value, as an argument by itself, as the
    // operand of a script command and as the command.
    for (const std::string& word : {huge, hostile}) {
        const std::vector<std::string_view> arguments = {"--seed", word};
        errors.push_back(app::parseCommandLine(arguments).error);
        errors.push_back(app::parseCommandLine(std::vector<std::string_view>{word}).error);
        errors.push_back(app::script::parse("frames " + word + "\n", "s.txt").error);
        errors.push_back(app::script::parse(word + "\n", "s.txt").error);
    }
    for (const std::string& error : errors) {
        EXPECT_FALSE(error.empty());
        // The quoted word is capped, so 200 leaves room for the wording around it. Only the start
        // of an overlong error is printed, or a failure could dump megabytes.
        EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
        for (const char c : error) {
            // Without the cast, a byte above 0x7f would be negative where char is signed and would
            // count as a control byte.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << error;
        }
    }
}

}  // namespace
