/*
 * Writes DrawLists to PNG files in a temporary folder, reads them back with libpng and checks
 * size, colours and what is left on disk after success and failure. Decoding apart from the writer
 * means the file itself is tested, not just the pixels in memory. The last test skips files and
 * draws on a SoftwareCanvas with DISPLAY unset.
 */
#include "backend/render/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/render_test_support.h"
#include "support/temp_dir.h"

namespace backend {
namespace {

using engine::Color;
using namespace backend::testing;

class ScreenshotFile : public ::testing::Test {
protected:
    support::TempDir temp_{"lexifuse-shot-"};
    // Initialised from temp_, so it has to stay declared after it.
    const std::filesystem::path dir_ = temp_.path();
};

struct DecodedPng {
    png_uint_32 width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Pixels are stored row by row, four bytes each, with no padding; alpha is left out of the
    // result. On a 1080-wide image (5, 5) starts at byte (5 * 1080 + 5) * 4 = 21620. Coordinates
    // must be inside the image, as nothing checks them.
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

std::optional<DecodedPng> readPng(const std::filesystem::path& file) {
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    // Asks libpng to convert to 8-bit RGBA whatever the file stores. PNG_IMAGE_SIZE depends on
    // this format, so it must be set before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    DecodedPng decoded;
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

TEST_F(ScreenshotFile, IsA1080By1920PngOfTheCanvas) {
    engine::DrawList list;
    list.background = Color::hex(0x204060);
    list.commands.push_back(
        imageAt(spriteOf({roundedRect(Color::hex(0xF2B179))}), {-300, 600}, {200, 200}));
    list.commands.push_back(
        textAt("Unable to merge", {0, -600}, {900, 200}, 60, Color::hex(0xFFFFFF)));
    const auto file = dir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(writeScreenshot(list, engine::Language::English, file, &error)) << error;

    const auto decoded = readPng(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 1080u);
    EXPECT_EQ(decoded->height, 1920u);
    // The square's centre, (-300, 600) on the canvas, is pixel (240, 360).
    EXPECT_TRUE(near(decoded->at(540 - 300, 960 - 600), rgbOf(Color::hex(0xF2B179)), 0));
    EXPECT_TRUE(near(decoded->at(5, 5), rgbOf(list.background), 0));
    // The text shows up as white pixels somewhere in its band.
    int white = 0;
    // The text is centred on y = -600, which is row 1560, so this scans 40 rows to either side.
    // Only pure white counts, not the smoothed edges of the letters.
    for (int y = 960 + 560; y < 960 + 640; ++y) {
        for (int x = 100; x < 980; ++x)
            white += decoded->at(x, y) == Rgb{255, 255, 255};
    }
    EXPECT_GT(white, 200);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png.partial"));
}

TEST_F(ScreenshotFile, AFailedWriteSaysWhyAndLeavesNoFile) {
    const auto file = dir_ / "missing-folder" / "shot.png";
    std::string error;
    EXPECT_FALSE(writeScreenshot(engine::DrawList{}, engine::Language::English, file, &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    // The writer must report the missing folder rather than create it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing-folder"));
}

TEST_F(ScreenshotFile, ReplacesAnOlderFile) {
    const auto file = dir_ / "shot.png";
    std::string error;
    engine::DrawList first;
    first.background = Color::hex(0x000000);
    ASSERT_TRUE(writeScreenshot(first, engine::Language::English, file, &error)) << error;
    engine::DrawList second;
    second.background = Color::hex(0xFFFFFF);
    ASSERT_TRUE(writeScreenshot(second, engine::Language::English, file, &error)) << error;
    const auto decoded = readPng(file);
    ASSERT_TRUE(decoded);
    // Black and then white leaves no doubt which of the two images the file holds.
    EXPECT_EQ(decoded->at(540, 960), (Rgb{255, 255, 255}));
}

TEST(SoftwareCanvas, DrawsWithNoDisplay) {
    // The render tests run without DISPLAY or WAYLAND_DISPLAY in CI; this one makes sure.
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the variable is removed.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    std::string error;
    auto canvas = SoftwareCanvas::create(108, 192, engine::Language::English, &error);
    // Restored before the ASSERT, which would leave the test early and keep DISPLAY unset for
    // later tests.
    if (display) ::setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(canvas) << error;
    engine::DrawList list;
    list.background = Color::hex(0x336699);
    canvas->draw(list);
    const RgbaImage image = canvas->pixels();
    EXPECT_EQ(image.width, 108);
    EXPECT_EQ(image.height, 192);
    // 108 x 192 has the canvas's own proportions, so there are no bars and the background fills
    // the image, fully opaque.
    EXPECT_EQ(image.at(54, 96), (std::array<std::uint8_t, 4>{0x33, 0x66, 0x99, 255}));
}

}  // namespace
}  // namespace backend
