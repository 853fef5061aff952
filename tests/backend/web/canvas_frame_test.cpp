// The browser's canvas frame: what the page reads for each command, and what each frame of a
// sequence tells the page to repaint.
#include "backend/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using backend::CanvasFrame;
namespace frame = backend::frame;

float code(auto value) {
    return static_cast<float>(static_cast<int>(value));
}

// A frame that repaints everything: format, background, language, kEverything, command count;
// then each command's code, regions and the lengths of its numbers and texts.
constexpr std::size_t kCommandCount = 6;
constexpr std::size_t kFirstCommand = 7;
constexpr std::size_t kCommandPrefix = 4;
using backend::PageFont;

// Every code point is half its font size wide, a bold one a unit wider; the language and
// every question asked are noted.
class FakeMeasure final : public backend::TextMeasure {
public:
    float width(const PageFont& font, std::string_view text) override {
        asked.push_back({font, std::string(text)});
        float width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Counts code points: continuation bytes add nothing.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                width += font.size / 2 + (font.bold ? 1 : 0);
            }
        }
        return width;
    }
    struct Question {
        PageFont font;
        std::string text;
    };
    std::vector<Question> asked;
};

// Sprites are shared as pointers to const, so the parts must be complete before they are wrapped
// here.
engine::SpritePtr sprite(std::vector<engine::SpritePart> parts) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{"test", std::move(parts)});
}

// A grid of three columns and two rows, stored row by row. The second row has a gap, so encoding
// it has to start a new span after the empty cell.
engine::SpritePart cells() {
    engine::SpritePart part;
    part.kind = engine::SpritePart::Kind::Cells;
    part.cellsWide = 3;
    part.cellsHigh = 2;
    part.cells = {1, 1, 0,   // row 0: one span of two
                  1, 0, 1};  // row 1: two spans of one
    return part;
}

// The texts of a frame follow one another; `lengths` are the numbers' positions of their lengths.
std::vector<std::string> textsAt(const CanvasFrame& frame,
                                 const std::vector<std::size_t>& lengths) {
    std::vector<std::string> texts;
    std::size_t offset = 0;
    for (std::size_t at : lengths) {
        // Lengths travel as floats among the other numbers and count bytes, as substr does: the
        // single character "字" takes three bytes in UTF-8.
        const auto length = static_cast<std::size_t>(frame.numbers()[at]);
        texts.push_back(frame.texts().substr(offset, length));
        offset += length;
    }
    // The lengths must use up the whole string. A text that the caller did not list, or a wrong
    // length, shows up here.
    EXPECT_EQ(offset, frame.texts().size());
    return texts;
}

TEST(CanvasFrameTest, ImagePartsCarryTheTintedColourAndTheirOwnData) {
    engine::SpritePart glyph;
    glyph.kind = engine::SpritePart::Kind::Glyph;
    glyph.text = "字";
    glyph.color = {1, 0.5f, 1, 1};
    engine::DrawList list;
    list.commands.emplace_back(engine::DrawImage{
        sprite({glyph, cells()}), {10, 20}, {30, 40}, 15, engine::Color{0.5f, 1, 1, 0.5f}});
    CanvasFrame frame;
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    frame.encode(list, 3, layouts);
    const std::vector<float>& n = frame.numbers();
    ASSERT_GE(n.size(), kFirstCommand + kCommandPrefix);
    EXPECT_EQ(n[4], 3);  // the language code
    EXPECT_EQ(n[5], frame::kEverything);
    EXPECT_EQ(n[kCommandCount], 1);
    const std::vector<float> image = {code(frame::Command::Image),
                                      0,  // no regions: the frame repaints everything
                                      static_cast<float>(n.size() - kFirstCommand - kCommandPrefix),
                                      3,  // the glyph's bytes
                                      10,
                                      20,
                                      30,
                                      40,
                                      15,
                                      2};
    EXPECT_EQ(std::vector<float>(n.begin() + kFirstCommand, n.begin() + kFirstCommand + 10), image);
    // The glyph: kind, geometry, the colour times the tint, then its text and weight.
    std::size_t at = kFirstCommand + 10;
    EXPECT_EQ(n[at], code(frame::Part::Glyph));
    EXPECT_EQ(std::vector<float>(n.begin() + at + 7, n.begin() + at + 11),
              (std::vector<float>{0.5f, 0.5f, 1, 0.5f}));
    EXPECT_EQ(textsAt(frame, {at + 11}), std::vector<std::string>{"字"});
    EXPECT_EQ(n[at + 12], 1);  // bold
    // The cells as dark spans: row, first column, length.
    at += 13;
    EXPECT_EQ(n[at], code(frame::Part::Cells));
    const std::vector<float> spans = {3, 2, 3, 0, 0, 2, 1, 0, 1, 1, 2, 1};
    EXPECT_EQ(std::vector<float>(n.begin() + at + 11, n.end()), spans);
}

// Reads a text command's lines from `at`: per line its width and height, and per span its
// run, x, width and text.
struct Span {
    float run, x, width;
    std::string text;
    bool operator==(const Span&) const = default;
};
struct Line {
    float width, height;
    std::vector<Span> spans;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << "{width " << line.width << ", height " << line.height << ":";
    for (const Span& span : line.spans)
        *out << " (run " << span.run << ", x " << span.x << ", width " << span.width << ", \""
             << span.text << "\")";
    *out << "}";
}

std::vector<Line> linesAt(const CanvasFrame& frame, std::size_t at, std::size_t textAt) {
    const std::vector<float>& n = frame.numbers();
    std::vector<Line> lines(static_cast<std::size_t>(n.at(at++)));
    for (Line& line : lines) {
        line.width = n.at(at);
        line.height = n.at(at + 1);
        line.spans.resize(static_cast<std::size_t>(n.at(at + 2)));
        at += 3;
        for (Span& span : line.spans) {
            const auto length = static_cast<std::size_t>(n.at(at + 3));
            span = {n.at(at), n.at(at + 1), n.at(at + 2), frame.texts().substr(textAt, length)};
            textAt += length;
            at += 4;
        }
    }
    EXPECT_EQ(at, n.size());
    EXPECT_EQ(textAt, frame.texts().size());
    return lines;
}

TEST(CanvasFrameTest, TextsArriveAsLinesBrokenInThePageFontsWithTheElementScaleApplied) {
    engine::DrawText text;
    text.text = "Go <color=#FF0000FF>red</color> <size=20>small</size>";
    text.fontSize = 40;
    text.scale = -0.5f;  // a mirrored element still has positive font sizes
    text.color = {0, 0, 1, 0.25f};
    text.align = engine::TextAlign::Right;
    text.size = {80, 50};
    text.wrap = true;
    engine::DrawList list;
    list.commands.emplace_back(text);
    CanvasFrame frame;
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    frame.encode(list, 3, layouts);
    const std::vector<float>& n = frame.numbers();
    std::size_t at = kFirstCommand;
    EXPECT_EQ(n[at], code(frame::Command::Text));
    EXPECT_EQ(n[at + 2], n.size() - kFirstCommand - kCommandPrefix);
    EXPECT_EQ(n[at + 3], frame.texts().size());
    at += kCommandPrefix;
    EXPECT_EQ(std::vector<float>(n.begin() + at, n.begin() + at + 7),
              (std::vector<float>{0, 0, 80, 50, code(frame::Align::Right), 0, 0.25f}));
    // box, right, regular, alpha
    ASSERT_EQ(n[at + 7], 4);
    // Runs: colour (opaque: the text's alpha comes on top) and size.
    const std::vector<float> runs = {0, 0, 1, 1, 20, 1, 0, 0, 1, 20,
                                     0, 0, 1, 1, 20, 0, 0, 1, 1, 10};
    at += 8;
    EXPECT_EQ(std::vector<float>(n.begin() + at, n.begin() + at + 20), runs);
    // "Go red" is 60 wide at size 20; " small" does not fit beside it in 80.
    const std::vector<Line> lines = {
        {60, 25, {{0, 0, 30, "Go "}, {1, 30, 30, "red"}}},
        {25, 12.5f, {{3, 0, 25, "small"}}},
    };
    EXPECT_EQ(linesAt(frame, at + 20, 0), lines);
    // Every width came from the page's fonts of the frame's language, at the runs' sizes.
    ASSERT_FALSE(measure.asked.empty());
    for (const FakeMeasure::Question& question : measure.asked) {
        SCOPED_TRACE(question.text);
        EXPECT_EQ(question.font.language, 3);
        EXPECT_FALSE(question.font.bold);
        EXPECT_EQ(question.font.size, question.text == "small" ? 10 : 20);
    }
}

// The commands' own texts: one command each, its lines starting after its runs.
std::vector<Line> linesOfOnlyText(const engine::DrawText& text, backend::TextMeasure& measure) {
    engine::DrawList list;
    list.commands.emplace_back(text);
    CanvasFrame frame;
    backend::TextLayouts layouts(measure);
    frame.encode(list, 0, layouts);
    const std::size_t at = kFirstCommand + kCommandPrefix;  // the text's own numbers
    const std::size_t runs = static_cast<std::size_t>(frame.numbers().at(at + 7));
    return linesAt(frame, at + 8 + 5 * runs, 0);
}

TEST(CanvasFrameTest, LinesAreBalancedBoldAndSizedAsTheTextAsks) {
    struct Case {
        const char* name;
        const char* text;
        bool wrap, balance, bold;
        std::vector<Line> lines;
    };
    // Size 20: 10 a code point (11 bold); the box is 100 wide.
    const Case cases[] = {
        {"no wrapping",
         "aaa bb cc dd",
         false,
         false,
         false,
         {{120, 25, {{0, 0, 120, "aaa bb cc dd"}}}}},
        {"wrapped",
         "aaa bb cc dd",
         true,
         false,
         false,
         {{90, 25, {{0, 0, 90, "aaa bb cc"}}}, {20, 25, {{0, 0, 20, "dd"}}}}},
        {"balanced",
         "aaa bb cc dd",
         true,
         true,
         false,
         {{60, 25, {{0, 0, 60, "aaa bb"}}}, {50, 25, {{0, 0, 50, "cc dd"}}}}},
        {"bold", "aaa bbb", true, false, true, {{77, 25, {{0, 0, 77, "aaa bbb"}}}}},
        // A line is as tall as its tallest run; an empty line as its line break's run.
        {"line heights",
         "aa\n\n<size=40>bb</size>",
         false,
         false,
         false,
         {{20, 25, {{0, 0, 20, "aa"}}}, {0, 25, {}}, {40, 50, {{1, 0, 40, "bb"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DrawText text;
        text.text = c.text;
        text.fontSize = 20;
        text.size = {100, 100};
        text.wrap = c.wrap;
        text.balance = c.balance;
        text.bold = c.bold;
        FakeMeasure measure;
        EXPECT_EQ(linesOfOnlyText(text, measure), c.lines);
    }
}

// The page is asked about each font and text once, however many texts hold them; the widths
// it gave are forgotten all at once when too many are remembered.
TEST(RememberedWidthsTest, AsksThePageOncePerFontAndText) {
    int asked = 0;
    backend::RememberedWidths widths([&](const PageFont& font, std::string_view text) {
        ++asked;
        return font.size * static_cast<float>(text.size()) + (font.bold ? 1.0f : 0.0f) +
               static_cast<float>(font.language) * 100;
    });
    engine::DrawText text;
    text.text = "tap <size=60>two</size> tiles";
    text.fontSize = 30;
    text.size = {1000, 100};
    text.wrap = true;
    text.balance = true;
    engine::DrawList list;
    list.commands.emplace_back(text);
    CanvasFrame first;
    backend::TextLayouts firstLayouts(widths);
    first.encode(list, 0, firstLayouts);
    const int firstFrame = asked;
    EXPECT_EQ(firstFrame, widths.sourceCalls());
    EXPECT_EQ(firstFrame, 4);  // "tap", " " and "tiles" at 30, "two" at 60
    // Laid out afresh, the same text asks nothing new.
    CanvasFrame again;
    backend::TextLayouts otherLayouts(widths);
    again.encode(list, 0, otherLayouts);
    EXPECT_EQ(asked, firstFrame);
    EXPECT_TRUE(again.sameAs(first));

    // Each of language, weight and size is a font of its own.
    const PageFont font{0, false, 30};
    const float plain = widths.width(font, "tap");
    EXPECT_EQ(asked, firstFrame);
    EXPECT_NE(widths.width({1, false, 30}, "tap"), plain);
    EXPECT_NE(widths.width({0, true, 30}, "tap"), plain);
    EXPECT_NE(widths.width({0, false, 31}, "tap"), plain);
    EXPECT_EQ(asked, firstFrame + 3);
    // Nothing to measure: the page is not asked.
    EXPECT_EQ(widths.width(font, ""), 0);
    EXPECT_EQ(widths.width({0, false, 0}, "x"), 0);
    EXPECT_EQ(widths.width({0, false, std::nanf("")}, "x"), 0);
    EXPECT_EQ(asked, firstFrame + 3);

    for (std::size_t i = 0; i < 2 * backend::RememberedWidths::kMostRemembered; ++i) {
        widths.width(font, std::to_string(i));
        ASSERT_LE(widths.remembered(), backend::RememberedWidths::kMostRemembered);
    }
    const int before = asked;
    EXPECT_EQ(widths.width(font, "tap"), plain);
    EXPECT_EQ(asked, before + 1);  // forgotten, asked again
}

// A text shown again is not broken again; anything its lines depend on lays it out afresh.
TEST(TextLayoutsTest, ATextShownAgainIsNotBrokenAgain) {
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    const std::vector<engine::TextRun> runs =
        engine::parseMarkup("aaa bb <size=30>cc</size> dd", {}, 20);
    const PageFont font{0, false, 0};
    const std::vector<backend::TextLine> shown = layouts.lines(runs, font, 100, true);
    ASSERT_EQ(shown.size(), 2u);
    measure.asked.clear();
    EXPECT_EQ(layouts.lines(runs, font, 100, true).size(), shown.size());
    EXPECT_TRUE(measure.asked.empty());

    struct Change {
        const char* what;
        std::vector<engine::TextRun> runs;
        PageFont font;
        float wrapWidth;
        bool balance;
    };
    std::vector<engine::TextRun> bigger = runs;
    bigger[1].size = 40;
    std::vector<engine::TextRun> longer = runs;
    longer[2].text += " ee";
    const Change changes[] = {
        {"greedy", runs, font, 100, false},        {"narrower", runs, font, 60, true},
        {"bold", runs, {0, true, 0}, 100, true},   {"Japanese", runs, {3, false, 0}, 100, true},
        {"a run's size", bigger, font, 100, true}, {"a run's text", longer, font, 100, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        measure.asked.clear();
        layouts.lines(change.runs, change.font, change.wrapWidth, change.balance);
        EXPECT_FALSE(measure.asked.empty());
    }
    // Bounded: past the limit every layout is forgotten.
    for (std::size_t i = 0; i < 2 * backend::TextLayouts::kMostRemembered; ++i) {
        layouts.lines({{std::to_string(i), {}, 20}}, font, 0, false);
        ASSERT_LE(layouts.remembered(), backend::TextLayouts::kMostRemembered);
    }
}

// The page reads the frame's own codes, whatever order the engine's enums are in.
TEST(CanvasFrameTest, KindsAndAlignmentsAreWrittenAsTheFrameFormatNamesThem) {
    using Kind = engine::SpritePart::Kind;
    const std::pair<Kind, frame::Part> parts[] = {{Kind::RoundedRect, frame::Part::RoundedRect},
                                                  {Kind::Ellipse, frame::Part::Ellipse},
                                                  {Kind::Polygon, frame::Part::Polygon},
                                                  {Kind::Glyph, frame::Part::Glyph},
                                                  {Kind::Cells, frame::Part::Cells}};
    for (const auto& [kind, part] : parts) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::SpritePart drawn;
        drawn.kind = kind;
        engine::DrawList list;
        list.commands.emplace_back(engine::DrawImage{sprite({drawn}), {0, 0}, {1, 1}, 0, {}});
        CanvasFrame encoded;
        FakeMeasure measure;
        backend::TextLayouts layouts(measure);
        encoded.encode(list, 0, layouts);
        EXPECT_EQ(encoded.numbers()[0], frame::kFormat);
        EXPECT_EQ(encoded.numbers()[kFirstCommand + 10], code(part));
    }
    const std::pair<engine::TextAlign, frame::Align> aligns[] = {
        {engine::TextAlign::Left, frame::Align::Left},
        {engine::TextAlign::Center, frame::Align::Centre},
        {engine::TextAlign::Right, frame::Align::Right}};
    for (const auto& [align, expected] : aligns) {
        engine::DrawText text;
        text.text = "x";
        text.align = align;
        engine::DrawList list;
        list.commands.emplace_back(text);
        CanvasFrame encoded;
        FakeMeasure measure;
        backend::TextLayouts layouts(measure);
        encoded.encode(list, 0, layouts);
        EXPECT_EQ(encoded.numbers()[kFirstCommand + kCommandPrefix + 4], code(expected));
    }
}

TEST(CanvasFrameTest, InvisibleOrBrokenCommandsAreLeftOut) {
    engine::DrawList list;
    engine::DrawText empty;
    engine::DrawText clear;
    clear.text = "x";
    clear.color.a = 0;
    engine::DrawText lost;
    lost.text = "x";
    lost.centre.x = std::nanf("");
    list.commands = {empty, clear, lost, engine::DrawImage{nullptr, {0, 0}, {1, 1}, 0, {}},
                     engine::DrawImage{sprite({cells()}), {0, 0}, {1, 1}, 0, {1, 1, 1, 0}}};
    CanvasFrame frame;
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    frame.encode(list, 0, layouts);
    EXPECT_EQ(frame.numbers().size(), kFirstCommand);
    EXPECT_EQ(frame.numbers()[kCommandCount], 0);
}

TEST(CanvasFrameTest, FramesAreTheSameExactlyWhenTheyDrawTheSame) {
    engine::DrawText text;
    text.text = "aaa bb cc dd";  // "aaa bb cc" and "dd" in 100 at size 20
    text.fontSize = 20;
    text.size = {100, 100};
    text.wrap = true;
    engine::DrawList list;
    list.commands.emplace_back(engine::DrawImage{sprite({cells()}), {0, 0}, {100, 100}, 0, {}});
    list.commands.emplace_back(text);
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    CanvasFrame shown;
    shown.encode(list, 0, layouts);
    CanvasFrame again;
    again.encode(list, 0, layouts);
    EXPECT_TRUE(again.sameAs(shown));

    struct Change {
        const char* what;
        void (*apply)(engine::DrawList&, int&);
    };
    const Change changes[] = {
        {"text",
         [](engine::DrawList& l, int&) { std::get<1>(l.commands[1]).text = "aaa bb cc de"; }},
        {"balanced", [](engine::DrawList& l, int&) { std::get<1>(l.commands[1]).balance = true; }},
        {"moved", [](engine::DrawList& l, int&) { std::get<0>(l.commands[0]).centre.y = 0.5f; }},
        {"faded", [](engine::DrawList& l, int&) { std::get<0>(l.commands[0]).tint.a = 0.9f; }},
        {"background", [](engine::DrawList& l, int&) { l.background.r = 0; }},
        {"language", [](engine::DrawList&, int& language) { language = 2; }},
        {"one more", [](engine::DrawList& l, int&) { l.commands.push_back(l.commands[1]); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        engine::DrawList changed = list;
        int language = 0;
        change.apply(changed, language);
        CanvasFrame next;
        next.encode(changed, language, layouts);
        EXPECT_FALSE(next.sameAs(shown));
    }
}

// The page draws a text's laid-out lines where the frame says: each line from the aligned
// edge, the block centred on the text. Its bounds are those lines' boxes and half a font size
// around each for ink past them.
TEST(CanvasFramesTest, TextBoundsAreTheLaidOutLinesWithAMarginForInk) {
    const backend::Viewport canvas(1080, 1920);
    FakeMeasure measure;  // at size 40 every code point is 20 wide
    backend::TextLayouts layouts(measure);
    engine::DrawText text;
    text.centre = {0, 0};  // 540, 960 from the top-left corner
    text.size = {400, 100};
    text.fontSize = 40;
    struct Case {
        const char* what;
        const char* text;
        engine::TextAlign align;
        bool wrap;
        float left, right;  // where the lines reach
        float height;       // of the lines together
        float margin;       // half the tallest size
    };
    const Case cases[] = {
        {"short, centred", "ab", engine::TextAlign::Center, true, 540 - 20, 540 + 20, 50, 20},
        {"short, left", "ab", engine::TextAlign::Left, true, 340, 340 + 40, 50, 20},
        {"short, right", "ab", engine::TextAlign::Right, true, 740 - 40, 740, 50, 20},
        // Centred lines: the wider one sets the sides.
        {"two paragraphs", "ab\nabcd", engine::TextAlign::Center, true, 540 - 40, 540 + 40, 100,
         20},
        // "abcde abcde abcde" (340) fits in 400, the last "abcde" goes to a second line.
        {"wrapped", "abcde abcde abcde abcde", engine::TextAlign::Center, true, 540 - 170,
         540 + 170, 100, 20},
        {"not wrapped", "abcde abcde abcde abcde", engine::TextAlign::Left, false, 340, 340 + 460,
         50, 20},
        // A larger run makes its line taller and its margin wider.
        {"a larger run", "<size=80>a</size>b", engine::TextAlign::Center, false, 540 - 30, 540 + 30,
         100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text.text = c.text;
        text.align = c.align;
        text.wrap = c.wrap;
        const backend::PixelBox box =
            backend::pageTextBounds(text, backend::layOutPageText(text, 0, layouts), canvas);
        EXPECT_FLOAT_EQ(box.left, c.left - c.margin);
        EXPECT_FLOAT_EQ(box.right, c.right + c.margin);
        EXPECT_FLOAT_EQ(box.top, 960 - c.height / 2 - c.margin);
        EXPECT_FLOAT_EQ(box.bottom, 960 + c.height / 2 + c.margin);
    }
    // The page measures in the language's fonts; the bounds come from the same widths.
    text.text = "ab";
    text.align = engine::TextAlign::Center;
    measure.asked.clear();
    backend::pageTextBounds(text, backend::layOutPageText(text, 3, layouts), canvas);
    ASSERT_FALSE(measure.asked.empty());
    EXPECT_EQ(measure.asked.back().font.language, 3);
    // Nothing laid out paints nothing.
    EXPECT_TRUE(backend::pageTextBounds(text, {}, canvas).empty());
}

// What a frame tells the page to repaint, read back as the page reads it.
struct Repaint {
    bool everything = false;
    std::vector<backend::PixelRect> regions;
    std::vector<int> touches;  // per command sent
};

Repaint repaintOf(const CanvasFrame& frame) {
    const std::vector<float>& n = frame.numbers();
    Repaint repaint;
    std::size_t at = 5;
    const int regions = static_cast<int>(n[at++]);
    repaint.everything = regions == frame::kEverything;
    for (int i = 0; i < regions; ++i, at += 4) {
        repaint.regions.push_back({static_cast<int>(n[at]), static_cast<int>(n[at + 1]),
                                   static_cast<int>(n[at + 2]), static_cast<int>(n[at + 3])});
    }
    const int count = static_cast<int>(n[at++]);
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        repaint.touches.push_back(static_cast<int>(n[at + 1]));
        bytes += static_cast<std::size_t>(n[at + 3]);
        at += kCommandPrefix + static_cast<std::size_t>(n[at + 2]);
    }
    EXPECT_EQ(at, n.size()) << "the commands' lengths add up to the frame";
    EXPECT_EQ(bytes, frame.texts().size());
    return repaint;
}

bool covers(const backend::PixelRect& region, float x, float y) {
    return x >= region.x && x <= region.x + region.w && y >= region.y && y <= region.y + region.h;
}

// A tile near the top left, one near the bottom right and a score in the middle; canvas units
// from the top-left corner are x + 540, 960 - y.
// The same sprite in every frame, as the game's elements keep theirs.
engine::DrawList scene() {
    static const engine::SpritePtr tile = sprite({cells()});
    engine::DrawText score;
    score.text = "score 10";
    score.centre = {0, 0};
    score.size = {400, 60};
    score.fontSize = 40;
    engine::DrawList list;
    list.commands.emplace_back(engine::DrawImage{tile, {-300, 600}, {100, 100}, 0, {}});
    list.commands.emplace_back(engine::DrawImage{tile, {300, -600}, {100, 100}, 0, {}});
    list.commands.emplace_back(score);
    return list;
}

TEST(CanvasFramesTest, EachFrameNamesTheRegionsThatChangedAndTheCommandsThatPaintThem) {
    using List = engine::DrawList;
    struct Case {
        const char* what;
        void (*change)(List&, int& language, bool& everything);
        bool sent, everything;
        std::size_t regions;
        // Canvas points (from the top-left corner) that a region must cover.
        std::vector<std::pair<float, float>> inside;
        std::vector<int> touches;
    };
    const Case cases[] = {
        {"nothing", [](List&, int&, bool&) {}, false, false, 0, {}, {}},
        {"too little to see",
         [](List& l, int&, bool&) { std::get<0>(l.commands[0]).centre.x += 0.1f; },
         false,
         false,
         0,
         {},
         {}},
        {"a tile moved",
         [](List& l, int&, bool&) { std::get<0>(l.commands[0]).centre.y += 50; },
         true,
         false,
         1,
         {{240, 360}, {240, 310}},
         {1, 0, 0}},
        {"the score",
         [](List& l, int&, bool&) { std::get<1>(l.commands[2]).text = "score 11"; },
         true,
         false,
         1,
         {{540, 960}},
         {0, 0, 1}},
        {"both tiles faded",
         [](List& l, int&, bool&) {
             std::get<0>(l.commands[0]).tint.a = 0.5f;
             std::get<0>(l.commands[1]).tint.a = 0.5f;
         },
         true,
         false,
         2,
         {{240, 360}, {840, 1560}},
         {1, 2, 0}},
        {"the background",
         [](List& l, int&, bool&) { l.background.r = 0; },
         true,
         true,
         0,
         {},
         {0, 0, 0}},
        {"the language",
         [](List&, int& language, bool&) { language = 2; },
         true,
         true,
         0,
         {},
         {0, 0, 0}},
        {"one more command",
         [](List& l, int&, bool&) { l.commands.push_back(l.commands[2]); },
         true,
         false,
         1,
         {{540, 960}},
         {0, 0, 1, 1}},
        {"a cleared canvas",
         [](List&, int&, bool& everything) { everything = true; },
         true,
         true,
         0,
         {},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend::CanvasFrames frames;
        FakeMeasure measure;
        backend::TextLayouts layouts(measure);
        List first = scene();
        ASSERT_TRUE(frames.next(first, 0, layouts, false));
        EXPECT_TRUE(repaintOf(frames.frame()).everything) << "the first frame paints everything";
        List next = scene();
        int language = 0;
        bool everything = false;
        c.change(next, language, everything);
        EXPECT_EQ(frames.next(next, language, layouts, everything), c.sent);
        if (!c.sent) continue;
        const Repaint repaint = repaintOf(frames.frame());
        EXPECT_EQ(repaint.everything, c.everything);
        EXPECT_EQ(repaint.touches, c.touches);
        if (c.everything) continue;
        ASSERT_EQ(repaint.regions.size(), c.regions);
        for (const auto& point : c.inside) {
            const bool covered =
                std::any_of(repaint.regions.begin(), repaint.regions.end(),
                            [&](const auto& r) { return covers(r, point.first, point.second); });
            EXPECT_TRUE(covered) << point.first << " " << point.second;
        }
    }
}

// A frame that was not sent leaves the comparison with the frame on screen: changes too
// small to see add up until they show.
TEST(CanvasFramesTest, SmallChangesAddUpAgainstTheFrameOnScreen) {
    backend::CanvasFrames frames;
    FakeMeasure measure;
    backend::TextLayouts layouts(measure);
    engine::DrawList list = scene();
    ASSERT_TRUE(frames.next(list, 0, layouts, false));
    int sent = 0;
    for (int step = 1; step <= 10; ++step) {
        engine::DrawList next = scene();
        std::get<engine::DrawImage>(next.commands[0]).centre.x += 0.1f * static_cast<float>(step);
        if (frames.next(next, 0, layouts, false)) ++sent;
    }
    // 0.1 a frame: seen at 0.3, 0.6 and 0.9, each over a quarter unit past the one shown.
    EXPECT_EQ(sent, 3);
}

}  // namespace
