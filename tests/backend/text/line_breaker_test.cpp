// The line breaker with a measure that is easy to follow: a code point is as wide as its run's
// size, and twice that from U+1100 on (CJK characters and their full-width punctuation).
#include "backend/text/line_breaker.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backend/text/utf8.h"
#include "engine/ui/markup.h"

namespace backend {
namespace {

using engine::TextRun;

MeasureText fakeMeasure(const std::vector<TextRun>& runs) {
    return [&runs](std::size_t run, std::string_view text) {
        float width = 0;
        for (char32_t c : decodeUtf8(text))
            width += (c >= 0x1100 ? 2.0f : 1.0f) * runs[run].size;
        return width;
    };
}

std::vector<TextRun> runsOf(const char* markup) {
    return engine::parseMarkup(markup, engine::Color{}, 10);
}

std::vector<TextLine> laidOut(const std::vector<TextRun>& runs, float width, bool balanced) {
    return balanced ? breakBalancedLines(runs, width, fakeMeasure(runs))
                    : breakLines(runs, width, fakeMeasure(runs));
}

// A line's text, with '|' where one run's span ends and the next one's begins.
std::string shown(const TextLine& line) {
    std::string text;
    for (const LineSpan& span : line.spans) {
        if (&span != &line.spans.front()) text += '|';
        text += span.text;
    }
    return text;
}

using Lines = std::vector<std::string>;

// What holds for every layout: spans follow one another without gaps, the line's width is
// theirs, and no line is wider than the limit.
void expectWellFormed(const std::vector<TextLine>& lines, float width) {
    for (const TextLine& line : lines) {
        SCOPED_TRACE(shown(line));
        float x = 0;
        for (const LineSpan& span : line.spans) {
            EXPECT_FLOAT_EQ(span.x, x);
            EXPECT_FALSE(span.text.empty());
            x += span.width;
        }
        EXPECT_FLOAT_EQ(line.width, x);
        if (width > 0) {
            EXPECT_LE(line.width, width);
        }
    }
}

TEST(LineBreaker, BreaksWordsCharactersAndMarksAsEachLanguageNeeds) {
    struct Case {
        const char* name;
        const char* markup;
        float width;  // 0: no wrapping
        Lines greedy;
        std::optional<Lines> balanced;  // when it differs from `greedy`
    };
    const Case cases[] = {
        // English: between words; the space where a line wraps goes.
        {"no wrapping", "Unable to merge", 0, {"Unable to merge"}, {}},
        {"word wrap", "Unable to merge", 100, {"Unable to", "merge"}, Lines{"Unable", "to merge"}},
        {"a line filled exactly",
         "Unable to merge",
         90,
         {"Unable to", "merge"},
         Lines{"Unable", "to merge"}},
        {"word wrap, narrower", "Unable to merge", 80, {"Unable", "to merge"}, {}},
        {"a word wider than the line is cut",
         "abcdefghij xy",
         40,
         {"abcd", "efgh", "ij", "xy"},
         {}},
        // Explicit line breaks; empty lines are kept.
        {"line breaks",
         "Unable to merge\nMaybe you can",
         0,
         {"Unable to merge", "Maybe you can"},
         {}},
        {"empty lines", "a\n\nb\n", 0, {"a", "", "b", ""}, {}},
        {"line breaks and wrapping",
         "Tap a tile\nto begin",
         60,
         {"Tap a", "tile", "to", "begin"},
         {}},
        {"spaces after a break stay, those before it go",
         "seats. \n If the",
         0,
         {"seats.", " If the"},
         {}},
        // Simplified Chinese: between any two characters, a full stop kept with the last one.
        {"zh-Hans", "目前的情况已无法再合", 80, {"目前的情", "况已无法", "再合"}, {}},
        {"zh-Hans full stop",
         "无法再合并了。",
         120,
         {"无法再合并", "了。"},
         Lines{"无法再合", "并了。"}},
        // Traditional Chinese: an opening bracket never ends a line, a closing one never
        // starts one.
        {"zh-Hant brackets", "點選「下一步」按鈕", 60, {"點選", "「下一", "步」按", "鈕"}, {}},
        // Japanese: small kana and the prolonged sound mark stay with the kana before them.
        {"ja small kana",
         "アイテムを使って",
         120,
         {"アイテムを", "使って"},
         Lines{"アイテム", "を使って"}},
        {"ja full stop",
         "合体はできない。",
         140,
         {"合体はできな", "い。"},
         Lines{"合体はで", "きない。"}},
        {"ja prolonged sound", "ゲームオーバー", 60, {"ゲーム", "オー", "バー"}, {}},
        {"ja opening quote", "使って「A」", 80, {"使って", "「A」"}, {}},
        // Marks hold also inside a word that has to be cut, and a Latin word in CJK text
        // stays whole.
        {"a cut word keeps its marks", "ab、cd", 30, {"a", "b、", "cd"}, {}},
        {"a Latin word in CJK text",
         "点选Next按钮",
         60,
         {"点选", "Next按", "钮"},
         Lines{"点选", "Next", "按钮"}},
        // Mark-up: runs of other sizes and colours share a line; a word across runs stays
        // whole ("20000": 3 x 20 + 2 x 10 does not fit beside "Score").
        {"runs on one line",
         "Score <color=#FF0000FF><size=20>200</size></color>00 pts",
         0,
         {"Score |200|00 pts"},
         {}},
        {"a word across runs",
         "Score <color=#FF0000FF><size=20>200</size></color>00 pts",
         120,
         {"Score", "200|00 pts"},
         {}},
        {"colours on one line", "a <color=#00FF00>green</color> b", 0, {"a |green| b"}, {}},
        {"a bigger run wraps sooner",
         "<size=20>Big</size> small text",
         100,
         {"Big", "small text"},
         {}},
        // Balanced lines (the tip plate): nothing left alone on a paragraph's last line.
        {"a lone last word",
         "aaa bbb ccc ddd eee",
         160,
         {"aaa bbb ccc ddd", "eee"},
         Lines{"aaa bbb ccc", "ddd eee"}},
        {"a lone character and its full stop",
         "あいうえおかきくけこる。",
         200,
         {"あいうえおかきくけこ", "る。"},
         Lines{"あいうえおか", "きくけこる。"}},
        {"a lone zh-Hant character",
         "請把相同的字母合在一起。",
         220,
         {"請把相同的字母合在一", "起。"},
         Lines{"請把相同的字", "母合在一起。"}},
        {"each paragraph on its own",
         "aaa bbb ccc ddd eee\nffffffffffffff",
         160,
         {"aaa bbb ccc ddd", "eee", "ffffffffffffff"},
         Lines{"aaa bbb ccc", "ddd eee", "ffffffffffffff"}},
        {"runs across lines and paragraphs",
         "aaa bbb ccc <color=#FF0000>ddd eee fff ggg\n</color><size=20>hhh</size>",
         231,
         {"aaa bbb ccc |ddd eee fff", "ggg", "hhh"},
         Lines{"aaa bbb ccc |ddd", "eee fff ggg", "hhh"}},
        {"one line stays one line", "aaa bbb", 160, {"aaa bbb"}, {}},
        {"empty lines between paragraphs", "a\n\nb", 100, {"a", "", "b"}, {}},
        // Nothing to lay out.
        {"empty text", "", 100, {}, {}},
        {"empty text, no wrapping", "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextRun> runs = runsOf(c.markup);
        for (const bool balanced : {false, true}) {
            SCOPED_TRACE(balanced ? "balanced" : "greedy");
            const std::vector<TextLine> lines = laidOut(runs, c.width, balanced);
            Lines texts;
            for (const TextLine& line : lines)
                texts.push_back(shown(line));
            EXPECT_EQ(texts, balanced ? c.balanced.value_or(c.greedy) : c.greedy);
            expectWellFormed(lines, c.width);
        }
    }
}

// A laid-out line reduced to its numbers, for comparing.
struct Span {
    std::size_t run;
    float x, width;
    bool operator==(const Span&) const = default;
};
struct Line {
    std::size_t tallest;
    std::vector<Span> spans;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << "{tallest " << line.tallest << ":";
    for (const Span& span : line.spans)
        *out << " (run " << span.run << ", x " << span.x << ", width " << span.width << ")";
    *out << "}";
}

TEST(LineBreaker, SpansKeepTheirRunsAndTheTallestRunSetsTheLine) {
    struct Case {
        const char* name;
        const char* markup;
        float width;
        bool balanced;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"runs of other sizes",
         "Score <color=#FF0000FF><size=20>200</size></color>00 pts",
         0,
         false,
         {{1, {{0, 0, 60}, {1, 60, 60}, {2, 120, 60}}}}},
        // An empty line is as tall as the run its line break is in.
        {"empty lines",
         "a\n<size=30>\nb</size>",
         0,
         false,
         {{0, {{0, 0, 10}}}, {1, {}}, {1, {{1, 0, 30}}}}},
        // Balanced paragraphs keep the runs' indices in the whole text.
        {"balanced paragraphs",
         "aaa bbb ccc <color=#FF0000>ddd eee fff ggg\n</color><size=20>hhh</size>",
         231,
         true,
         {{0, {{0, 0, 120}, {1, 120, 30}}}, {1, {{1, 0, 110}}}, {2, {{2, 0, 60}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextRun> runs = runsOf(c.markup);
        std::vector<Line> lines;
        for (const TextLine& line : laidOut(runs, c.width, c.balanced)) {
            Line& shape = lines.emplace_back(Line{line.tallestRun, {}});
            for (const LineSpan& span : line.spans)
                shape.spans.push_back({span.run, span.x, span.width});
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// The measure is asked about each piece in the run it belongs to, also where balancing lays a
// paragraph out on its own.
TEST(LineBreaker, MeasuresEachPieceInItsOwnRun) {
    const std::vector<TextRun> runs = runsOf("ab\n<size=20>cd\nef gh ij kl</size>");
    std::vector<std::pair<std::size_t, std::string>> asked;
    const MeasureText measure = [&](std::size_t run, std::string_view text) {
        asked.emplace_back(run, std::string(text));
        return fakeMeasure(runs)(run, text);
    };
    ASSERT_EQ(breakBalancedLines(runs, 200, measure).size(), 4u);
    for (const auto& [run, text] : asked) {
        SCOPED_TRACE(text);
        ASSERT_LT(run, runs.size());
        EXPECT_NE(runs[run].text.find(text), std::string::npos);
    }
    EXPECT_FALSE(asked.empty());
}

}  // namespace
}  // namespace backend
