// Texts and letter glyphs as they come out on the canvas, with the game's own fonts.
#include <gtest/gtest.h>

#include <string>

#include "backend/render/renderer.h"
#include "support/render_test_support.h"

namespace backend {
namespace {

using engine::Color;
using engine::DrawList;
using engine::SpritePart;
using engine::TextAlign;
using namespace backend::testing;

// The paper colour that ink is measured against. It must equal the background set in whiteList(),
// or the whole canvas would count as ink.
const Rgb kWhite{255, 255, 255};

DrawList whiteList() {
    DrawList list;
    list.background = Color::hex(0xFFFFFF);
    return list;
}

// Draws one command alone and returns the box around its ink in pixels. At the default size one
// canvas unit is one pixel, so tests can compare pixels with units directly. The command is
// copied, so a caller may change its text and measure it again.
InkBox inkOf(const engine::DrawCommand& command, int width = 1080, int height = 1920,
             engine::Language language = engine::Language::English) {
    DrawList list = whiteList();
    list.commands.push_back(command);
    return inkBox(render(list, language, width, height), kWhite);
}

TEST(TextRendering, AlignsEachWayInsideItsBox) {
    // Box from x = -400 to 400 (pixels 140 to 940), centred at y = 200 (pixel 760).
    struct Case {
        TextAlign align;
        int expectedLeft, expectedRight;  // -1: not checked
    };
    // Canvas units have their origin in the middle and y upwards, while pixels start at the top
    // left: x = -400 becomes 540 - 400 = 140, and y = 200 becomes 960 - 200 = 760.
    for (const Case& c : {Case{TextAlign::Left, 140, -1}, Case{TextAlign::Center, -1, -1},
                          Case{TextAlign::Right, -1, 940}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        engine::DrawText text = textAt("MERGE", {0, 200}, {800, 300}, 60, Color::hex(0));
        text.align = c.align;
        const InkBox box = inkOf(text);
        ASSERT_FALSE(box.empty());
        if (c.expectedLeft >= 0) {
            // The tolerance leaves room for the blank margin a font puts beside a letter, so the
            // ink need not touch the box's edge.
            EXPECT_NEAR(box.left, c.expectedLeft, 8);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(box.right, c.expectedRight, 8);
        }
        if (c.align == TextAlign::Center) {
            // Centred text has no known edges, as they depend on the font's widths, so its middle
            // is checked instead.
            EXPECT_NEAR(box.centreX(), 540, 4);
        }
        EXPECT_NEAR(box.centreY(), 760, 6);       // vertically centred in the box
        EXPECT_NEAR(box.height(), 0.73 * 60, 4);  // capital height
    }
}

TEST(TextRendering, WrapsLongTextAtTheBoxWidthOnlyWhenAsked) {
    const std::string sentence = "Letters can move transversely or vertically, so they merge.";
    engine::DrawText text = textAt(sentence, {0, 0}, {500, 600}, 40, Color::hex(0));
    const InkBox wrapped = inkOf(text);
    text.wrap = false;
    const InkBox single = inkOf(text);
    ASSERT_FALSE(wrapped.empty());
    ASSERT_FALSE(single.empty());
    EXPECT_LE(wrapped.width(), 500);
    // Lines are 1.25 * 40 = 50 pixels apart. Two lines of ink span one such step plus a line's own
    // height, which stays under 100.
    EXPECT_GT(wrapped.height(), 2 * 1.25 * 40);  // at least three lines
    // Unwrapped text runs on past its 500-unit box; it is neither cut nor shrunk to fit.
    EXPECT_GT(single.width(), 800);
    EXPECT_LT(single.height(), 1.25 * 40);
}

TEST(TextRendering, CjkTextWrapsBetweenCharacters) {
    // Ten characters of 40 units in a box 170 wide: four to a line, three lines.
    engine::DrawText text = textAt("目前的情况已无法再合", {0, 0}, {170, 400}, 40, Color::hex(0));
    const InkBox box = inkOf(text, 1080, 1920, engine::Language::SimplifiedChinese);
    ASSERT_FALSE(box.empty());
    EXPECT_LE(box.width(), 170);
    // Two steps of 50 from the first line to the third, plus about 40 for a character's own
    // height, make 140.
    EXPECT_NEAR(box.height(), 2 * 1.25 * 40 + 40, 10);
}

TEST(TextRendering, LineBreaksStackLinesAroundTheMiddle) {
    const InkBox one = inkOf(textAt("HIJ", {0, 0}, {800, 800}, 50, Color::hex(0)));
    const InkBox three = inkOf(textAt("HIJ\nHIJ\nHIJ", {0, 0}, {800, 800}, 50, Color::hex(0)));
    // Both texts have the same letters at top and bottom, so the letters' own height cancels out
    // and two line steps remain: 2 * 62.5 = 125 pixels.
    EXPECT_NEAR(three.height() - one.height(), 2 * 1.25 * 50, 4);
    EXPECT_NEAR(three.centreY(), one.centreY(), 3);
    EXPECT_EQ(one.width(), three.width());
}

TEST(TextRendering, MarkupSetsColourAndSizePerRun) {
    const RgbaImage image = [] {
        DrawList list = whiteList();
        list.commands.emplace_back(textAt("AAA<color=#FF0000FF><size=120>BBB</size></color>AAA",
                                          {0, 0}, {1000, 400}, 40, Color::hex(0x000000)));
        return render(list);
    }();
    int red = 0, black = 0;
    // Starts inside out, so the first red pixel sets both top and bottom. Left and right are not
    // updated below, so just the height of this box has a meaning.
    InkBox redBox{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = rgbAt(image, x, y);
            // The thresholds skip the blended pixels at the letters' edges, which are neither
            // clearly red nor clearly black.
            if (p[0] > 200 && p[1] < 40 && p[2] < 40) {
                ++red;
                redBox.top = std::min(redBox.top, y);
                redBox.bottom = std::max(redBox.bottom, y);
            }
            black += p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_GT(black, 200);
    // Capitals at 120 are about 88 pixels tall; had the run kept the text's size of 40, they would
    // be about 29.
    EXPECT_NEAR(redBox.height(), 0.73 * 120, 6);  // capitals at the run's own size
}

// The strongest ink of an image: the pixel farthest from white.
Rgb strongestInk(const RgbaImage& image) {
    // Starting from white means that an image without ink returns white. Edge pixels are mixed
    // with the paper, so the farthest colour comes from inside a stroke.
    Rgb strongest = kWhite;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = rgbAt(image, x, y);
            if (distance(p, kWhite) > distance(strongest, kWhite)) strongest = p;
        }
    }
    return strongest;
}

TEST(TextRendering, TextAlphaFadesTheWholeText) {
    // Bold capitals at a large size have strokes many pixels wide: full ink inside them.
    engine::DrawText text =
        textAt("<color=#FF0000FF>HHHH</color>", {0, 0}, {800, 300}, 160, Color::hex(0, 1.0f));
    text.bold = true;
    DrawList list = whiteList();
    list.commands.push_back(text);
    const Rgb solid = strongestInk(render(list));
    // Replaces the text in place, so the second picture holds the faded text alone and not on top
    // of the solid one.
    list.commands[0] = [&] {
        engine::DrawText faded = text;
        faded.color.a = 0.25f;
        return faded;
    }();
    const Rgb faded = strongestInk(render(list));
    EXPECT_TRUE(near(solid, {255, 0, 0}, 6));
    // The markup gives the run full alpha, so the fade has to come from the text's own. A quarter
    // of red over white keeps red at 255 and leaves 255 * 0.75 = 191 in green and blue.
    EXPECT_TRUE(near(faded, {255, 191, 191}, 8));
}

TEST(TextRendering, FontSizeFollowsTheOutputScaleAndTheElementScale) {
    engine::DrawText text = textAt("HH", {0, 0}, {800, 300}, 100, Color::hex(0));
    const InkBox full = inkOf(text);
    const InkBox half = inkOf(text, 540, 960);
    text.scale = 1.5f;
    const InkBox grown = inkOf(text);
    // Half the output size halves the letters, and the element's scale multiplies them: capitals
    // of about 73 pixels become about 37 and 110.
    EXPECT_NEAR(half.height(), full.height() / 2.0, 2);
    EXPECT_NEAR(grown.height(), full.height() * 1.5, 3);
}

TEST(GlyphRendering, ALetterIsCentredOnItsPartAtCapitalHeight) {
    SpritePart letter;
    letter.kind = SpritePart::Kind::Glyph;
    letter.text = "E";
    letter.centre = {0.1f, -0.1f};
    letter.size = {0.6f, 0.5f};
    letter.color = Color::hex(0x000000);
    for (float rotation : {0.0f, 90.0f}) {
        SCOPED_TRACE(rotation);
        const InkBox box =
            inkOf(imageAt(spriteOf({letter}), {100, 100}, {200, 200}, Color{}, rotation));
        ASSERT_FALSE(box.empty());
        // Part centre: 20 units right of and 20 below the image centre (turned with it).
        const float expectedX = rotation == 0 ? 540 + 100 + 20 : 540 + 100 + 20;
        // The part's offset is (0.1, -0.1) * 200 = (20, -20) with y upwards. A quarter turn
        // anticlockwise makes it (20, 20), so x stays at 660 while y moves from 880 to 840.
        const float expectedY = rotation == 0 ? 960 - 100 + 20 : 960 - 100 - 20;
        EXPECT_NEAR(box.centreX(), expectedX, 3);
        EXPECT_NEAR(box.centreY(), expectedY, 3);
        // Turned by 90 degrees the letter lies on its side, so its capital height shows as the
        // width of the ink.
        const int capital = rotation == 0 ? box.height() : box.width();
        EXPECT_NEAR(capital, 100, 3);  // 0.5 of the 200-unit image
    }
}

TEST(GlyphRendering, TakesThePartColourTimesTheTint) {
    SpritePart letter;
    letter.kind = SpritePart::Kind::Glyph;
    // A full block has ink at its middle, where the colour is read; a letter might have a gap
    // there.
    letter.text = "█";
    letter.size = {1, 1};
    letter.color = Color::hex(0x00FF00);
    DrawList list = whiteList();
    list.commands.push_back(imageAt(spriteOf({letter}), {0, 0}, {200, 200}, Color{1, 1, 1, 0.5f}));
    // Green at half alpha over white: red and blue fall to 255 * 0.5, about 128, and green stays
    // at 255.
    EXPECT_TRUE(near(rgbAtCanvas(render(list), {0, 0}), {128, 255, 128}, 6));
}

TEST(TextCache, ABoardAtRestMakesNoNewTextures) {
    std::string error;
    auto canvas = SoftwareCanvas::create(1080, 1920, engine::Language::English, &error);
    ASSERT_TRUE(canvas) << error;
    SpritePart letter;
    letter.kind = SpritePart::Kind::Glyph;
    letter.text = "A";
    letter.size = {0.5f, 0.5f};
    DrawList list;
    for (int i = 0; i < 5; ++i) {
        list.commands.push_back(imageAt(spriteOf({roundedRect(Color::hex(0x886644)), letter}),
                                        {i * 200.0f - 400, 0}, {180, 180}));
    }
    list.commands.push_back(textAt("Score 100", {0, 500}, {800, 100}, 50, Color::hex(0)));
    canvas->draw(list);
    const std::size_t first = canvas->renderer().texturesMade();
    // The five letters share their text, size and colour, so one texture serves them wherever they
    // stand. The rounded tiles add none to the count.
    EXPECT_EQ(first, 2u);  // one letter texture for all tiles, one text
    const RgbaImage before = canvas->pixels();
    canvas->draw(list);
    canvas->draw(list);
    EXPECT_EQ(canvas->renderer().texturesMade(), first);
    EXPECT_EQ(canvas->pixels().pixels, before.pixels);

    // The text was added last, so back() holds a DrawText; std::get would throw for another kind
    // of command.
    std::get<engine::DrawText>(list.commands.back()).text = "Score 200";
    canvas->draw(list);
    // The new score needs a texture of its own, while the letter's is still reused.
    EXPECT_EQ(canvas->renderer().texturesMade(), first + 1);
}

TEST(TextCache, TheLanguageChoosesTheFace) {
    std::string error;
    auto canvas = SoftwareCanvas::create(540, 960, engine::Language::SimplifiedChinese, &error);
    ASSERT_TRUE(canvas) << error;
    DrawList list = whiteList();
    list.commands.push_back(textAt("画", {0, 0}, {800, 800}, 400, Color::hex(0)));
    canvas->draw(list);
    const RgbaImage simplified = canvas->pixels();
    // The same canvas draws the same text again, so a texture cached for the first language must
    // not be reused. This character has different shapes in Chinese and Japanese fonts, which
    // makes the switch visible.
    canvas->renderer().setLanguage(engine::Language::Japanese);
    canvas->draw(list);
    EXPECT_NE(canvas->pixels().pixels, simplified.pixels);
    canvas->renderer().setLanguage(engine::Language::SimplifiedChinese);
    canvas->draw(list);
    // Going back must restore the first picture exactly, so nothing of the Japanese face may
    // linger.
    EXPECT_EQ(canvas->pixels().pixels, simplified.pixels);
}

}  // namespace
}  // namespace backend
