// Every instruction of the tip plate, in every language, fits the plate at the scene's font
// without leaving a word (or a character and its full stop) alone on a line: laid out as the
// renderer lays out the tip's text, with the tip's own font size, box and line balancing.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "backend/render/fonts.h"
#include "backend/render/text_layout.h"
#include "backend/text/utf8.h"
#include "engine/ui/graphics.h"
#include "engine/ui/markup.h"
#include "game/texts/text_table.h"
#include "tutorial_fixture.h"

namespace {

// Closing punctuation and spaces do not count as a character of their own.
bool countsAsCharacter(char32_t c) {
    if (c == U' ' || c == U'\u3000') return false;
    const bool cjkPunctuation = (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) ||
                                (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20);
    const bool latinPunctuation = c == U'.' || c == U',' || c == U'!' || c == U'?' || c == U'"';
    return !cjkPunctuation && !latinPunctuation;
}

// Whether a wrapped line holds enough not to look left behind: two words of Latin text, or
// three characters (besides punctuation) of CJK text, where a short word is two characters.
bool holdsEnough(const std::string& line) {
    int words = 0, characters = 0;
    bool inWord = false, cjk = false;
    for (char32_t c : backend::decodeUtf8(line)) {
        cjk = cjk || backend::isCjk(c);
        if (c == U' ') {
            inWord = false;
            continue;
        }
        if (!inWord) ++words;
        inWord = true;
        characters += countsAsCharacter(c);
    }
    return cjk ? characters >= 3 : words >= 2;
}

std::string lineText(const backend::TextLine& line) {
    std::string text;
    for (const backend::LineSpan& span : line.spans)
        text += span.text;
    return text;
}

TEST(TipLines, NoInstructionLeavesAWordOrCharacterAloneOnALine) {
    auto session = tutorial_test::firstRun();
    engine::Element* tip = session->scene().find("Tip");
    ASSERT_NE(tip, nullptr);
    const engine::Text& text = *tip->getComponent<engine::Text>();
    ASSERT_TRUE(text.wrap);
    backend::FontLibrary fonts;
    for (int lan = 0; lan < 4; ++lan) {
        std::vector<std::string> instructions;
        for (const texts::TextId id :
             {texts::TextId::Lesson1, texts::TextId::Lesson2, texts::TextId::Lesson3,
              texts::TextId::Lesson4, texts::TextId::SwapInstruction, texts::TextId::ItemTip}) {
            instructions.emplace_back(texts::text(id, lan));
        }
        const engine::Language language = engine::languageOfCode(lan);
        for (const std::string& instruction : instructions) {
            SCOPED_TRACE("language " + std::to_string(lan) + ": " + instruction);
            // Each paragraph on its own, so that a line is known to be a wrapped one.
            std::size_t start = 0;
            int totalLines = 0;
            while (start <= instruction.size()) {
                const std::size_t end = std::min(instruction.find('\n', start), instruction.size());
                const std::string paragraph = instruction.substr(start, end - start);
                start = end + 1;
                const auto runs = engine::parseMarkup(paragraph, {}, text.fontSize);
                const auto measure = [&](std::size_t run, std::string_view piece) -> float {
                    TTF_Font* font =
                        fonts.font(language, text.bold, static_cast<int>(runs[run].size));
                    int width = 0, height = 0;
                    if (!font || piece.empty()) return 0;
                    TTF_SizeUTF8(font, std::string(piece).c_str(), &width, &height);
                    return static_cast<float>(width);
                };
                const auto lines = text.balance
                                       ? backend::breakBalancedLines(runs, tip->size.x, measure)
                                       : backend::breakLines(runs, tip->size.x, measure);
                totalLines += static_cast<int>(std::max<std::size_t>(lines.size(), 1));
                if (lines.size() < 2) continue;
                for (const backend::TextLine& line : lines) {
                    EXPECT_TRUE(holdsEnough(lineText(line)))
                        << "alone on a line: \"" << lineText(line) << "\"";
                    EXPECT_LE(line.width, tip->size.x);
                }
            }
            // The plate holds every line.
            EXPECT_LE(static_cast<float>(totalLines) * backend::kLineSpacing * text.fontSize,
                      tip->size.y);
        }
    }
}

}  // namespace
