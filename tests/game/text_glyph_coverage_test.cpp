// Every text the game can show has its glyphs in the face that draws it. The renderer draws all
// texts of a run in the face of the game's language, so each language is checked with the
// texts it translates and with those that stay the same in every language (captions, numbers,
// times, the download address).
//
// The texts come from the game where it exposes them (the lesson instructions, the swap
// instruction, the tutorial's closing line, the cooldown times) and from the table below for
// the rest. A second test reads the sources of the game and the scene and fails on any text
// with a non-ASCII character that is in neither, so a new translated text cannot slip past.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/screen_language.h"
#include "backend/render/fonts.h"
#include "engine/ui/markup.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap_func.h"
#include "game/tutorial/teach.h"
#include "game/tutorial/teach5_text.h"
#include "scene/scene_builder.h"

namespace {

constexpr int kLanguages = 4;  // lan 0 English, 1 Simplified Chinese, 2 Traditional, 3 Japanese

struct ShownText {
    std::string where;
    int lan;
    std::string text;
};

// A text by language: English (the scene's text), Simplified Chinese, Traditional Chinese,
// Japanese.
struct Translated {
    const char* where;
    std::array<const char*, kLanguages> texts;
};

// The translated texts that live inside the game's components and the scene.
const Translated kTranslated[] = {
    {"item tip",
     {"<color=#FF8D8DFF>Unable to merge\nMaybe you can try using some items.</color>",
      "<color=#FF8D8DFF>目前的情况已无法再合\n您可以使用道具来解围</color>",
      "<color=#FF8D8DFF>目前的情況已無法再合\n您可以使用道具來解圍</color>",
      "<color=#FF8D8DFF>合体はできない\nアイテムを使ってください。</color>"}},
    {"ad failure notice", {"AD Error", "广告播放失败！", "廣告播放失敗！", "広告が失敗する"}},
    {"video offer", {"Use now (AD)", "马上就用(AD)", "現再就用(AD)", "即時の使用(AD)"}},
    {"share label", {"Share", "朋友要下载", "朋友想要下載", "友達に推薦して"}},
    {"QR caption",
     {"Scan to download this game", "扫码下载此游戏", "掃碼下載此遊戲", "QRコードを読み取る。"}},
    {"leaderboard title", {"Leaderboard", "排行榜", "排行榜", "ランキング"}},
    {"leaderboard entry",
     {"1.   You   1234567890", "1.   你   1234567890", "1.   你   1234567890",
      "1.   あなた   1234567890"}},
    {"achievements title", {"Achievements", "成就", "成就", "実績"}},
    {"achievements entry", {"No achievements yet", "暂无成就", "暫無成就", "実績はまだありません"}},
    {"panel hint", {"Tap to close", "点击关闭", "點擊關閉", "タップして閉じる"}},
    {"restart caption", {"Play again", "再来一局", "再來一局", "もう一度"}},
    {"game-over headline", {"No more room!", "无法再合!", "無法再合!", "グリッドはない!"}},
    {"next caption", {"Next", "下一步", "下一步", "次に"}},
};

// Texts that read the same in every language.
const char* const kUntranslated[] = {
    "SCORE",
    "BEST",
    "0123456789",
    // Score popups: the points with their mark-up.
    "<color=#4DFFBDFF><size=72>200</size></color>",
    "<color=#000000FF><size=111>40000</size></color>",
};

// Every text the game can show, with the language it is shown in.
std::vector<ShownText> gameTexts() {
    std::vector<ShownText> texts;
    for (const Translated& entry : kTranslated) {
        for (int lan = 0; lan < kLanguages; ++lan)
            texts.push_back({entry.where, lan, entry.texts[lan]});
    }
    for (int lan = 0; lan < kLanguages; ++lan) {
        for (int lesson = 1; lesson <= 4; ++lesson) {
            texts.push_back(
                {"lesson " + std::to_string(lesson), lan, Teach::lessonText(lesson, lan)});
        }
        texts.push_back({"swap instruction", lan, items::swapInstruction(lan)});
        // English keeps the scene's closing line.
        texts.push_back({"tutorial closing line", lan,
                         Teach5Text::closingText(lan).value_or("Let's go for a high score!")});
        for (int seconds : {1, 59, 61, 899, 3599, 86399}) {
            texts.push_back({"cooldown time", lan, items::remainingTimeText(seconds)});
        }
        texts.push_back({"download address", lan, scene::SceneOptions{}.downloadUrl});
        for (const char* text : kUntranslated)
            texts.push_back({"caption", lan, text});
    }
    return texts;
}

std::string codePoints(const std::vector<char32_t>& missing) {
    std::ostringstream out;
    for (char32_t c : missing)
        out << " U+" << std::hex << std::uppercase << static_cast<unsigned>(c);
    return out.str();
}

TEST(TextGlyphCoverage, EveryTextHasItsGlyphsInTheFaceOfItsLanguage) {
    backend::FontLibrary fonts;  // one library keeps the faces open across the texts
    for (const ShownText& shown : gameTexts()) {
        ASSERT_FALSE(shown.text.empty()) << shown.where << " in language " << shown.lan;
        const std::vector<char32_t> missing =
            fonts.missingGlyphs(engine::stripMarkup(shown.text), app::fontLanguageFor(shown.lan));
        EXPECT_TRUE(missing.empty())
            << shown.where << " in language " << shown.lan << " (\"" << shown.text << "\") lacks"
            << codePoints(missing) << " in the "
            << backend::fontLanguageName(app::fontLanguageFor(shown.lan)) << " face";
    }
}

// A string literal of a source file, unescaped, with the line it starts on.
struct Literal {
    int line;
    std::string text;
};

char unescaped(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        default:
            return c;  // \" \\ \' stand for themselves
    }
}

// The string literals of C++ source, comments and character literals skipped.
std::vector<Literal> stringLiterals(std::string_view source) {
    std::vector<Literal> literals;
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
        } else if (source.substr(i, 2) == "//") {
            while (i + 1 < source.size() && source[i + 1] != '\n')
                ++i;
        } else if (source.substr(i, 2) == "/*") {
            const std::size_t end = source.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? source.size() : end + 1;
            for (; i < stop; ++i)
                line += source[i] == '\n';
        } else if (c == '\'') {
            for (++i; i < source.size() && source[i] != '\''; ++i)
                i += source[i] == '\\';
        } else if (c == '"') {
            Literal literal{line, {}};
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    literal.text += unescaped(source[++i]);
                } else {
                    literal.text += source[i];
                }
            }
            literals.push_back(std::move(literal));
        }
    }
    return literals;
}

bool hasNonAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return true;
    }
    return false;
}

TEST(TextGlyphCoverage, ReadsTheLiteralsOfSourceCode) {
    const auto literals = stringLiterals(
        "// \"not this\"\nconst char* a = \"x\\\"y\";  /* \"nor\n this\" */\n"
        "char q = '\"'; auto b = \"第\" \"二\\n\";");
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].text, "x\"y");
    EXPECT_EQ(literals[0].line, 2);
    EXPECT_EQ(literals[1].text, "第");
    EXPECT_EQ(literals[2].text, "二\n");
    EXPECT_EQ(literals[2].line, 4);
}

TEST(TextGlyphCoverage, EveryTranslatedTextInTheSourcesIsChecked) {
    const std::vector<ShownText> texts = gameTexts();
    auto checked = [&](const std::string& piece) {
        for (const ShownText& shown : texts) {
            if (shown.text.find(piece) != std::string::npos) return true;
        }
        return false;
    };
    const std::filesystem::path root = LEXIFUSE_SOURCE_DIR;
    int files = 0;
    for (const char* folder : {"src/game", "src/scene"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source{std::istreambuf_iterator<char>(in), {}};
            for (const Literal& literal : stringLiterals(source)) {
                if (!hasNonAscii(literal.text)) continue;
                EXPECT_TRUE(checked(literal.text))
                    << entry.path().lexically_relative(root).string() << ":" << literal.line
                    << ": \"" << literal.text << "\" is not among the texts checked here";
            }
        }
    }
    EXPECT_GT(files, 20) << "the sources were not found under " << root;
}

}  // namespace
