#include "backend/render/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "backend/text/utf8.h"

namespace backend {
namespace {

struct FcDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct LanguageTraits {
    const char* family;      // the Noto Sans CJK face for the language
    const char* fcLanguage;  // RFC 3066 tag that fontconfig knows
    const char* probe;       // characters a face must have to be taken
};

LanguageTraits traits(engine::Language language) {
    switch (language) {
        case engine::Language::SimplifiedChinese:
            return {"Noto Sans CJK SC", "zh-cn", "Aa0情况说这"};
        case engine::Language::TraditionalChinese:
            return {"Noto Sans CJK TC", "zh-tw", "Aa0情況說這"};
        case engine::Language::Japanese:
            return {"Noto Sans CJK JP", "ja", "Aa0あアー情"};
        case engine::Language::English:
            break;
    }
    // Latin letters are the same in every face of the collection.
    return {"Noto Sans CJK JP", "en", "Aa0'\""};
}

bool coversProbe(FcPattern* font, const char* probe) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (char32_t codePoint : decodeUtf8(probe)) {
        if (!FcCharSetHasChar(charset, codePoint)) return false;
    }
    return true;
}

std::optional<FontFace> faceFromPattern(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcBool outline = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) {
        return std::nullopt;  // bitmap fonts do not scale to the sizes the game needs
    }
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        face.family = reinterpret_cast<const char*>(family);
    }
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    face.isBold = weight >= FC_WEIGHT_DEMIBOLD;
    return face;
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

std::optional<FontFace> findFontFace(engine::Language language, bool bold, std::string* error) {
    const LanguageTraits wanted = traits(language);
    const std::string weightName = bold ? "Bold" : "Regular";
    const std::string lookedFor = std::string(wanted.family) + " " + weightName;
    std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        setError(error,
                 "fontconfig could not load its configuration while looking for " + lookedFor);
        return std::nullopt;
    }
    std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(wanted.fcLanguage));
    // Medium is asked for body text: fontconfig then takes Medium where it is installed and
    // Regular (the nearer of Regular and Bold) where it is not.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FcDeleter> sorted(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* candidate = sorted->fonts[i];
            if (!coversProbe(candidate, wanted.probe)) continue;
            if (auto face = faceFromPattern(candidate)) return face;
        }
    }
    setError(error, std::string("no installed font covers ") + engine::languageName(language) +
                        " text (looked for " + lookedFor +
                        " through fontconfig; Debian's fonts-noto-cjk provides it); "
                        "texts in that language are not drawn");
    return std::nullopt;
}

FontLibrary::FontLibrary(ErrorSink onError) : onError_(std::move(onError)) {
    std::string error;
    context_ = SdlContext::create(0, &error);
    if (!context_) report(error);
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::report(const std::string& message) {
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    reported_.push_back(message);
    if (onError_) onError_(message);
}

const FontFace* FontLibrary::face(engine::Language language, bool bold) {
    auto key = std::make_pair(language, bold);
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        std::string error;
        found = faces_.emplace(key, findFontFace(language, bold, &error)).first;
        if (!found->second) report(error);
    }
    return found->second ? &*found->second : nullptr;
}

TTF_Font* FontLibrary::font(engine::Language language, bool bold, int pixelSize) {
    if (!context_ || pixelSize <= 0) return nullptr;
    auto found = fonts_.find({language, bold});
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
    const FontFace* source = face(language, bold);
    if (!source) return nullptr;
    FontPtr opened(TTF_OpenFontIndex(source->file.c_str(), pixelSize, source->index));
    if (!opened) {
        report("cannot open font " + source->file + " face " + std::to_string(source->index) +
               ": " + TTF_GetError());
        return nullptr;
    }
    if (bold && !source->isBold) TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    TTF_Font* result = opened.get();
    fonts_.emplace(FaceKey{language, bold}, OpenFont{std::move(opened), pixelSize});
    return result;
}

float FontLibrary::capHeightRatio(engine::Language language, bool bold) {
    constexpr float kFallbackRatio = 0.7f;
    constexpr int kReferenceSize = 200;
    auto key = std::make_pair(language, bold);
    if (auto found = capHeights_.find(key); found != capHeights_.end()) return found->second;
    TTF_Font* reference = font(language, bold, kReferenceSize);
    if (!reference) return kFallbackRatio;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    float ratio = kFallbackRatio;
    if (TTF_GlyphMetrics32(reference, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0 && maxY > 0) {
        ratio = static_cast<float>(maxY) / kReferenceSize;
    }
    capHeights_[key] = ratio;
    return ratio;
}

std::vector<char32_t> FontLibrary::missingGlyphs(std::string_view utf8, engine::Language language) {
    constexpr int kCheckSize = 32;
    TTF_Font* faces[] = {font(language, false, kCheckSize), font(language, true, kCheckSize)};
    std::vector<char32_t> missing;
    for (char32_t codePoint : decodeUtf8(utf8)) {
        if (codePoint < 0x20 || codePoint == 0x7F) continue;
        if (std::find(missing.begin(), missing.end(), codePoint) != missing.end()) continue;
        bool covered = true;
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
    FontLibrary library;
    return library.missingGlyphs(utf8, language);
}

}  // namespace backend
