// Finding and opening the game's font: Noto Sans CJK (Debian's fonts-noto-cjk) through
// fontconfig, in the face whose Han shapes match the language, one open face per weight. Han
// characters differ in shape between the three CJK languages, so each engine::Language picks
// its own face of the font collection.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/render/sdl_context.h"
#include "backend/render/sdl_handles.h"
#include "engine/platform/language.h"

namespace backend {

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
std::optional<FontFace> findFontFace(engine::Language language, bool bold, std::string* error);

using ErrorSink = std::function<void(std::string_view)>;

// Opens faces on demand and keeps one per (language, bold), switching its pixel size as asked.
// A face of the CJK collection holds about half a megabyte of FreeType tables, so one face
// per size would cost tens of megabytes for the sizes a screen uses.
class FontLibrary {
public:
    // `onError` hears each distinct failure once (no font found, a file that will not open).
    explicit FontLibrary(ErrorSink onError = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize` pixels per em, or null when no font can be had (reported). The
    // pointer lives as long as the library, but the face is shared between sizes: it is at
    // `pixelSize` only until the next font() or capHeightRatio() call for the same language
    // and weight, so ask again right before each measure or render.
    TTF_Font* font(engine::Language language, bool bold, int pixelSize);

    // Height of a capital letter as a fraction of the em (about 0.73 for Noto Sans CJK);
    // 0.7 when no font can be had.
    float capHeightRatio(engine::Language language, bool bold);

    // The characters of `utf8` that the language's faces (regular and bold) cannot draw, in
    // order of first appearance; line breaks and other control characters are not counted.
    // Without any font, every character is missing.
    std::vector<char32_t> missingGlyphs(std::string_view utf8, engine::Language language);

    // Faces open: at most one per language and weight, whatever the sizes asked for.
    std::size_t openFontCount() const { return fonts_.size(); }

private:
    using FaceKey = std::pair<engine::Language, bool>;
    struct OpenFont {
        FontPtr font;
        int pixelSize = 0;
    };
    const FontFace* face(engine::Language language, bool bold);
    TTF_Font* openFont(engine::Language language, bool bold, int pixelSize);
    void report(const std::string& message);

    std::unique_ptr<SdlContext> context_;
    ErrorSink onError_;
    std::vector<std::string> reported_;
    std::map<FaceKey, std::optional<FontFace>> faces_;
    std::map<FaceKey, float> capHeights_;
    std::map<FaceKey, OpenFont> fonts_;
};

// missingGlyphs through a library of its own, for tests that check game texts.
std::vector<char32_t> missingGlyphs(std::string_view utf8, engine::Language language);

}  // namespace backend
