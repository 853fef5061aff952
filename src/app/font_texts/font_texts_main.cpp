// Prints the characters the game can show, one line per font the game ships: "latin", "sc",
// "tc" and "jp", each followed by a space and its characters (UTF-8, each once, in code point
// order). The font build subsets the game's fonts to these lines, so a text added to the text
// table or the sponsor panel is in the next build's fonts without a list to keep by hand.
//
// Every font carries the printable ASCII characters: digits and letters, the download and
// rating addresses, the scores, times and numbers the game prints. A CJK font also carries its
// language's texts; the Latin font the English ones.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "backend/stand_ins/sponsor_videos.h"
#include "backend/text/utf8.h"
#include "engine/platform/language.h"
#include "engine/ui/markup.h"
#include "game/texts/text_table.h"
#include "scene/scene_builder.h"

namespace {

using engine::Language;

void addUtf8(std::set<char32_t>& characters, std::string_view text) {
    for (char32_t c : backend::decodeUtf8(text)) {
        if (c >= 0x20 && c != 0x7F) characters.insert(c);
    }
}

std::string utf8Of(const std::set<char32_t>& characters) {
    std::string out;
    for (char32_t c : characters)
        backend::appendUtf8(out, c);
    return out;
}

// The characters of every text the game shows in `language`.
std::set<char32_t> charactersOf(Language language) {
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        characters.insert(c);
    for (std::size_t i = 0; i < texts::kTextCount; ++i) {
        const auto id = static_cast<texts::TextId>(i);
        addUtf8(characters, engine::stripMarkup(texts::text(id, language)));
    }
    const auto& panel = backend::SponsorVideos::panelTexts(language);
    for (const char* text :
         {panel.title, panel.subtitle, panel.countdownBefore, panel.countdownAfter})
        addUtf8(characters, text);
    const scene::SceneOptions options;
    addUtf8(characters, options.downloadUrl);
    addUtf8(characters, options.rateUrl);
    return characters;
}

}  // namespace

int main() {
    const std::pair<const char*, Language> fonts[] = {
        {"latin", Language::English},
        {"sc", Language::SimplifiedChinese},
        {"tc", Language::TraditionalChinese},
        {"jp", Language::Japanese},
    };
    for (const auto& [name, language] : fonts)
        std::printf("%s %s\n", name, utf8Of(charactersOf(language)).c_str());
    return 0;
}
