// Finding and opening the game's font: Noto Sans CJK (Debian's fonts-noto-cjk) through
// fontconfig, in the face whose Han shapes match the language, cached per pixel size.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/render/sdl_context.h"
#include "backend/render/sdl_handles.h"

namespace backend {

// The scripts the game writes in. Han characters differ in shape between the three CJK
// languages, so each picks its own face of the font collection.
enum class FontLanguage { English, SimplifiedChinese, TraditionalChinese, Japanese };

// Maps a system-language name ("ChineseSimplified", "Chinese", "ChineseTraditional",
// "Japanese", ...) to the face it reads best in; anything else reads in English.
FontLanguage fontLanguageForSystemLanguage(std::string_view systemLanguage);
const char* fontLanguageName(FontLanguage language);

// A face inside a font file (a .ttc collection holds several; `index` picks one).
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
    bool isBold = false;  // false: SDL_ttf emboldens it when bold text is asked for
};

// Asks fontconfig for a face that covers Latin and the language's script: Noto Sans CJK SC, TC
// or JP when installed, in Bold for `bold`, else Medium or Regular. Any other installed face
// that covers the script is taken as a fallback. Returns nullopt and sets `error` when none does.
std::optional<FontFace> findFontFace(FontLanguage language, bool bold, std::string* error);

using ErrorSink = std::function<void(std::string_view)>;

// Opens faces on demand and keeps them per (language, bold, pixel size). Fonts that are not
// used for a while are closed by trim(); a pointer from font() stays valid until then.
class FontLibrary {
public:
    // `onError` hears each distinct failure once (no font found, a file that will not open).
    explicit FontLibrary(ErrorSink onError = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize` pixels per em, or null when no font can be had (reported).
    TTF_Font* font(FontLanguage language, bool bold, int pixelSize);

    // Height of a capital letter as a fraction of the em (about 0.73 for Noto Sans CJK);
    // 0.7 when no font can be had.
    float capHeightRatio(FontLanguage language, bool bold);

    // The characters of `utf8` that the language's faces (regular and bold) cannot draw, in
    // order of first appearance; line breaks and other control characters are not counted.
    // Without any font, every character is missing.
    std::vector<char32_t> missingGlyphs(std::string_view utf8, FontLanguage language);

    // Closes the least recently used fonts beyond the cache's bound.
    void trim();

    std::size_t openFontCount() const { return fonts_.size(); }

private:
    using FontKey = std::tuple<FontLanguage, bool, int>;
    struct CachedFont {
        FontPtr font;
        std::uint64_t lastUse = 0;
    };
    const FontFace* face(FontLanguage language, bool bold);
    void report(const std::string& message);

    std::unique_ptr<SdlContext> context_;
    ErrorSink onError_;
    std::vector<std::string> reported_;
    std::map<std::pair<FontLanguage, bool>, std::optional<FontFace>> faces_;
    std::map<std::pair<FontLanguage, bool>, float> capHeights_;
    std::map<FontKey, CachedFont> fonts_;
    std::uint64_t useCounter_ = 0;
};

// missingGlyphs through a library of its own, for tests that check game texts.
std::vector<char32_t> missingGlyphs(std::string_view utf8, FontLanguage language);

}  // namespace backend
