/*
 * Looks up a device's language name in a small table by exact match, and turns a language back
 * into an English label.
 */
#include "engine/platform/language.h"

#include <utility>

namespace engine {

std::optional<Language> languageOfSystemLanguage(std::string_view systemLanguage) {
    // Tested in this order; "Chinese" alone reads as Simplified.
    static constexpr std::pair<std::string_view, Language> kNames[] = {
        {"ChineseSimplified", Language::SimplifiedChinese},
        {"Chinese", Language::SimplifiedChinese},
        {"ChineseTraditional", Language::TraditionalChinese},
        {"Japanese", Language::Japanese},
    };
    // The comparison is case-sensitive and takes no partial match: "japanese" falls through to
    // nothing.
    for (const auto& [name, language] : kNames) {
        if (systemLanguage == name) return language;
    }
    return std::nullopt;
}

const char* languageName(Language language) {
    switch (language) {
        case Language::English:
            return "English";
        case Language::SimplifiedChinese:
            return "Simplified Chinese";
        case Language::TraditionalChinese:
            return "Traditional Chinese";
        case Language::Japanese:
            return "Japanese";
    }
    // Reached only by a value outside the enumerators, which a cast can make.
    return "English";
}

}  // namespace engine
