// The browser's canvas frame: what the page reads for each command, and what each frame of a
// sequence tells the page to repaint.
#include "backend/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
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

engine::SpritePtr sprite(std::vector<engine::SpritePart> parts) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{"test", std::move(parts)});
}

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
        const auto length = static_cast<std::size_t>(frame.numbers()[at]);
        texts.push_back(frame.texts().substr(offset, length));
        offset += length;
    }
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
    frame.encode(list, 3);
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

TEST(CanvasFrameTest, TextsArriveAsRunsWithTheElementScaleApplied) {
    engine::DrawText text;
    text.text = "Go <color=#FF0000FF>red</color> <size=20>small</size>";
    text.fontSize = 40;
    text.scale = -0.5f;  // a mirrored element still has positive font sizes
    text.color = {0, 0, 1, 0.25f};
    text.align = engine::TextAlign::Right;
    text.balance = true;
    engine::DrawList list;
    list.commands.emplace_back(text);
    CanvasFrame frame;
    frame.encode(list, 0);
    const std::vector<float>& n = frame.numbers();
    EXPECT_EQ(n[kFirstCommand], code(frame::Command::Text));
    EXPECT_EQ(n[kFirstCommand + 2], n.size() - kFirstCommand - kCommandPrefix);
    EXPECT_EQ(n[kFirstCommand + 3], frame.texts().size());
    std::size_t at = kFirstCommand + kCommandPrefix - 1;  // each field at its offset from here
    EXPECT_EQ(n[at + 5], code(frame::Align::Right));
    EXPECT_EQ(n[at + 8], 1);      // balanced
    EXPECT_EQ(n[at + 9], 0.25f);  // the text's alpha, applied over the runs
    ASSERT_EQ(n[at + 10], 4);
    struct Run {
        const char* text;
        float red, blue, size;
    };
    const Run runs[] = {{"Go ", 0, 1, 20}, {"red", 1, 0, 20}, {" ", 0, 1, 20}, {"small", 0, 1, 10}};
    at += 11;
    std::vector<std::size_t> lengths;
    std::vector<std::string> expected;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.text);
        lengths.push_back(at);
        expected.push_back(run.text);
        EXPECT_EQ(n[at + 1], run.red);
        EXPECT_EQ(n[at + 3], run.blue);
        EXPECT_EQ(n[at + 4], 1);  // runs are opaque; the text's alpha comes on top
        EXPECT_EQ(n[at + 5], run.size);
        at += 6;
    }
    EXPECT_EQ(at, n.size());
    EXPECT_EQ(textsAt(frame, lengths), expected);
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
        encoded.encode(list, 0);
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
        encoded.encode(list, 0);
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
    frame.encode(list, 0);
    EXPECT_EQ(frame.numbers().size(), kFirstCommand);
    EXPECT_EQ(frame.numbers()[kCommandCount], 0);
}

// The page lays texts out with its own fonts; the bounds hold any layout it can make: lines
// from the aligned edge, as many as wrapping can make, never wider than the box when wrapped.
TEST(CanvasFramesTest, TextBoundsHoldEveryLayoutThePageCanMake) {
    const backend::Viewport canvas(1080, 1920);
    engine::DrawText text;
    text.centre = {0, 0};  // 540, 960 from the top-left corner
    text.size = {400, 100};
    text.fontSize = 40;
    const backend::PixelBox margin{-20, -20, 20, 20};  // half the size around the lines
    struct Case {
        const char* what;
        const char* text;
        engine::TextAlign align;
        bool wrap;
        float left, right;  // where the lines may reach
        float lines;        // how many lines of 50 (1.25 x 40) at most
    };
    const Case cases[] = {
        {"short, centred", "ab", engine::TextAlign::Center, true, 540 - 54, 540 + 54, 1},
        {"short, left", "ab", engine::TextAlign::Left, true, 340, 340 + 108, 1},
        {"short, right", "ab", engine::TextAlign::Right, true, 740 - 108, 740, 1},
        {"two paragraphs", "ab\nabcd", engine::TextAlign::Center, true, 540 - 108, 540 + 108, 2},
        // 20 letters of at most 54: 1080 wide, so up to 2 x 1080 / 400 + 2 lines in 400.
        {"wrapped", "abcde abcde abcde ab", engine::TextAlign::Center, true, 340, 740, 7},
        {"not wrapped", "abcde abcde abcde ab", engine::TextAlign::Left, false, 340, 340 + 1080, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text.text = c.text;
        text.align = c.align;
        text.wrap = c.wrap;
        const backend::PixelBox box = backend::pageTextBounds(text, canvas);
        const float half = c.lines * 50 / 2;
        EXPECT_FLOAT_EQ(box.left, c.left + margin.left);
        EXPECT_FLOAT_EQ(box.right, c.right + margin.right);
        EXPECT_FLOAT_EQ(box.top, 960 - half + margin.top);
        EXPECT_FLOAT_EQ(box.bottom, 960 + half + margin.bottom);
    }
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
         true,
         0,
         {},
         {0, 0, 0, 0}},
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
        List first = scene();
        ASSERT_TRUE(frames.next(first, 0, false));
        EXPECT_TRUE(repaintOf(frames.frame()).everything) << "the first frame paints everything";
        List next = scene();
        int language = 0;
        bool everything = false;
        c.change(next, language, everything);
        EXPECT_EQ(frames.next(next, language, everything), c.sent);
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
    engine::DrawList list = scene();
    ASSERT_TRUE(frames.next(list, 0, false));
    int sent = 0;
    for (int step = 1; step <= 10; ++step) {
        engine::DrawList next = scene();
        std::get<engine::DrawImage>(next.commands[0]).centre.x += 0.1f * static_cast<float>(step);
        if (frames.next(next, 0, false)) ++sent;
    }
    // 0.1 a frame: seen at 0.3, 0.6 and 0.9, each over a quarter unit past the one shown.
    EXPECT_EQ(sent, 3);
}

}  // namespace
