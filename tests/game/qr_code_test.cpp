// The QR code of the download address: the matrix made at run time, its sprite, and that a
// reader decodes both a plain rendering of the matrix and the code as the game draws it.
#include "scene/qr_code.h"
#include "scene/qr_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <qrencode.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/render/screenshot.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/graphics.h"
#include "share_fixture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// ---- Helpers: a PNG of the cells and the reader ----

struct FileClose {
    // unique_ptr calls its deleter for a non-null pointer only, so a failed fopen never reaches
    // fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes the cells as an 8-bit grey PNG, `pixels` per cell, dark cells black.
bool writeCellsPng(const std::vector<std::uint8_t>& cells, int side, int pixels,
                   const fs::path& path) {
    // The handle owns the file, so the returns below need no fclose of their own; libpng's init_io
    // only borrows the pointer.
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures: info is also null when png could not be made, and
    // png_destroy_write_struct accepts a pointer to a null struct.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Without error callbacks libpng reports a failure by jumping back to this point. setjmp gives
    // 0 on the first pass and non-zero after such a jump, which turns an error in any of the calls
    // below into a false result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = side * pixels;
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, width, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division maps a pixel to its cell: with a side of 29 and 8 pixels per cell,
            // pixel (17, 9) lies in column 2, row 1, so it reads cells[1 * 29 + 2] = cells[31].
            const bool dark = cells[static_cast<std::size_t>((y / pixels) * side + x / pixels)];
            row[static_cast<std::size_t>(x)] = dark ? 0 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// What zbarimg reads in `png` (its raw output), run without a shell.
std::string decode(const fs::path& zbarimg, const fs::path& png) {
    const support::Finished read = support::runProgram(
        zbarimg, {"--raw", "-q", "--nodbus", png.string()}, std::nullopt, png.parent_path());
    // A text that no test expects, so a reader that could not be started shows up in the failed
    // comparison instead of passing for an empty reading.
    if (!read.started) return "<spawn failed>";
    std::string decoded = read.out;
    // zbarimg ends each symbol with a newline, which is not part of the text. Only one is removed,
    // and the empty check keeps back() off an empty string.
    if (!decoded.empty() && decoded.back() == '\n') decoded.pop_back();
    return decoded;
}

// The seven-by-seven finder pattern whose top-left module is at (x, y).
bool finderAt(const scene::QrMatrix& m, int x, int y) {
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // The larger of the two distances from the centre numbers the square rings 0 to 3. Row
            // 1, column 3 gives max(2, 0) = 2, the light ring; row 2, column 3 gives 1, inside the
            // dark centre.
            const int ring = std::max(std::abs(row - 3), std::abs(column - 3));
            const bool dark = ring != 2;  // dark outer ring, light ring, dark 3x3 centre
            if (m.dark(x + column, y + row) != dark) return false;
        }
    }
    return true;
}

// 381 bytes in all, above the 180 that version 9 holds at level M, so this text needs the 16-bit
// length field.
const std::string kLongAddress =
    "https://lexifuse.example.org/download?utm_source=share&utm_medium=qr&lang=ja&ref=" +
    std::string(300, 'x');
// Must stay below kLongAddress: globals of one file are initialised in the order they are defined,
// and the last entry copies it. The upper-case text starts with characters that the denser
// alphanumeric mode could hold, so it would show an encoder that leaves byte mode; the third has
// multi-byte UTF-8.
const std::vector<std::string> kTexts = {
    "https://lexifuse.example.org/download",
    "HTTPS://LEXIFUSE.EXAMPLE.ORG/DL?A=1&B=2",
    "扫码下载 Lexifuse — QRコード",
    kLongAddress,
};

// ---- The matrix ----

TEST(QrCodeTest, MatrixIsLibqrencodesByteModeSymbolAtLevelM) {
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        const auto matrix = scene::encodeQr(text);
        ASSERT_TRUE(matrix);
        // The whole text as one 8-bit segment, at level M, in the smallest version.
        QRinput* input = QRinput_new2(0, QR_ECLEVEL_M);
        ASSERT_NE(input, nullptr);
        ASSERT_EQ(QRinput_append(input, QR_MODE_8, static_cast<int>(text.size()),
                                 reinterpret_cast<const unsigned char*>(text.data())),
                  0);
        QRcode* reference = QRcode_encodeInput(input);
        QRinput_free(input);
        ASSERT_NE(reference, nullptr);
        ASSERT_EQ(matrix->width, reference->width);
        EXPECT_EQ((matrix->width - 17) % 4, 0);
        int differences = 0;
        for (int i = 0; i < reference->width * reference->width; ++i) {
            differences += matrix->modules[static_cast<std::size_t>(i)] != (reference->data[i] & 1);
        }
        QRcode_free(reference);
        EXPECT_EQ(differences, 0);
        // Finder patterns in the top-left, top-right and bottom-left corners only.
        const int far = matrix->width - 7;
        EXPECT_TRUE(finderAt(*matrix, 0, 0));
        EXPECT_TRUE(finderAt(*matrix, far, 0));
        EXPECT_TRUE(finderAt(*matrix, 0, far));
        EXPECT_FALSE(finderAt(*matrix, far, far));
    }
}

TEST(QrCodeTest, TextsThatMakeNoCodeAreRefused) {
    // The explicit length of 20 keeps the NUL and the letter after it; built from the literal
    // alone, the string would end after 18 characters and be a valid address.
    const std::string withNul("https://a.example/\0b", 20);
    const std::string tooLong(3000, 'a');  // more than a version 40 symbol holds at level M
    for (const std::string& text : {std::string(), withNul, tooLong}) {
        // The sizes 0, 20 and 3000 tell the cases apart without printing a NUL or a very long
        // text.
        SCOPED_TRACE(text.size());
        EXPECT_FALSE(scene::encodeQr(text));
    }
}

TEST(QrCodeTest, SpriteDrawsTheSymbolInsideALightQuietZone) {
    const auto matrix = scene::encodeQr("https://lexifuse.example.org/download");
    ASSERT_TRUE(matrix);
    const engine::SpritePtr sprite = scene::qrSprite(*matrix);
    ASSERT_EQ(sprite->parts.size(), 2u);
    EXPECT_EQ(sprite->parts[0].kind, engine::SpritePart::Kind::RoundedRect);
    EXPECT_EQ(sprite->parts[0].color, (engine::Color{1, 1, 1, 1}));
    const engine::SpritePart& cells = sprite->parts[1];
    ASSERT_EQ(cells.kind, engine::SpritePart::Kind::Cells);
    // The quiet zone lies on both sides, so it counts twice in the width and the height.
    const int side = matrix->width + 2 * scene::kQuietZoneModules;
    ASSERT_EQ(cells.cellsWide, side);
    ASSERT_EQ(cells.cellsHigh, side);
    ASSERT_EQ(cells.cells.size(), static_cast<std::size_t>(side * side));
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int x = column - scene::kQuietZoneModules, y = row - scene::kQuietZoneModules;
            const bool inside = x >= 0 && y >= 0 && x < matrix->width && y < matrix->width;
            // The test for inside comes first, so the matrix is never asked about a module beyond
            // its edge; cells of the quiet zone must be light.
            const bool expected = inside && matrix->dark(x, y);
            ASSERT_EQ(cells.cells[static_cast<std::size_t>(row * side + column)] != 0, expected)
                << row << "," << column;
        }
    }
}

// ---- The program's own encoder (the browser build's) ----

// Texts of every length class: versions 1 and 2, the 9/10 switch to a 16-bit length, a version
// with version-information blocks, and one past version 20.
std::vector<std::string> ownEncoderTexts() {
    std::vector<std::string> texts = kTexts;
    // 14|15 and 180|181 straddle limits. Version 1 has 16 data bytes at level M, 128 bits; less 4
    // for the mode and 8 for the length, 116 remain, room for 14 bytes. 26 bytes fill version 2.
    for (std::size_t length : {1u, 14u, 15u, 26u, 180u, 181u, 600u})
        texts.push_back(std::string(length, 'q'));
    return texts;
}

// Many texts for the choice of the mask: every length up to 120 and some up to version 40,
// each cut from page addresses, digits, capitals, UTF-8 and arbitrary bytes, so that every
// mask wins somewhere and close scores between masks come up.
std::vector<std::string> maskChoiceTexts() {
    const std::vector<std::string> sources = {
        "http://127.0.0.1:41235/",
        "https://lexifuse.example.org/download?utm_source=share&lang=zh-Hant#",
        "0123456789876543210",
        "HTTPS://LEXIFUSE.EXAMPLE.ORG/DL?A=1&B=2",
        "扫码下载此游戏 掃碼下載此遊戲 QRコードを読み取る。",
    };
    std::vector<std::string> texts;
    unsigned seed = 12345;
    auto nextByte = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<char>((seed >> 16) % 255 + 1);  // never a NUL
    };
    auto cut = [&](std::size_t source, std::size_t length) {
        std::string text;
        if (source == sources.size()) {
            for (std::size_t i = 0; i < length; ++i)
                text.push_back(nextByte());
            return text;
        }
        while (text.size() < length)
            text += sources[source];
        return text.substr(0, length);
    };
    for (std::size_t length = 1; length <= 120; ++length)
        texts.push_back(cut(length % (sources.size() + 1), length));
    for (std::size_t length : {151u, 213u, 331u, 512u, 777u, 1024u, 1500u, 2331u}) {
        for (std::size_t source = 0; source <= sources.size(); ++source)
            texts.push_back(cut(source, length));
    }
    return texts;
}

// The page draws the own encoder's symbol and the desktop libqrencode's: the two are the same
// to the module, the mask included.
TEST(QrCodeTest, OwnEncoderMakesLibqrencodesSymbol) {
    std::vector<int> masksChosen(8, 0);
    for (const std::string& text : maskChoiceTexts()) {
        SCOPED_TRACE(testing::Message() << text.size() << " bytes: " << text.substr(0, 40));
        const auto own = scene::encodeQrBytesLevelM(text);
        const auto reference = scene::encodeQr(text);
        ASSERT_TRUE(own);
        ASSERT_TRUE(reference);
        ASSERT_EQ(own->width, reference->width);
        EXPECT_EQ(own->modules, reference->modules);
        // The mask's number, read from the format bits beside the top left finder (level M).
        int mask = 0;
        for (int column : {2, 3, 4})
            mask = mask * 2 + (own->dark(column, 8) ? 1 : 0);
        ++masksChosen[static_cast<std::size_t>(mask ^ 0b101)];
    }
    for (int mask = 0; mask < 8; ++mask)
        EXPECT_GT(masksChosen[static_cast<std::size_t>(mask)], 0) << "mask " << mask;
}

TEST(QrCodeTest, OwnEncoderDrawsTheFunctionPatterns) {
    for (const std::string& text : ownEncoderTexts()) {
        SCOPED_TRACE(text.size());
        const auto own = scene::encodeQrBytesLevelM(text);
        ASSERT_TRUE(own);
        const int far = own->width - 7;
        EXPECT_TRUE(finderAt(*own, 0, 0));
        EXPECT_TRUE(finderAt(*own, far, 0));
        EXPECT_TRUE(finderAt(*own, 0, far));
        // Timing lines alternate between the finders; the dark module sits beside the lower one.
        for (int i = 8; i < own->width - 8; ++i) {
            EXPECT_EQ(own->dark(i, 6), i % 2 == 0);
            EXPECT_EQ(own->dark(6, i), i % 2 == 0);
        }
        EXPECT_TRUE(own->dark(8, own->width - 8));
    }
    EXPECT_FALSE(scene::encodeQrBytesLevelM(""));
    EXPECT_FALSE(scene::encodeQrBytesLevelM(std::string(2332, 'a')));  // past version 40
    EXPECT_TRUE(scene::encodeQrBytesLevelM(std::string(2331, 'a')));   // version 40, full
}

TEST(QrCodeTest, ReaderDecodesTheOwnEncodersSymbols) {
    const auto zbarimg = support::findProgram("zbarimg");
    // The reader is an optional tool: without it the test is skipped, not failed.
    if (!zbarimg) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    support::TempDir dir{"lexifuse-qr-"};
    ASSERT_FALSE(dir.path().empty());
    int index = 0;
    for (const std::string& text : ownEncoderTexts()) {
        SCOPED_TRACE(text.size());
        const auto matrix = scene::encodeQrBytesLevelM(text);
        ASSERT_TRUE(matrix);
        const engine::SpritePtr sprite = scene::qrSprite(*matrix);
        // The sprite's cells already include the quiet zone, which a reader needs to find the
        // symbol; the bare matrix has none.
        const engine::SpritePart& cells = sprite->parts[1];
        const fs::path png = dir.path() / ("own" + std::to_string(index++) + ".png");
        ASSERT_TRUE(writeCellsPng(cells.cells, cells.cellsWide, 8, png));
        EXPECT_EQ(decode(*zbarimg, png), text);
    }
}

// ---- Read back by a reader ----

TEST(QrCodeTest, ReaderDecodesTheCellsBackToTheText) {
    const auto zbarimg = support::findProgram("zbarimg");
    if (!zbarimg) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    support::TempDir dir{"lexifuse-qr-"};
    ASSERT_FALSE(dir.path().empty());
    int index = 0;
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        const auto matrix = scene::encodeQr(text);
        ASSERT_TRUE(matrix);
        const engine::SpritePtr sprite = scene::qrSprite(*matrix);
        const engine::SpritePart& cells = sprite->parts[1];
        // Each text gets its own file, so a reading can't come from the picture of an earlier
        // text.
        const fs::path png = dir.path() / ("code" + std::to_string(index++) + ".png");
        ASSERT_TRUE(writeCellsPng(cells.cells, cells.cellsWide, 8, png));
        EXPECT_EQ(decode(*zbarimg, png), text);
    }
}

TEST(QrCodeTest, QRPanelOfTheRunningGameScansToTheDownloadAddress) {
    const auto zbarimg = support::findProgram("zbarimg");
    if (!zbarimg) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    scene::SceneOptions options;
    // Differs from every address in kTexts, so a match shows that the code was made from the
    // option given to the scene.
    options.downloadUrl = "https://downloads.example.net/lexifuse?from=qr";
    auto session = share_test::startSession({.sceneOptions = options});
    session->tap("Share");
    session->wait(1);
    ASSERT_TRUE(share_test::shown(*session, "QR"));

    engine::DrawList list;
    engine::buildDrawList(session->scene(), list);
    std::string error;
    // Draws the whole screen through the game's own renderer, so the reader has to find the code
    // among everything else on the panel.
    const auto image = backend::renderToImage(list, engine::Language::English, &error);
    ASSERT_TRUE(image) << error;
    support::TempDir dir{"lexifuse-qr-"};
    const fs::path png = dir.path() / "panel.png";
    ASSERT_TRUE(backend::writePng(*image, png, &error)) << error;
    // The raw output would hold a line for each code found, so equality also means that no second
    // readable code is on the screen.
    EXPECT_EQ(decode(*zbarimg, png), options.downloadUrl);
}

}  // namespace
