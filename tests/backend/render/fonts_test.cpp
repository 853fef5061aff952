#include "backend/render/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backend/render/text_layout.h"
#include "backend/text/utf8.h"
#include "support/temp_dir.h"

namespace backend {
namespace {

std::string describe(const std::vector<char32_t>& missing) {
    std::string text;
    for (char32_t c : missing) {
        appendUtf8(text, c);
        text += " (U+" + std::to_string(static_cast<unsigned>(c)) + ") ";
    }
    return text;
}

// One library serves all four cases, so faces of several languages are in use side by side. The
// line breaks in the texts must not count as missing.
TEST(Fonts, GameTextsAreCoveredInTheirLanguage) {
    struct Case {
        const char* text;
        engine::Language language;
    };
    const Case cases[] = {
        {"目前的情况已无法再合\n您可以使用道具来解围", engine::Language::SimplifiedChinese},
        {"目前的情況已無法再合\n您可以使用道具來解圍", engine::Language::TraditionalChinese},
        {"合体はできない\nアイテムを使ってください。「A」", engine::Language::Japanese},
        {"Unable to merge ABCDEFG 0123456789'\"", engine::Language::English},
    };
    FontLibrary fonts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<char32_t> missing = fonts.missingGlyphs(c.text, c.language);
        EXPECT_TRUE(missing.empty()) << describe(missing);
    }
}

// The private-use character stands twice in the text but is listed once, the line break is not
// listed, and the broken byte comes out as the replacement character. The text is two literals
// because B is a hex digit: in one literal it would be read as part of the \xBD escape before it.
TEST(Fonts, MissingGlyphsNamesEachUncoveredCharacterOnce) {
    // U+10FFFD is a private-use code point no font here draws; the broken byte is no character.
    const std::string text =
        "A\xF4\x8F\xBF\xBD"
        "B\xF4\x8F\xBF\xBD\n\xFF";
    const std::vector<char32_t> missing = missingGlyphs(text, engine::Language::English);
    EXPECT_EQ(missing, (std::vector<char32_t>{0x10FFFD, kReplacementCharacter}));
}

// Each language and weight has a file of its own, cut from the Noto Sans CJK face with the
// language's regional shapes, in the weight asked for.
TEST(Fonts, EachLanguageAndWeightOpensTheGamesOwnFile) {
    struct Case {
        engine::Language language;
        const char* family;
    };
    const Case cases[] = {
        {engine::Language::English, "Noto Sans CJK JP"},
        {engine::Language::SimplifiedChinese, "Noto Sans CJK SC"},
        {engine::Language::TraditionalChinese, "Noto Sans CJK TC"},
        {engine::Language::Japanese, "Noto Sans CJK JP"},
    };
    std::vector<std::filesystem::path> seen;
    FontLibrary fonts;
    for (const Case& c : cases) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(engine::languageName(c.language)) +
                         (bold ? " bold" : " regular"));
            std::string error;
            const auto file = findFontFile(c.language, bold, defaultFontFolders(), &error);
            ASSERT_TRUE(file) << error;
            EXPECT_EQ(file->filename(), fontFileName(c.language, bold));
            EXPECT_EQ(std::count(seen.begin(), seen.end(), *file), 0);
            seen.push_back(*file);
            TTF_Font* font = fonts.font(c.language, bold, 40);
            ASSERT_NE(font, nullptr);
            EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family);
            EXPECT_STREQ(TTF_FontFaceStyleName(font), bold ? "Bold" : "Regular");
        }
    }
}

// The fonts are cut to the game's characters: a Han character no text uses is not in them.
TEST(Fonts, FontsHoldOnlyTheCharactersTheGameShows) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.missingGlyphs("龍", engine::Language::TraditionalChinese),
              std::vector<char32_t>{U'龍'});
    EXPECT_EQ(fonts.missingGlyphs("合体", engine::Language::English),
              (std::vector<char32_t>{U'合', U'体'}));
}

// The same Han character takes a different shape in the Chinese and Japanese faces.
TEST(Fonts, HanShapesFollowTheLanguage) {
    FontLibrary fonts;
    auto drawn = [&](engine::Language language) {
        TextBlockStyle style;
        style.language = language;
        TextBlock block = renderTextBlock(fonts, {{"画", engine::Color::hex(0), 64}}, style);
        std::vector<std::uint8_t> alpha;
        if (!block.surface) return alpha;
        const SDL_Surface& surface = *block.surface;
        for (int y = 0; y < surface.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
            for (int x = 0; x < surface.w; ++x)
                alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
        }
        return alpha;
    };
    const auto simplified = drawn(engine::Language::SimplifiedChinese);
    const auto japanese = drawn(engine::Language::Japanese);
    ASSERT_FALSE(simplified.empty());
    ASSERT_FALSE(japanese.empty());
    EXPECT_NE(simplified, japanese);
    EXPECT_EQ(drawn(engine::Language::SimplifiedChinese), simplified);
}

TEST(Fonts, CapitalHeightIsMeasuredFromTheFont) {
    FontLibrary fonts;
    const float ratio = fonts.capHeightRatio(engine::Language::English, true);
    // The bounds are wide enough for different fonts, yet rule out a ratio of 0 or 1 that was
    // never measured.
    EXPECT_GT(ratio, 0.6f);
    EXPECT_LT(ratio, 0.85f);
}

// Every size of a weight draws from one face; a face that went through other sizes measures
// and draws a text exactly as one opened at that size does.
struct FontMetrics {
    int width = 0, height = 0, ascent = 0, descent = 0;
    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

FontMetrics measure(TTF_Font* font, const char* text) {
    FontMetrics metrics;
    // A missing font measures as all zeros, which the check for a width above 0 turns into a
    // failure.
    if (!font) return metrics;
    TTF_SizeUTF8(font, text, &metrics.width, &metrics.height);
    metrics.ascent = TTF_FontAscent(font);
    metrics.descent = TTF_FontDescent(font);
    return metrics;
}

TEST(Fonts, SizesShareOneFacePerWeightAndKeepTheirMetrics) {
    const char* text = "Merge 合体 Wq";
    const int sizes[] = {18, 64, 31, 64, 18, 120};
    FontLibrary shared;
    for (const int size : sizes) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : " regular"));
            FontLibrary fresh;
            const FontMetrics expected =
                measure(fresh.font(engine::Language::Japanese, bold, size), text);
            ASSERT_GT(expected.width, 0);
            EXPECT_EQ(measure(shared.font(engine::Language::Japanese, bold, size), text), expected);
        }
    }
    EXPECT_EQ(shared.openFontCount(), 2u);
    EXPECT_GT(shared.capHeightRatio(engine::Language::Japanese, true), 0.6f);
    EXPECT_EQ(shared.openFontCount(), 2u);

    // A text with runs of two sizes is laid out with each run at its own size, and draws the
    // same pixels whatever sizes the face went through before.
    TextBlockStyle style;
    style.language = engine::Language::Japanese;
    const std::vector<engine::TextRun> runs = {{"Score ", engine::Color::hex(0x202020), 30},
                                               {"合体 123", engine::Color::hex(0xC04000), 52}};
    auto pixelsOf = [](const TextBlock& block) {
        std::vector<std::uint32_t> pixels;
        if (!block.surface) return pixels;
        const SDL_Surface& surface = *block.surface;
        for (int y = 0; y < surface.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
            pixels.insert(pixels.end(), row, row + surface.w);
        }
        return pixels;
    };
    FontLibrary small, large, fresh;
    const int runWidths =
        measure(small.font(engine::Language::Japanese, false, 30), "Score ").width +
        measure(large.font(engine::Language::Japanese, false, 52), "合体 123").width;
    const TextBlock first = renderTextBlock(fresh, runs, style);
    const TextBlock again = renderTextBlock(shared, runs, style);
    ASSERT_NE(first.surface, nullptr);
    ASSERT_NE(again.surface, nullptr);
    // The layout measures to a fraction of a pixel, the faces at the runs' sizes in whole
    // pixels: a pixel or two apart at most (a run at the wrong size is far off).
    EXPECT_NEAR(first.layoutWidth, static_cast<float>(runWidths), 2.0f);
    EXPECT_FLOAT_EQ(first.layoutHeight, kLineSpacing * 52);
    EXPECT_EQ(again.layoutWidth, first.layoutWidth);
    EXPECT_EQ(again.layoutHeight, first.layoutHeight);
    EXPECT_EQ(again.surfaceX, first.surfaceX);
    EXPECT_EQ(again.surfaceY, first.surfaceY);
    EXPECT_EQ(pixelsOf(again), pixelsOf(first));
}

// Lines are laid out with the widths and extents the browser's canvas gives the same fonts
// (measured in chromium: measureText and fontBoundingBoxAscent/Descent), so both place a line
// alike: a text is as wide as its pieces measured apart (no whole-pixel rounding adds up over a
// line), kana stand at full width, and a line's ascent and descent are rounded to the pixel.
TEST(Fonts, WidthsAndExtentsAreTheCanvassOwn) {
    FontLibrary fonts;
    const auto width = [&fonts](engine::Language language, int pixels, std::string_view text) {
        return fonts.textWidth(language, false, pixels, text);
    };
    struct Piece {
        engine::Language language;
        int pixels;
        const char* text;
        float canvasWidth;
    };
    for (const Piece& piece :
         {Piece{engine::Language::English, 38, "and upgrade them to \"B\".", 447.071f},
          Piece{engine::Language::English, 48, "Click on the 1 empty grid to", 609.889f},
          Piece{engine::Language::Japanese, 36, "アイテムは2つ：1つはすべての「A」を消し、もう1",
                837.828f}}) {
        SCOPED_TRACE(piece.text);
        EXPECT_NEAR(width(piece.language, piece.pixels, piece.text), piece.canvasWidth, 0.1f);
        // Its words and spaces measured one by one add up to the same width.
        float pieces = 0;
        const std::string_view text = piece.text;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t space = text.find(' ', start);
            const std::size_t end = space == start ? start + 1 : std::min(space, text.size());
            pieces += width(piece.language, piece.pixels, text.substr(start, end - start));
            start = end;
        }
        EXPECT_NEAR(pieces, piece.canvasWidth, 0.1f);
    }
    EXPECT_FLOAT_EQ(width(engine::Language::Japanese, 36, "アイテム"), 4 * 36.0f);
    EXPECT_EQ(fonts.textWidth(engine::Language::English, false, 0, "zero size"), 0);

    struct Extent {
        int pixels, ascent, descent;
    };
    for (const Extent e : {Extent{36, 42, 10}, Extent{38, 44, 11}, Extent{40, 46, 12},
                           Extent{48, 56, 14}, Extent{52, 60, 15}, Extent{60, 70, 17}}) {
        SCOPED_TRACE(e.pixels);
        for (const engine::Language language :
             {engine::Language::English, engine::Language::Japanese}) {
            const FontExtent extent = fonts.extent(language, false, e.pixels);
            EXPECT_EQ(extent.ascent, e.ascent);
            EXPECT_EQ(extent.descent, e.descent);
        }
    }
}

// A machine with no fonts at all: fontconfig pointed at an empty font folder. The game draws
// with its own files, so every language still shows, with no error.
class NoFontsInstalled : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "fonts");
        std::ofstream(dir_ / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir_ / "fonts").string()
            << "</dir><cachedir>" << (dir_ / "cache").string() << "</cachedir></fontconfig>\n";
        // Copied into a string before setenv() replaces the value, as the pointer from getenv()
        // may not survive that.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) saved_ = old;
        ::setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
    }
    void TearDown() override {
        // Tells a variable that was set from one that was absent, so that later tests in this
        // process find the environment as it was.
        if (saved_) {
            ::setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
    }
    support::TempDir temp_{"lexifuse-no-fonts-"};
    // Initialised from temp_, so it has to be declared after it.
    const std::filesystem::path dir_ = temp_.path();
    std::optional<std::string> saved_;
};

TEST_F(NoFontsInstalled, EveryLanguageStillShows) {
    struct Case {
        engine::Language language;
        const char* text;
    };
    const Case cases[] = {
        {engine::Language::English, "Unable to merge 0123456789"},
        {engine::Language::SimplifiedChinese, "目前的情况已无法再合"},
        {engine::Language::TraditionalChinese, "目前的情況已無法再合"},
        {engine::Language::Japanese, "合体はできない「A」"},
    };
    std::vector<std::string> errors;
    FontLibrary fonts([&](std::string_view message) { errors.emplace_back(message); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fonts.missingGlyphs(c.text, c.language), std::vector<char32_t>{});
        TextBlockStyle style;
        style.language = c.language;
        for (bool bold : {false, true}) {
            style.bold = bold;
            const TextBlock block =
                renderTextBlock(fonts, {{c.text, engine::Color::hex(0), 40}}, style);
            ASSERT_NE(block.surface, nullptr);
            EXPECT_GT(block.layoutWidth, 40.0f * 5);
        }
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// Without the game's font files (a folder that does not hold them), nothing is drawn: the
// error names the missing file once, and every character counts as missing.
TEST(Fonts, WithoutItsFontFilesReportsOnceAndDrawsNoText) {
    support::TempDir empty{"lexifuse-no-font-files-"};
    std::vector<std::string> errors;
    FontLibrary fonts([&](std::string_view message) { errors.emplace_back(message); },
                      {empty.path()});
    EXPECT_EQ(fonts.font(engine::Language::Japanese, false, 40), nullptr);
    EXPECT_EQ(fonts.font(engine::Language::Japanese, false, 48), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Japanese"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("lexifuse-jp-regular.otf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(empty.path().string()), std::string::npos) << errors[0];
    EXPECT_EQ(fonts.missingGlyphs("Ab", engine::Language::Japanese),
              (std::vector<char32_t>{'A', 'b'}));

    TextBlockStyle style;
    style.language = engine::Language::Japanese;
    EXPECT_EQ(renderTextBlock(fonts, {{"合体", engine::Color{}, 40}}, style).surface, nullptr);
}

}  // namespace
}  // namespace backend
