// The languages the game is written in, and how a device's system-language name picks one.
// The numbering is the game's language code (Game.lan): English 0, Simplified Chinese 1,
// Traditional Chinese 2, Japanese 3. The renderer picks its font face by the same type.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class Language { English = 0, SimplifiedChinese = 1, TraditionalChinese = 2, Japanese = 3 };

inline constexpr std::array<Language, 4> kLanguages{Language::English, Language::SimplifiedChinese,
                                                    Language::TraditionalChinese,
                                                    Language::Japanese};

// The language a system-language name reads in: "ChineseSimplified" and "Chinese" Simplified
// Chinese, "ChineseTraditional" Traditional Chinese, "Japanese" Japanese. Any other name
// ("English", "Korean", "Unknown", ...) has no translation of its own: nothing.
std::optional<Language> languageOfSystemLanguage(std::string_view systemLanguage);

// The game's language code and back; a code outside 0 to 3 reads in English.
constexpr int languageCode(Language language) {
    return static_cast<int>(language);
}
constexpr Language languageOfCode(int code) {
    return code >= 0 && code < static_cast<int>(kLanguages.size())
               ? kLanguages[static_cast<std::size_t>(code)]
               : Language::English;
}

// "English", "Simplified Chinese", "Traditional Chinese" or "Japanese", for messages.
const char* languageName(Language language);

}  // namespace engine
