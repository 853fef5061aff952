/*
 * Checks how marked-up text is split into runs of text, colour and size, and how the same tags are
 * stripped to leave plain text. Parsing goes through a helper that fixes the default style, so the
 * expected runs differ from it just where a tag was honoured. Tags that are malformed, unknown or
 * badly nested must survive as literal text in both operations.
 */
#include "engine/ui/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const Color kInk = Color::hex(0x333333);
constexpr float kBody = 40;

std::vector<TextRun> parse(std::string_view text) {
    return parseMarkup(text, kInk, kBody);
}

TEST(Markup, PlainTextIsOneRunInTheDefaults) {
    EXPECT_EQ(parse("Unable to merge"), (std::vector<TextRun>{{"Unable to merge", kInk, kBody}}));
    EXPECT_TRUE(parse("").empty());
}

TEST(Markup, ColorTagWithAlphaAndWithout) {
    // Six hex digits give an opaque colour and eight add the alpha, in either letter case: 80
    // becomes 128 / 255, about 0.5.
    auto runs = parse("a<color=#FF8D8DFF>b</color>c<color=#00ff0080>d</color>");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"a", kInk, kBody}));
    EXPECT_EQ(runs[1], (TextRun{"b", Color{1.0f, 0x8D / 255.0f, 0x8D / 255.0f, 1.0f}, kBody}));
    EXPECT_EQ(runs[2], (TextRun{"c", kInk, kBody}));
    EXPECT_EQ(runs[3], (TextRun{"d", Color{0, 1, 0, 0x80 / 255.0f}, kBody}));

    auto opaque = parse("<color=#102030>x</color>");
    ASSERT_EQ(opaque.size(), 1u);
    EXPECT_EQ(opaque[0].color, Color::hex(0x102030));
}

TEST(Markup, NestedTagsRestoreTheOuterStyle) {
    // The score popup's form: colour outside, size inside, both closed in order.
    auto runs = parse("x<color=#4DFFBDFF><size=72>200</size>!</color>y");
    const Color green = Color::hex(0x4DFFBD);
    EXPECT_EQ(
        runs,
        (std::vector<TextRun>{
            {"x", kInk, kBody}, {"200", green, 72}, {"!", green, kBody}, {"y", kInk, kBody}}));
    // Closing the inner tag returns to size 10, not to the default 40, and the empty stretches
    // between tags produce no runs.
    auto sizes = parse("<size=10><size=20.5>in</size>out</size>");
    EXPECT_EQ(sizes, (std::vector<TextRun>{{"in", kInk, 20.5f}, {"out", kInk, 10}}));
}

TEST(Markup, LineBreaksStayInsideRuns) {
    auto runs = parse("<color=#FF8D8DFF>first\nsecond</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "first\nsecond");
}

TEST(Markup, NeighbouringRunsOfOneStyleMerge) {
    // The tags set exactly the default size and colour, so all three pieces share one style and
    // must join into a single run.
    EXPECT_EQ(parse("a<size=40>b</size><color=#333333>c</color>"),
              (std::vector<TextRun>{{"abc", kInk, kBody}}));
}

// Everything here must come out exactly as written, in the default style.
TEST(Markup, MalformedOrUnknownTagsStayLiteral) {
    // Colours need six or eight hex digits, so five or nine fail, and sizes take neither a sign
    // nor an exponent. An opening tag without its own closing tag is literal as well. Expecting
    // one run also means that a rejected tag must not split the text around it.
    const char* cases[] = {
        "<b>bold</b>",
        "<color=red>x</color>",
        "<color=#12345>x</color>",
        "<color=#GG0000>x</color>",
        "<color=#FF0000FF0>x</color>",
        "<size=>x</size>",
        "<size=-4>x</size>",
        "<size=1e3>x</size>",
        "<size=7",
        "a < b > c",
        "</color>stray",
        "<color=#FF0000>unclosed",
        "<size=5>wrong order</color>",
        "1 <3",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse(text), (std::vector<TextRun>{{text, kInk, kBody}}));
        EXPECT_EQ(stripMarkup(text), text);
    }
}

TEST(Markup, CrossedTagsKeepOnlyTheProperlyNestedPair) {
    // </color> cannot close across the open <size>, so it and its <color> stay literal.
    auto runs = parse("<color=#FF0000><size=5>x</color></size>");
    EXPECT_EQ(runs,
              (std::vector<TextRun>{{"<color=#FF0000>", kInk, kBody}, {"x</color>", kInk, 5}}));
}

TEST(Markup, StripRemovesOnlyHonouredTags) {
    EXPECT_EQ(stripMarkup("<color=#FF8D8DFF>合体はできない\nアイテム</color>"),
              "合体はできない\nアイテム");
    // The trailing <i> is not a known tag, so it stays while the honoured pairs go.
    EXPECT_EQ(stripMarkup("<color=#4DFFBDFF><size=72>200</size></color> <i>"), "200 <i>");
}

}  // namespace
}  // namespace engine
