#include "backend/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/render/utf8.h"
#include "support/render_test_support.h"

namespace backend {
namespace {

using engine::Color;
using engine::TextRun;

// Every character is 10 pixels wide times its run's size / 10, so widths are easy to follow.
float fakeWidth(const std::vector<TextRun>& runs, std::size_t run, std::string_view text) {
    return static_cast<float>(decodeUtf8(text).size()) * runs[run].size;
}

std::vector<std::string> lineTexts(const std::vector<TextRun>& runs, float maxWidth,
                                   bool balanced = false) {
    const MeasureText measure = [&](std::size_t run, std::string_view text) {
        return fakeWidth(runs, run, text);
    };
    std::vector<std::string> texts;
    const auto lines = balanced ? breakBalancedLines(runs, maxWidth, measure)
                                : breakLines(runs, maxWidth, measure);
    for (const TextLine& line : lines) {
        std::string text;
        for (const LineSpan& span : line.spans)
            text += span.text;
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> lineTexts(const std::string& text, float maxWidth) {
    return lineTexts({{text, Color{}, 10}}, maxWidth);
}

using Lines = std::vector<std::string>;

TEST(BreakBalancedLines, EvensOutWrappedLinesAndKeepsTheirNumber) {
    struct Case {
        const char* text;
        float width;
        Lines greedy;
        Lines balanced;
    };
    const Case cases[] = {
        // A last word left alone joins its neighbours.
        {"aaa bbb ccc ddd eee", 160, {"aaa bbb ccc ddd", "eee"}, {"aaa bbb ccc", "ddd eee"}},
        // CJK: a character and its full stop.
        {"あいうえおかきくけこる。",
         100,
         {"あいうえおかきくけこ", "る。"},
         {"あいうえおか", "きくけこる。"}},
        // A line of its own stays whole: the block keeps its three lines.
        {"aaa bbb ccc ddd eee\nffffffffffffff",
         160,
         {"aaa bbb ccc ddd", "eee", "ffffffffffffff"},
         {"aaa bbb ccc", "ddd eee", "ffffffffffffff"}},
        // Nothing wraps: nothing changes.
        {"aaa bbb", 160, {"aaa bbb"}, {"aaa bbb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lineTexts({{c.text, Color{}, 10}}, c.width), c.greedy);
        EXPECT_EQ(lineTexts({{c.text, Color{}, 10}}, c.width, true), c.balanced);
    }
}

TEST(BreakLines, WrapsAtTheBoxWidth) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    const Case cases[] = {
        // No wrapping: only line breaks split lines; empty lines are kept.
        {"Unable to merge\nMaybe you can", 0, {"Unable to merge", "Maybe you can"}},
        {"a\n\nb\n", 0, {"a", "", "b", ""}},
        // Latin text breaks between words; the space at the break goes.
        {"Unable to merge", 100, {"Unable to", "merge"}},
        {"Unable to merge", 90, {"Unable to", "merge"}},
        {"Unable to merge", 80, {"Unable", "to merge"}},
        // A word wider than the box is cut where it must be.
        {"abcdefghij xy", 40, {"abcd", "efgh", "ij", "xy"}},
        // CJK text breaks between any two characters...
        {"目前的情况已无法再合", 40, {"目前的情", "况已无法", "再合"}},
        // ...but never puts closing punctuation or a small kana at the start of a line,
        {"合体はできない。", 70, {"合体はできな", "い。"}},
        {"アイテムを使って", 60, {"アイテムを", "使って"}},
        // nor an opening bracket at its end,
        {"使って「A」", 40, {"使って", "「A」"}},
        // not even inside a word that has to be cut.
        {"ab、cd", 20, {"a", "b、", "cd"}},
        // A Latin word inside CJK text stays whole.
        {"点选Next按钮", 50, {"点选", "Next按", "钮"}},
        // Spaces the writer put after a line break stay; those before it go.
        {"seats. \n If the", 0, {"seats.", " If the"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lineTexts(c.text, c.width), c.lines);
    }
}

TEST(BreakLines, WordsAcrossRunsStayTogetherAndKeepTheirRuns) {
    const std::vector<TextRun> runs = {
        {"Score ", Color{}, 10}, {"200", Color::hex(0xFF0000), 20}, {"00 pts", Color{}, 10}};
    // "Score " = 60, "20000" = 3 x 20 + 2 x 10 = 80: the number does not fit beside it.
    EXPECT_EQ(lineTexts(runs, 120), (Lines{"Score", "20000 pts"}));

    const MeasureText measure = [&](std::size_t run, std::string_view text) {
        return fakeWidth(runs, run, text);
    };
    const std::vector<TextLine> lines = breakLines(runs, 0, measure);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].spans.size(), 3u);
    EXPECT_EQ(lines[0].spans[1].run, 1u);
    EXPECT_EQ(lines[0].spans[1].x, 60);
    EXPECT_EQ(lines[0].spans[2].x, 120);
    EXPECT_EQ(lines[0].width, 180);
    EXPECT_EQ(lines[0].tallestRun, 1u);
}

TEST(BreakLines, AnEmptyLineTakesTheSizeOfItsRun) {
    const std::vector<TextRun> runs = {{"a\n", Color{}, 10}, {"\nb", Color{}, 30}};
    const MeasureText measure = [&](std::size_t run, std::string_view text) {
        return fakeWidth(runs, run, text);
    };
    const std::vector<TextLine> lines = breakLines(runs, 0, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].tallestRun, 0u);
    EXPECT_EQ(lines[1].tallestRun, 1u);
    EXPECT_EQ(lines[2].tallestRun, 1u);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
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
        if (c.decoded.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(encoded, c.bytes);
        }
    }
}

}  // namespace
}  // namespace backend
