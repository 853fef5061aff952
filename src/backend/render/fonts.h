// Finding and opening the game's own fonts: Noto Sans CJK cut at build time to the characters
// the game shows (cmake/subset_fonts.py), one file per language and weight, the same files the
// page loads. Han characters differ in shape between the three CJK languages, so each
// engine::Language has a font of its own. The files are found in the program's folders, never
// through the system's font lookup: the game draws the same glyphs on every machine, and on
// one with no fonts installed at all.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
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

// The file of the language's font: "lexifuse-jp-bold.otf", "lexifuse-latin-regular.otf".
std::string fontFileName(engine::Language language, bool bold);

// Where the game's fonts are looked for, in order: fonts/ next to the program, the installed
// data folder (share/lexifuse/fonts beside the program's bin/), the build's fonts folder.
std::vector<std::filesystem::path> defaultFontFolders();

// The language's font file in the first of `folders` that has it. Returns nullopt and sets
// `error` when none does.
std::optional<std::filesystem::path> findFontFile(engine::Language language, bool bold,
                                                  const std::vector<std::filesystem::path>& folders,
                                                  std::string* error);

using ErrorSink = std::function<void(std::string_view)>;

// A line's room above and below the baseline, in whole pixels.
struct FontExtent {
    int ascent = 0;
    int descent = 0;  // below the baseline, positive
};

// Opens faces on demand and keeps one per (language, bold), switching its pixel size as asked.
// An open face holds FreeType's tables and glyph cache, so one face per size would multiply
// that by the sizes a screen uses.
class FontLibrary {
public:
    // `onError` hears each distinct failure once (no font found, a file that will not open).
    // The fonts are looked for in `folders`.
    explicit FontLibrary(ErrorSink onError = {},
                         std::vector<std::filesystem::path> folders = defaultFontFolders());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize` pixels per em, or null when no font can be had (reported). The
    // pointer lives as long as the library, but the face is shared between sizes: it is at
    // `pixelSize` only until the next font() or capHeightRatio() call for the same language
    // and weight, so ask again right before each measure or render.
    TTF_Font* font(engine::Language language, bool bold, int pixelSize);

    // What a layout needs to agree with the page's to a fraction of a pixel: the width of
    // `text` (glyph advances at fractional positions, as the canvas measures it) and the
    // ascent and descent (rounded to the nearest pixel, as the canvas rounds them). Both come
    // from a face of their own at a large size, scaled to `pixelSize`; 0 without a font.
    float textWidth(engine::Language language, bool bold, int pixelSize, std::string_view text);
    FontExtent extent(engine::Language language, bool bold, int pixelSize);

    // Height of a capital letter as a fraction of the em (about 0.73 for the game's fonts);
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
    const std::filesystem::path* file(engine::Language language, bool bold);
    TTF_Font* openFont(engine::Language language, bool bold, int pixelSize);
    TTF_Font* measuringFace(engine::Language language, bool bold);
    void report(const std::string& message);

    std::unique_ptr<SdlContext> context_;
    ErrorSink onError_;
    std::vector<std::string> reported_;
    std::vector<std::filesystem::path> folders_;
    std::map<FaceKey, std::optional<std::filesystem::path>> files_;
    std::map<FaceKey, float> capHeights_;
    std::map<FaceKey, OpenFont> fonts_;
    std::map<FaceKey, FontPtr> measuringFaces_;  // null where the font did not open
    std::string measuredText_;
};

// missingGlyphs through a library of its own, for tests that check game texts.
std::vector<char32_t> missingGlyphs(std::string_view utf8, engine::Language language);

}  // namespace backend
