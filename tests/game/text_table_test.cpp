// The game's text table: looking a text up by language and by language code, and the labels
// that keep the scene's English text.
#include "game/texts/text_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/ui/graphics.h"

namespace {

using engine::Language;
using texts::TextId;

TEST(TextTable, LanguageCodesReadTheirLanguageAndOthersEnglish) {
    struct Case {
        int lan;
        std::string_view expected;
    };
    for (const Case& c : {Case{0, "Next"}, Case{1, "下一步"}, Case{2, "下一步"}, Case{3, "次に"},
                          Case{-1, "Next"}, Case{4, "Next"}, Case{7, "Next"}}) {
        EXPECT_EQ(texts::text(TextId::NextCaption, c.lan), c.expected) << c.lan;
    }
    EXPECT_EQ(texts::text(TextId::RestartCaption, Language::TraditionalChinese), "再來一局");
}

// Two ids reading the same row would show one text in place of another.
TEST(TextTable, EveryIdHasItsOwnNameAndEnglishText) {
    std::set<std::string_view> names;
    std::set<std::string_view> english;
    for (std::size_t i = 0; i < texts::kTextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        EXPECT_TRUE(names.insert(texts::textName(id)).second) << texts::textName(id);
        EXPECT_TRUE(english.insert(texts::text(id, Language::English)).second)
            << texts::textName(id);
    }
}

TEST(TextTable, AnIdOutsideTheTableReadsEmpty) {
    EXPECT_EQ(texts::text(TextId::Count, Language::Japanese), "");
    EXPECT_EQ(texts::textName(TextId::Count), "");
}

TEST(TextTable, ShowTranslationKeepsTheSceneTextInEnglish) {
    struct Case {
        int lan;
        std::string expected;
    };
    for (const Case& c : {Case{0, "scene text"}, Case{1, "再来一局"}, Case{2, "再來一局"},
                          Case{3, "もう一度"}, Case{4, "scene text"}, Case{-1, "scene text"}}) {
        engine::Text label;
        label.setText("scene text");
        texts::showTranslation(&label, TextId::RestartCaption, c.lan);
        EXPECT_EQ(label.text(), c.expected) << c.lan;
    }
    texts::showTranslation(nullptr, TextId::RestartCaption, 1);  // no label: nothing to set
}

}  // namespace
