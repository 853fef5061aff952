// The browser's canvas frame: what the page reads for each command, and that a frame compares
// equal to another exactly when it would draw the same picture.
#include "backend/web/canvas_frame.h"

#include <gtest/gtest.h>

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
    ASSERT_GE(n.size(), 6u);
    EXPECT_EQ(n[4], 3);  // the language code
    EXPECT_EQ(n[5], 1);  // one command
    const std::vector<float> image = {code(frame::Command::Image), 10, 20, 30, 40, 15, 2};
    EXPECT_EQ(std::vector<float>(n.begin() + 6, n.begin() + 13), image);
    // The glyph: kind, geometry, the colour times the tint, then its text and weight.
    std::size_t at = 13;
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
    std::size_t at = 6;
    EXPECT_EQ(n[at], code(frame::Command::Text));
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
        EXPECT_EQ(encoded.numbers()[13], code(part));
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
        EXPECT_EQ(encoded.numbers()[6 + 5], code(expected));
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
    EXPECT_EQ(frame.numbers().size(), 6u);
    EXPECT_EQ(frame.numbers()[5], 0);
}

TEST(CanvasFrameTest, FramesAreTheSameExactlyWhenTheyDrawTheSame) {
    engine::DrawText text;
    text.text = "score 10";
    engine::DrawList list;
    list.commands.emplace_back(engine::DrawImage{sprite({cells()}), {0, 0}, {100, 100}, 0, {}});
    list.commands.emplace_back(text);
    CanvasFrame shown;
    shown.encode(list, 0);
    CanvasFrame again;
    again.encode(list, 0);
    EXPECT_TRUE(again.sameAs(shown));

    struct Change {
        const char* what;
        void (*apply)(engine::DrawList&, int&);
    };
    const Change changes[] = {
        {"text", [](engine::DrawList& l, int&) { std::get<1>(l.commands[1]).text = "score 11"; }},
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
        next.encode(changed, language);
        EXPECT_FALSE(next.sameAs(shown));
    }
}

}  // namespace
