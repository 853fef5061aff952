/*
 * Finds font files by language and weight, opens them through SDL_ttf and answers questions about
 * their size and coverage. A request goes from file(), which remembers where each font is, to one
 * of two sets of faces. font() hands out the shared drawing faces, whose size changes with each
 * request, while textWidth() and extent() scale from measuring faces fixed at 1000 pixels.
 * Measuring therefore never disturbs the size of a face about to draw. Failures end in report()
 * and a null face, zero measurement or fallback value, not in an exception.
 */
#include "backend/render/fonts.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "backend/text/utf8.h"

namespace backend {
namespace {

// Light hinting at fractional glyph positions, as phones and the browser's canvas draw text:
// advances are not rounded to whole pixels, so a line is as long as the page's.
constexpr int kHinting = TTF_HINTING_LIGHT_SUBPIXEL;
// The size of the faces that measure: large enough that a width scaled down from it is
// within a few hundredths of a pixel.
constexpr int kMeasuringPixels = 1000;

const char* fontName(engine::Language language) {
    switch (language) {
        case engine::Language::SimplifiedChinese:
            return "sc";
        case engine::Language::TraditionalChinese:
            return "tc";
        case engine::Language::Japanese:
            return "jp";
        case engine::Language::English:
            break;
    }
    return "latin";
}

// The program's folder, as SDL finds it (from /proc/self/exe on Linux); empty when unknown.
std::filesystem::path programFolder() {
    // SDL allocates this string and the caller must free it with SDL_free.
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    return base ? std::filesystem::path(base.get()) : std::filesystem::path();
}

}  // namespace

std::string fontFileName(engine::Language language, bool bold) {
    return std::string("lexifuse-") + fontName(language) + (bold ? "-bold.otf" : "-regular.otf");
}

std::vector<std::filesystem::path> defaultFontFolders() {
    std::vector<std::filesystem::path> folders;
    // Without a known program folder only the build's folder is searched.
    if (const std::filesystem::path program = programFolder(); !program.empty()) {
        folders.push_back(program / "fonts");
        // The ".." is removed from the text alone, without asking the disk: /opt/game/bin/../share
        // becomes /opt/game/share.
        folders.push_back((program / ".." / LEXIFUSE_INSTALLED_FONT_DIR).lexically_normal());
    }
    folders.emplace_back(LEXIFUSE_BUILD_FONT_DIR);
    return folders;
}

std::optional<std::filesystem::path> findFontFile(engine::Language language, bool bold,
                                                  const std::vector<std::filesystem::path>& folders,
                                                  std::string* error) {
    const std::string name = fontFileName(language, bold);
    std::string lookedIn;
    for (const std::filesystem::path& folder : folders) {
        // With an error code, a folder that is missing or cannot be read counts as not having the
        // file, where the other overload would throw.
        std::error_code failed;
        const std::filesystem::path file = folder / name;
        if (std::filesystem::is_regular_file(file, failed)) return file;
        lookedIn += (lookedIn.empty() ? "" : ", ") + folder.string();
    }
    if (error) {
        *error = "the game's font " + name + " for " + engine::languageName(language) +
                 " text is in none of its font folders (" +
                 (lookedIn.empty() ? std::string("none") : lookedIn) +
                 "; the build writes it to fonts/ beside the program); texts in that language "
                 "are not drawn";
    }
    return std::nullopt;
}

FontLibrary::FontLibrary(ErrorSink onError, std::vector<std::filesystem::path> folders)
    : onError_(std::move(onError)), folders_(std::move(folders)) {
    std::string error;
    context_ = SdlContext::create(0, &error);
    // The library stays usable without a context: font() and measuringFace() then return null
    // before they look for any file.
    if (!context_) report(error);
}

// Members are destroyed in reverse order of declaration, so the faces close before context_ goes.
// Keep context_ declared above the font maps, since fonts must be closed before SDL_ttf shuts
// down.
FontLibrary::~FontLibrary() = default;

void FontLibrary::report(const std::string& message) {
    // Messages are compared as whole texts, so the same failure at another pixel size counts as a
    // new one. They are remembered even when there is no sink.
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    reported_.push_back(message);
    if (onError_) onError_(message);
}

// A failed search is stored too, so the folders are searched once per language and weight, and a
// font added later is not noticed. The returned pointer stays good because map entries do not
// move.
const std::filesystem::path* FontLibrary::file(engine::Language language, bool bold) {
    auto key = std::make_pair(language, bold);
    auto found = files_.find(key);
    if (found == files_.end()) {
        std::string error;
        found = files_.emplace(key, findFontFile(language, bold, folders_, &error)).first;
        if (!found->second) report(error);
    }
    return found->second ? &*found->second : nullptr;
}

TTF_Font* FontLibrary::font(engine::Language language, bool bold, int pixelSize) {
    if (!context_ || pixelSize <= 0) return nullptr;
    auto found = fonts_.find({language, bold});
    // Only opened faces are in fonts_, so a font that failed to open is tried again on each call.
    if (found == fonts_.end()) return openFont(language, bold, pixelSize);
    OpenFont& shared = found->second;
    // Setting a size drops the face's glyph cache: only when it changes.
    if (shared.pixelSize != pixelSize) {
        if (TTF_SetFontSize(shared.font.get(), pixelSize) != 0) {
            report("cannot set font size " + std::to_string(pixelSize) + ": " + TTF_GetError());
            shared.pixelSize = 0;  // unknown now: set again next time
            return nullptr;
        }
        shared.pixelSize = pixelSize;
    }
    return shared.font.get();
}

TTF_Font* FontLibrary::openFont(engine::Language language, bool bold, int pixelSize) {
    const std::filesystem::path* source = file(language, bold);
    if (!source) return nullptr;
    FontPtr opened(TTF_OpenFont(source->c_str(), pixelSize));
    if (!opened) {
        report("cannot open font " + source->string() + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(opened.get(), kHinting);
    // Taken before the move below leaves `opened` empty.
    TTF_Font* result = opened.get();
    fonts_.emplace(FaceKey{language, bold}, OpenFont{std::move(opened), pixelSize});
    return result;
}

// Unlike openFont(), this stores a failure as a null face and does not try it again.
TTF_Font* FontLibrary::measuringFace(engine::Language language, bool bold) {
    if (!context_) return nullptr;
    const FaceKey key{language, bold};
    if (auto found = measuringFaces_.find(key); found != measuringFaces_.end()) {
        return found->second.get();
    }
    FontPtr opened;
    if (const std::filesystem::path* source = file(language, bold)) {
        opened.reset(TTF_OpenFont(source->c_str(), kMeasuringPixels));
        if (opened) {
            // Unhinted: light hinting leaves the advances alone, and unhinted glyphs load
            // faster (hinted, a screenshot run took about 30 ms longer).
            TTF_SetFontHinting(opened.get(), TTF_HINTING_NONE);
        } else {
            report("cannot open font " + source->string() + ": " + TTF_GetError());
        }
    }
    return measuringFaces_.emplace(key, std::move(opened)).first->second.get();
}

float FontLibrary::textWidth(engine::Language language, bool bold, int pixelSize,
                             std::string_view text) {
    if (text.empty() || pixelSize <= 0) return 0;
    TTF_Font* face = measuringFace(language, bold);
    int width = 0, height = 0;
    // The view need not end in a zero byte, so it is copied. A zero byte inside the text would end
    // the measuring there.
    measuredText_.assign(text);  // SDL_ttf reads a C string; the buffer is kept from call to call
    if (!face || TTF_SizeUTF8(face, measuredText_.c_str(), &width, &height) != 0) return 0;
    // A text 5230 pixels wide on the measuring face is 5230 x 24 / 1000 = 125.52 pixels wide at
    // size 24.
    return static_cast<float>(width) * static_cast<float>(pixelSize) / kMeasuringPixels;
}

FontExtent FontLibrary::extent(engine::Language language, bool bold, int pixelSize) {
    TTF_Font* face = pixelSize > 0 ? measuringFace(language, bold) : nullptr;
    if (!face) return {};
    const float scale = static_cast<float>(pixelSize) / kMeasuringPixels;
    // SDL_ttf gives the descent as a negative number, hence the sign change: -288 at size 20 is
    // 5.76, rounded to 6.
    return {static_cast<int>(std::lround(static_cast<float>(TTF_FontAscent(face)) * scale)),
            static_cast<int>(std::lround(static_cast<float>(-TTF_FontDescent(face)) * scale))};
}

float FontLibrary::capHeightRatio(engine::Language language, bool bold) {
    constexpr float kFallbackRatio = 0.7f;
    constexpr int kReferenceSize = 200;
    auto key = std::make_pair(language, bold);
    if (auto found = capHeights_.find(key); found != capHeights_.end()) return found->second;
    TTF_Font* reference = font(language, bold, kReferenceSize);
    // Not stored, so a later call asks for the face again. A face without a usable H does get the
    // fallback stored, below.
    if (!reference) return kFallbackRatio;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    float ratio = kFallbackRatio;
    if (TTF_GlyphMetrics32(reference, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0 && maxY > 0) {
        // The top of the H above the baseline over the em size: 146 of 200 pixels gives 0.73.
        ratio = static_cast<float>(maxY) / kReferenceSize;
    }
    capHeights_[key] = ratio;
    return ratio;
}

std::vector<char32_t> FontLibrary::missingGlyphs(std::string_view utf8, engine::Language language) {
    constexpr int kCheckSize = 32;
    // The two weights are separate faces, so the second request does not resize the first.
    // Coverage does not depend on the size, but both faces are left at this one.
    TTF_Font* faces[] = {font(language, false, kCheckSize), font(language, true, kCheckSize)};
    std::vector<char32_t> missing;
    for (char32_t codePoint : decodeUtf8(utf8)) {
        if (codePoint < 0x20 || codePoint == 0x7F) continue;
        // Only missing characters are remembered, which keeps the result free of duplicates. A
        // covered one is looked up again each time it occurs.
        if (std::find(missing.begin(), missing.end(), codePoint) != missing.end()) continue;
        bool covered = true;
        // Both weights must have the character: one found in regular but not in bold is missing.
        for (TTF_Font* face : faces) {
            // U+FFFD stands for bytes that are not UTF-8: never a drawable character.
            if (!face || codePoint == kReplacementCharacter ||
                !TTF_GlyphIsProvided32(face, codePoint)) {
                covered = false;
            }
        }
        if (!covered) missing.push_back(codePoint);
    }
    return missing;
}

std::vector<char32_t> missingGlyphs(std::string_view utf8, engine::Language language) {
    // This library has no error sink, so a font that cannot be found shows only as every counted
    // character being missing. Each call opens the faces anew.
    FontLibrary library;
    return library.missingGlyphs(utf8, language);
}

}  // namespace backend
