// The game's languages: which system-language names read in which, and the language codes.
#include "engine/platform/language.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::Language;

TEST(Language, SystemLanguageNamesPickALanguage) {
    struct Case {
        const char* name;
        std::optional<Language> language;
    };
    const Case cases[] = {
        {"ChineseSimplified", Language::SimplifiedChinese},
        {"Chinese", Language::SimplifiedChinese},
        {"ChineseTraditional", Language::TraditionalChinese},
        {"Japanese", Language::Japanese},
        // No translation of their own: the caller keeps its language (English at start).
        {"English", std::nullopt},
        {"Korean", std::nullopt},
        {"Unknown", std::nullopt},
        {"", std::nullopt},
        // Names are matched exactly.
        {"japanese", std::nullopt},
        {"Chinese ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::languageOfSystemLanguage(c.name), c.language) << '"' << c.name << '"';
    }
}

TEST(Language, CodesRoundTripAndOthersReadInEnglish) {
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(engine::languageCode(engine::languageOfCode(code)), code);
    }
    EXPECT_EQ(engine::languageOfCode(1), Language::SimplifiedChinese);
    EXPECT_EQ(engine::languageOfCode(3), Language::Japanese);
    for (int code : {-1, 4, 99}) {
        EXPECT_EQ(engine::languageOfCode(code), Language::English) << code;
    }
}

}  // namespace
