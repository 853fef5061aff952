// The look of a dealt board, read from pixels: the draw list of a running session rendered
// off-screen, sampled on each cell's tile. Each letter shows its own palette colour with its
// glyph, empty cells show the quiet tile, and a preview letter is a faint tint of it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "board_session_fixture.h"
#include "engine/render/draw_builder.h"
#include "scene/art.h"
#include "support/render_test_support.h"

namespace {

using backend::testing::distance;
using backend::testing::near;
using backend::testing::Rgb;
using backend::testing::rgbAtCanvas;
using backend::testing::rgbOf;
using namespace board_test;

// Letters A to G in cells 0 to 6 and previews in cells 12 and 18, the rest empty. New letters
// are A to C, so the stored previews are "A" and "C"; the look test then shows "D" and "G" there.
Stored sevenLettersAndTwoPreviews() {
    Stored stored{{"teached", 1},
                  {"version", 1},
                  {"isGameOver", 0},
                  {"score", 0},
                  {"bestScore", 0},
                  {"willCount", 2},
                  {"willLoadPosition1", 12},
                  {"NumNext1", 1},
                  {"willLoadPosition2", 18},
                  {"NumNext2", 3},
                  {"startTime", static_cast<std::int32_t>(kNow)},
                  {"swapStartTime", static_cast<std::int32_t>(kNow)}};
    for (int level = 1; level <= 7; ++level)
        stored[std::to_string(level - 1)] = level;
    return stored;
}

constexpr int kPreviewD = 12;
constexpr int kPreviewG = 18;

class BoardLook : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = startSession(sevenLettersAndTwoPreviews());
        board::showPreview(game(), kPreviewD, 4);
        board::showPreview(game(), kPreviewG, 7);
        session_->frames(30);  // one second: every pop and fade of the start has ended
        engine::DrawList list;
        engine::buildDrawList(session_->scene(), list);
        std::string error;
        image_ = backend::renderToImage(list, engine::Language::English, &error);
        ASSERT_TRUE(image_) << error;
    }

    engine::Vec2 centreOf(int cell) {
        engine::Element* element = session_->scene().find("Board/Cell" + std::to_string(cell));
        EXPECT_NE(element, nullptr) << cell;
        return element ? element->worldPosition().xy() : engine::Vec2{};
    }

    // The mean colour of a 5 x 5 patch on the tile's face near its top-left corner, clear of
    // the glyph.
    Rgb tileColourAt(int cell) {
        const engine::Vec2 centre = centreOf(cell);
        const float inset = 0.32f * scene::art::layout::kTile;
        std::array<int, 3> sum{};
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const Rgb pixel =
                    rgbAtCanvas(*image_, {centre.x - inset + dx, centre.y + inset + dy});
                for (int c = 0; c < 3; ++c)
                    sum[c] += pixel[c];
            }
        }
        return {sum[0] / 25, sum[1] / 25, sum[2] / 25};
    }

    // How many pixels in the middle of the tile are within `tolerance` of `colour`.
    int pixelsNear(int cell, Rgb colour, int tolerance) {
        const engine::Vec2 centre = centreOf(cell);
        int count = 0;
        for (int dy = -40; dy <= 40; ++dy) {
            for (int dx = -40; dx <= 40; ++dx) {
                const Rgb pixel = rgbAtCanvas(*image_, {centre.x + dx, centre.y + dy});
                if (distance(pixel, colour) <= tolerance) ++count;
            }
        }
        return count;
    }

    std::unique_ptr<app::GameSession> session_;
    std::optional<backend::RgbaImage> image_;
};

TEST_F(BoardLook, EachLetterShowsItsPaletteColourAndItsGlyph) {
    for (int level = 1; level <= 7; ++level) {
        const int cell = level - 1;
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_TRUE(near(tileColourAt(cell), rgbOf(scene::art::levelColour(level)), 6));
        // A bold capital covers far more than a few hundred pixels of the tile's middle.
        const Rgb ink = rgbOf(scene::art::glyphColour(level));
        EXPECT_GT(pixelsNear(cell, ink, 24), 400) << "the glyph is drawn in its ink";
        EXPECT_GT(pixelsNear(cell, rgbOf(scene::art::levelColour(level)), 24), 400)
            << "the tile shows around the glyph";
    }
}

TEST_F(BoardLook, EmptyCellsShowTheQuietTile) {
    const Rgb empty = rgbOf(scene::art::palette::kEmptyTile);
    for (int cell : {7, 11, 13, 17, 24}) {
        EXPECT_TRUE(near(tileColourAt(cell), empty, 6)) << "cell " << cell;
        EXPECT_EQ(pixelsNear(cell, rgbOf(scene::art::palette::kInk), 24), 0)
            << "no glyph on empty cell " << cell;
    }
}

TEST_F(BoardLook, APreviewIsAFaintTintOfTheEmptyTile) {
    const Rgb empty = rgbOf(scene::art::palette::kEmptyTile);
    for (auto [cell, level] : std::map<int, int>{{kPreviewD, 4}, {kPreviewG, 7}}) {
        SCOPED_TRACE("preview of level " + std::to_string(level));
        const Rgb preview = tileColourAt(cell);
        const Rgb real = tileColourAt(level - 1);
        EXPECT_LT(distance(preview, empty), distance(preview, real))
            << "closer to the empty tile than to the real letter";
        EXPECT_LT(distance(preview, empty), distance(real, empty) / 2) << "fainter than the letter";
        EXPECT_GT(distance(preview, empty), 12) << "still visible as a letter to come";
    }
}

}  // namespace
