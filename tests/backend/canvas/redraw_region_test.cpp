// Drawing only what changed: the comparison that tells a changed picture, the regions that a
// change covers, and the pixels a partial redraw leaves, compared with a full one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/canvas/redraw_region.h"
#include "backend/render/screenshot.h"

namespace backend {
namespace {

// Checks that redrawing only the changed parts of a picture gives the same result as drawing all
// of it. The helpers build a small list of four commands in canvas units. The redraw tests take
// one list as the picture on screen, edit another, and pass both to redrawBetween, which answers
// with nothing, some pixel regions or everything. The earlier tests look at that answer alone,
// with fixed text bounds or none. The last two draw on a pair of software canvases, one in full
// and one region by region through commandsTouching and drawRegion, and compare the pixels.
engine::SpritePtr tileSprite(float stroke = 0) {
    engine::SpritePart part;
    part.kind = engine::SpritePart::Kind::RoundedRect;
    part.cornerRadius = 0.2f;
    part.stroke = stroke;
    part.color = engine::Color::hex(0xC08040);
    return std::make_shared<const engine::Sprite>(engine::Sprite{"tile", {part}});
}

// Each call makes a new sprite, so two calls with the same text give sprites that count as
// different. A test that needs an unchanged letter has to keep the pointer.
engine::SpritePtr letterSprite(std::string text) {
    engine::SpritePart part;
    part.kind = engine::SpritePart::Kind::Glyph;
    part.text = std::move(text);
    part.size = {0.5f, 0.5f};
    part.color = engine::Color::hex(0x303030);
    return std::make_shared<const engine::Sprite>(engine::Sprite{"letter", {part}});
}

// The values fill DrawImage in the order of its fields. Centre and size are in canvas units, the
// rotation in degrees.
engine::DrawImage image(const engine::SpritePtr& sprite, engine::Vec2 centre, engine::Vec2 size,
                        float rotation = 0) {
    return engine::DrawImage{sprite, centre, size, rotation, engine::Color{}};
}

// The box and the font size do not depend on the content, so a longer string alters what is
// painted but not the command's own place or size.
engine::DrawText text(std::string content, engine::Vec2 centre) {
    engine::DrawText command;
    command.text = std::move(content);
    command.centre = centre;
    command.size = {400, 80};
    command.fontSize = 48;
    command.color = engine::Color::hex(0x202020);
    return command;
}

// A small scene: a tile, a turned tile, a letter and a text, far apart from each other. Its
// sprites are made once, as a scene's are (they count by identity).
engine::DrawList sampleList() {
    static const engine::SpritePtr tile = tileSprite();
    static const engine::SpritePtr ring = tileSprite(0.1f);
    static const engine::SpritePtr letter = letterSprite("A");
    // The tests reach these commands by index, 0 to 3, so their order matters. On the 540 by 960
    // viewport a point lands at (270 + x / 2, 480 - y / 2), which puts the centres at pixels (120,
    // 180), (420, 180), (120, 730) and (370, 780).
    engine::DrawList list;
    list.commands.emplace_back(image(tile, {-300, 600}, {200, 200}));
    list.commands.emplace_back(image(ring, {300, 600}, {160, 100}, 30));
    list.commands.emplace_back(image(letter, {-300, -500}, {200, 200}));
    list.commands.emplace_back(text("Score 12", {200, -600}));
    return list;
}

// Gives a reference into the list, so a test can edit the command in place. The index must hold an
// image: std::get throws std::bad_variant_access for a text.
engine::DrawImage& imageAt(engine::DrawList& list, std::size_t index) {
    return std::get<engine::DrawImage>(list.commands[index]);
}

const engine::DrawImage& imageAt(const engine::DrawList& list, std::size_t index) {
    return std::get<engine::DrawImage>(list.commands[index]);
}

engine::DrawText& textAt(engine::DrawList& list, std::size_t index) {
    return std::get<engine::DrawText>(list.commands[index]);
}

// Edges may coincide: a rect at 300, 800 of 100 by 30 holds the box from 300, 800 to 400, 830
// exactly.
bool inside(const PixelRect& outer, const PixelBox& box) {
    return outer.x <= box.left && outer.y <= box.top && outer.x + outer.w >= box.right &&
           outer.y + outer.h >= box.bottom;
}

// --- Regions -----------------------------------------------------------------------------------

const Viewport kHalfScale(540, 960);  // half a pixel per canvas unit

// The window presents a frame only when this finds a change: anything drawn differently
// must count, an equal list must not.
TEST(RedrawBetween, FindsAnythingThatIsDrawnDifferentlyAndOnlyThat) {
    const engine::DrawList base = sampleList();
    // A fixed box stands in for measured text, so these cases need no renderer. It is the same for
    // old and new text, so a text change has to be found from the command itself.
    const TextBounds bounds = [](const engine::DrawText&) { return PixelBox{300, 800, 400, 830}; };
    EXPECT_TRUE(redrawBetween(base, sampleList(), kHalfScale, bounds).nothing()) << "an equal list";

    struct Change {
        std::string name;
        // A plain function pointer is enough as long as the lambdas in the table capture nothing.
        void (*apply)(engine::DrawList&);
    };
    const std::vector<Change> changes = {
        {"a moved image", [](engine::DrawList& l) { imageAt(l, 0).centre.x += 1; }},
        {"a resized image", [](engine::DrawList& l) { imageAt(l, 0).size.y += 1; }},
        {"a turned image", [](engine::DrawList& l) { imageAt(l, 1).rotationDeg += 1; }},
        {"a faded image", [](engine::DrawList& l) { imageAt(l, 2).tint.a = 0.5f; }},
        {"another sprite (even if alike)",
         [](engine::DrawList& l) { imageAt(l, 2).sprite = letterSprite("A"); }},
        {"a changed text", [](engine::DrawList& l) { textAt(l, 3).text = "Score 13"; }},
        {"a recoloured text", [](engine::DrawList& l) { textAt(l, 3).color.r = 1; }},
        {"a bold text", [](engine::DrawList& l) { textAt(l, 3).bold = true; }},
        {"two swapped commands",
         [](engine::DrawList& l) { std::swap(l.commands[0], l.commands[1]); }},
        {"one command less", [](engine::DrawList& l) { l.commands.pop_back(); }},
        {"another background", [](engine::DrawList& l) { l.background.g = 0; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh list for each case keeps one change from hiding behind another.
        engine::DrawList changed = sampleList();
        change.apply(changed);
        EXPECT_FALSE(redrawBetween(base, changed, kHalfScale, bounds).nothing());
    }
}

TEST(RedrawBetween, NothingChangedOrTooLittleToSeeDrawsNothing) {
    const engine::DrawList before = sampleList();
    // No text bounds are given: an unchanged text must not need them, or this would come out as a
    // full redraw.
    EXPECT_TRUE(redrawBetween(before, sampleList(), kHalfScale).nothing());

    // Each nudge stays under its own threshold, and the three together must still count as
    // nothing. The alpha step of 0.001 is about a quarter of one step in an 8-bit channel.
    engine::DrawList nudged = sampleList();
    imageAt(nudged, 0).centre.x += 0.2f;  // a tenth of a pixel
    imageAt(nudged, 1).rotationDeg += 0.01f;
    imageAt(nudged, 2).tint.a -= 0.001f;
    EXPECT_TRUE(redrawBetween(before, nudged, kHalfScale).nothing());

    imageAt(nudged, 0).centre.x += 2.0f;  // now over a pixel in all
    EXPECT_FALSE(redrawBetween(before, nudged, kHalfScale).nothing());
}

// While something else is drawn every frame, a slow turn too small to see in one frame is kept
// as it is on screen, and drawn once it has turned far enough from that picture: the picture
// never falls behind by more than can be seen.
TEST(RedrawBetween, ChangesTooSmallToSeeAreMeasuredFromThePictureOnScreen) {
    engine::DrawList shown = sampleList();
    // The true angle is kept outside the lists, because redrawBetween may put an older one back
    // into the list it is given.
    float turned = imageAt(shown, 1).rotationDeg;
    const PixelBox ring = paintedBounds(imageAt(shown, 1), kHalfScale);
    int ringDrawn = 0;
    // One object serves all frames, so each call has to replace the regions of the frame before;
    // leftovers would make the ring count as drawn too often.
    Redraw redraw;
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        engine::DrawList next = sampleList();
        // The tile moves 5 pixels a frame, so there is always something to draw and the ring's
        // small turn is never the only change.
        imageAt(next, 0).centre.y = 600.0f - 10.0f * static_cast<float>(frame);
        turned += 0.04f;
        imageAt(next, 1).rotationDeg = turned;
        // This form also writes to next: a change too small to draw is replaced by the value still
        // on screen.
        redrawBetween(shown, next, kHalfScale, {}, redraw);
        ASSERT_FALSE(redraw.nothing());
        const bool drawn =
            std::any_of(redraw.regions.begin(), redraw.regions.end(), [&](const PixelRect& r) {
                // The regions are whole-pixel rects with a size, while intersects takes a box of
                // float edges, hence the conversion.
                return ring.intersects({static_cast<float>(r.x), static_cast<float>(r.y),
                                        static_cast<float>(r.x + r.w),
                                        static_cast<float>(r.y + r.h)});
            });
        ringDrawn += drawn ? 1 : 0;
        // Not drawn, the ring keeps its place on screen in the list that is now shown.
        if (!drawn) {
            EXPECT_EQ(imageAt(next, 1).rotationDeg, imageAt(shown, 1).rotationDeg);
        }
        // The lag grows to 0.04 and then 0.08 degrees; at 0.12 the ring is drawn and the lag is
        // back to zero.
        EXPECT_LT(turned - imageAt(next, 1).rotationDeg, 0.1f);
        // The list with the kept angle becomes the one on screen, so the next small turn adds to
        // the lag. Comparing with the true angle of the last frame would see 0.04 degrees each
        // time and never draw the ring.
        std::swap(shown, next);
    }
    EXPECT_EQ(ringDrawn, 4);  // every third frame, 0.12 degrees on
}

TEST(RedrawBetween, AMovedImageRedrawsWhereItWasAndWhereItIs) {
    const engine::DrawList before = sampleList();
    engine::DrawList after = sampleList();
    // In pixels the tile's centre goes from (120, 180) to (145, 200). Both places together span
    // about 70 to 195 across and 130 to 250 down, some 15,000 pixels against the limit of 51,840.
    imageAt(after, 0).centre = {-250, 560};
    const Redraw redraw = redrawBetween(before, after, kHalfScale);
    ASSERT_FALSE(redraw.everything);
    // Must be an assertion that stops the test, as the next line reads the first region.
    ASSERT_EQ(redraw.regions.size(), 1u);
    const PixelRect region = redraw.regions[0];
    EXPECT_TRUE(inside(region, paintedBounds(imageAt(before, 0), kHalfScale)));
    EXPECT_TRUE(inside(region, paintedBounds(imageAt(after, 0), kHalfScale)));
    // Not the whole screen: the other commands are far away.
    EXPECT_LT(region.w * region.h, 540 * 960 / 10);
    EXPECT_FALSE(paintedBounds(imageAt(after, 2), kHalfScale)
                     .intersects({static_cast<float>(region.x), static_cast<float>(region.y),
                                  static_cast<float>(region.x + region.w),
                                  static_cast<float>(region.y + region.h)}));
}

TEST(RedrawBetween, ChangesFarApartAreSeparateRegionsAndNearOnesJoin) {
    const engine::DrawList before = sampleList();
    engine::DrawList far = sampleList();
    imageAt(far, 0).centre.y += 10;  // top left
    imageAt(far, 2).centre.y += 10;  // bottom left
    EXPECT_EQ(redrawBetween(before, far, kHalfScale).regions.size(), 2u);

    engine::DrawList near = sampleList();
    imageAt(near, 0).centre.x += 10;
    // The ring goes from pixel column 420 to 220, beside the tile at about 125. The place it left
    // has to be redrawn as well, and it all still comes out as one region.
    imageAt(near, 1).centre.x -= 400;  // now next to the first
    EXPECT_EQ(redrawBetween(before, near, kHalfScale).regions.size(), 1u);

    // Many scattered changes become one region rather than many small draws.
    engine::DrawList many;
    for (int i = 0; i < 8; ++i)
        many.commands.emplace_back(
            image(tileSprite(), {-500.0f + 140 * i, 900 - 250.0f * i}, {40, 40}));
    // The copy shares the sprite pointers, so only the positions differ, by 2.5 pixels each.
    // Building the tiles again would make every sprite count as changed.
    engine::DrawList manyMoved = many;
    for (auto& command : manyMoved.commands)
        std::get<engine::DrawImage>(command).centre.x += 5;
    const Redraw scattered = redrawBetween(many, manyMoved, kHalfScale);
    EXPECT_FALSE(scattered.everything);
    EXPECT_EQ(scattered.regions.size(), 1u);
}

TEST(RedrawBetween, TextsNeedTheirDrawnBoundsAndOtherChangesRedrawEverything) {
    const engine::DrawList before = sampleList();
    engine::DrawList after = sampleList();
    textAt(after, 3).text = "Score 14";
    EXPECT_TRUE(redrawBetween(before, after, kHalfScale).everything) << "no text bounds";

    std::vector<std::string> asked;
    // Noting each text asked for shows that both the old and the new one are measured, once each
    // and in that order.
    const TextBounds bounds = [&asked](const engine::DrawText& drawn) {
        asked.push_back(drawn.text);
        return PixelBox{300, 800, 400, 830};
    };
    const Redraw redraw = redrawBetween(before, after, kHalfScale, bounds);
    ASSERT_FALSE(redraw.everything);
    ASSERT_EQ(redraw.regions.size(), 1u);
    // Old and new text report the same box, so the region is exactly that box: 400 - 300 wide and
    // 830 - 800 high.
    EXPECT_EQ(redraw.regions[0], (PixelRect{300, 800, 100, 30}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Score 12", "Score 14"}));

    // A text that went or changed places counts where it was (and is); without its bounds,
    // everything.
    engine::DrawList shorter = sampleList();
    shorter.commands.pop_back();
    const Redraw gone = redrawBetween(before, shorter, kHalfScale, bounds);
    ASSERT_FALSE(gone.everything);
    EXPECT_EQ(gone.regions, (std::vector<PixelRect>{{300, 800, 100, 30}}));
    EXPECT_TRUE(redrawBetween(before, shorter, kHalfScale).everything);
    engine::DrawList swapped = sampleList();
    // Neither command changes in itself, but the order decides which is painted on top, so the
    // letter's place must be redrawn too.
    std::swap(swapped.commands[2], swapped.commands[3]);
    const Redraw reordered = redrawBetween(before, swapped, kHalfScale, bounds);
    ASSERT_FALSE(reordered.everything);
    const PixelBox letter = paintedBounds(imageAt(before, 2), kHalfScale);
    EXPECT_TRUE(std::any_of(reordered.regions.begin(), reordered.regions.end(),
                            [&](const PixelRect& region) { return inside(region, letter); }));
    engine::DrawList darker = sampleList();
    // The background lies under the whole canvas, so no set of regions would do, even with the
    // text bounds known.
    darker.background.r = 0;
    EXPECT_TRUE(redrawBetween(before, darker, kHalfScale, bounds).everything);
}

TEST(PaintedBounds, FollowTheTurnAndTheLetters) {
    const engine::DrawImage upright = image(tileSprite(), {0, 0}, {400, 100});
    const engine::DrawImage turned = image(tileSprite(), {0, 0}, {400, 100}, 90);
    const PixelBox a = paintedBounds(upright, kHalfScale);
    const PixelBox b = paintedBounds(turned, kHalfScale);
    // A quarter turn swaps width and height; the half pixel allows for rounding in the rotation.
    EXPECT_NEAR(a.right - a.left, b.bottom - b.top, 0.5f);
    EXPECT_NEAR(a.bottom - a.top, b.right - b.left, 0.5f);
    EXPECT_GE(a.right - a.left, 200) << "400 units at half a pixel each";

    // A word in a glyph part is wider than its one-letter box.
    const PixelBox one = paintedBounds(image(letterSprite("A"), {0, 0}, {100, 100}), kHalfScale);
    // The bounds must grow with the number of letters, without a renderer to measure them. If one
    // letter came out 50 pixels wide, the word would have to be wider than 110.
    const PixelBox word =
        paintedBounds(image(letterSprite("WWWW"), {0, 0}, {100, 100}), kHalfScale);
    EXPECT_GT(word.right - word.left, 3 * (one.right - one.left) - 40);
}

// --- Pixels ------------------------------------------------------------------------------------

TEST(PartialRedraw, LeavesTheSamePixelsAsAFullRedraw) {
    std::string error;
    auto full = SoftwareCanvas::create(540, 960, engine::Language::English, &error);
    auto partial = SoftwareCanvas::create(540, 960, engine::Language::English, &error);
    ASSERT_TRUE(full && partial) << error;

    const engine::DrawList before = sampleList();
    engine::DrawList after = sampleList();
    imageAt(after, 0).centre = {-260, 640};  // moved
    imageAt(after, 1).rotationDeg = 50;      // turned
    imageAt(after, 2).sprite = letterSprite("B");
    textAt(after, 3).text = "Score 1234";  // longer

    full->draw(after);
    const RgbaImage expected = full->pixels();

    // The old picture must be there first: the regions repaint only their own pixels, and the rest
    // of the comparison rests on what this leaves.
    partial->draw(before);
    CanvasRenderer& renderer = partial->renderer();
    // The lambda holds the renderer by reference, so it may be used only while the partial canvas
    // lives.
    const TextBounds bounds = [&renderer](const engine::DrawText& drawn) {
        return pixelBox(renderer.textBounds(drawn));
    };
    const Viewport viewport = renderer.viewport();
    const Redraw redraw = redrawBetween(before, after, viewport, bounds);
    ASSERT_FALSE(redraw.everything);
    // The two tiles near the top and the letter and text near the bottom are some 500 pixels
    // apart, so they must not end up in a single region.
    ASSERT_GE(redraw.regions.size(), 2u);
    engine::DrawList part;
    int covered = 0;
    for (const PixelRect& region : redraw.regions) {
        // The same list is refilled for each region. It is picked from the new commands, since the
        // old ones must vanish from the region.
        commandsTouching(after, region, viewport, part, bounds);
        EXPECT_LT(part.commands.size(), after.commands.size()) << "only what touches it";
        partial->drawRegion(part, region);
        // Where regions overlap, the shared pixels count twice, so the sum can only overstate the
        // area.
        covered += region.w * region.h;
    }
    EXPECT_LT(covered, 540 * 960 / 4);
    const RgbaImage actual = partial->pixels();

    // The loop below indexes both buffers with one counter, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        // Counting gives one failure with a total instead of one for each of up to two million
        // bytes.
        if (actual.pixels[i] != expected.pixels[i]) ++differing;
    }
    EXPECT_EQ(differing, 0) << "bytes that differ from the full redraw";
}

// Commands that come and go (a flying letter, a popup) change the list's length: the redraw
// covers them and the pixels still come out as a full redraw's.
TEST(PartialRedraw, CommandsThatComeAndGoLeaveTheSamePixelsAsAFullRedraw) {
    // Static, so the lambdas in the table can use it without a capture.
    static const engine::SpritePtr flyer = letterSprite("C");
    struct Case {
        const char* name;
        std::function<void(engine::DrawList&)> change;
    };
    const Case cases[] = {
        {"one added in the middle",
         [](engine::DrawList& list) {
             // The letter and the text move from indexes 2 and 3 to 3 and 4 without changing.
             // Pairing commands by index alone would take them for changed.
             list.commands.insert(list.commands.begin() + 2, image(flyer, {0, 0}, {200, 200}));
         }},
        {"two added at the end, one tile moved",
         [](engine::DrawList& list) {
             // The move comes before the additions, but those go at the end and leave index 0
             // alone.
             imageAt(list, 0).centre = {-280, 620};
             list.commands.emplace_back(image(flyer, {100, 100}, {200, 200}));
             list.commands.emplace_back(image(tileSprite(), {-100, -100}, {120, 120}));
         }},
        {"the first one gone",
         [](engine::DrawList& list) { list.commands.erase(list.commands.begin()); }},
        {"a text gone and an image in its place",
         [](engine::DrawList& list) {
             // The length stays at four while the command changes its kind, so both the old text's
             // place and the image's have to be redrawn.
             list.commands.back() = image(flyer, {200, -600}, {200, 200});
         }},
        {"a text added before the others",
         [](engine::DrawList& list) {
             // Every later command shifts by one index, though none of them changes.
             list.commands.insert(list.commands.begin(), text("+100", {0, 300}));
         }},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New canvases for each case, so no pixels of the case before can hide or cause a
        // difference.
        auto full = SoftwareCanvas::create(540, 960, engine::Language::English, &error);
        auto partial = SoftwareCanvas::create(540, 960, engine::Language::English, &error);
        ASSERT_TRUE(full && partial) << error;
        const engine::DrawList before = sampleList();
        engine::DrawList after = sampleList();
        c.change(after);
        full->draw(after);
        const RgbaImage expected = full->pixels();

        partial->draw(before);
        CanvasRenderer& renderer = partial->renderer();
        const TextBounds bounds = [&renderer](const engine::DrawText& drawn) {
            return pixelBox(renderer.textBounds(drawn));
        };
        const Redraw redraw = redrawBetween(before, after, renderer.viewport(), bounds);
        ASSERT_FALSE(redraw.everything);
        int covered = 0;
        engine::DrawList part;
        for (const PixelRect& region : redraw.regions) {
            commandsTouching(after, region, renderer.viewport(), part, bounds);
            partial->drawRegion(part, region);
            covered += region.w * region.h;
        }
        EXPECT_LT(covered, 540 * 960 / 2) << "only around what came, went or moved";
        EXPECT_TRUE(partial->pixels().pixels == expected.pixels) << "differs from the full redraw";
    }
}

}  // namespace
}  // namespace backend
