// Every text the game can show has its glyphs in the face that draws it. The renderer draws all
// texts of a run in the face of the game's language, so each language is checked with the
// texts it translates and with those that stay the same in every language (numbers, times, the
// download address).
//
// The translated texts are the game's text table, walked id by id, and the sponsor panel of the
// desktop window. A second test reads the sources of the game, the scene and the window backend
// and fails on any text with a non-ASCII character that is in none of them, so a translated text
// cannot slip past the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/render/fonts.h"
#include "backend/stand_ins/sponsor_videos.h"
#include "engine/platform/language.h"
#include "engine/ui/markup.h"
#include "game/items/item_cooldown.h"
#include "game/texts/text_table.h"
#include "scene/scene_builder.h"

namespace {

using engine::Language;

struct ShownText {
    std::string where;
    Language language;
    std::string text;
};

// Texts that read the same in every language.
const char* const kUntranslated[] = {
    "0123456789",
    // Score popups: the points with their mark-up.
    "<color=#4DFFBDFF><size=72>200</size></color>",
    "<color=#000000FF><size=111>40000</size></color>",
};

void addSponsorPanel(std::vector<ShownText>& texts, Language language) {
    const auto& panel = backend::SponsorVideos::panelTexts(language);
    texts.push_back({"sponsor title", language, panel.title});
    texts.push_back({"sponsor subtitle", language, panel.subtitle});
    texts.push_back({"sponsor countdown", language,
                     std::string(panel.countdownBefore) + "5" + panel.countdownAfter});
}

// Every text the game can show, with the language it is shown in.
std::vector<ShownText> gameTexts() {
    std::vector<ShownText> texts;
    for (Language language : engine::kLanguages) {
        for (std::size_t i = 0; i < texts::kTextCount; ++i) {
            const auto id = static_cast<texts::TextId>(i);
            texts.push_back({std::string(texts::textName(id)), language,
                             std::string(texts::text(id, language))});
        }
        addSponsorPanel(texts, language);
        for (int seconds : {1, 59, 61, 899, 3599, 86399}) {
            texts.push_back({"cooldown time", language, items::remainingTimeText(seconds)});
        }
        texts.push_back({"download address", language, scene::SceneOptions{}.downloadUrl});
        for (const char* text : kUntranslated)
            texts.push_back({"caption", language, text});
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
        const char* language = engine::languageName(shown.language);
        ASSERT_FALSE(shown.text.empty()) << shown.where << " in " << language;
        const std::vector<char32_t> missing =
            fonts.missingGlyphs(engine::stripMarkup(shown.text), shown.language);
        EXPECT_TRUE(missing.empty())
            << shown.where << " in " << language << " (\"" << shown.text << "\") lacks"
            << codePoints(missing) << " in the " << language << " face";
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
    for (const char* folder : {"src/game", "src/scene", "src/backend/sdl"}) {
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
