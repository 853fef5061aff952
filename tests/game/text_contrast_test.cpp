// Every text of the scene reads against what is drawn behind it, to WCAG AA: 4.5:1, or 3:1 for
// large text; and every screen holds on a small phone (screen_layout.h): texts large enough,
// none over another, tap targets a thumb can hit, none over another. The scene is run into each of
// its screens in the four languages; for every text of the draw list, the colour behind its centre
// is found by painting the sprite parts drawn before it at that point (with their tints and the
// canvas groups' alpha), and each colour of its mark-up is checked against it. Preview letters are
// checked the same way: their glyph against the empty cell they stand on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "backend/stand_ins/sponsor_videos.h"
#include "board_play_fixture.h"
#include "draw_probe.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/contrast.h"
#include "engine/ui/markup.h"
#include "game/board/letter_images.h"
#include "game/screens/store_note.h"
#include "game/texts/text_table.h"
#include "item_session_fixture.h"
#include "scene/service_panels_scene.h"
#include "scene/settings_art.h"
#include "screen_layout.h"
#include "share_fixture.h"
#include "tutorial_fixture.h"

namespace {

using draw_probe::colourBehind;
using draw_probe::coveredLater;
using draw_probe::tinted;
using engine::Color;
using engine::DrawImage;
using engine::DrawText;
using engine::SpritePart;
using engine::Vec2;

// Large text in canvas units: the canvas is 1080 units across a phone about 360 CSS pixels
// wide, so 24 px is 72 units and 18.7 px bold is 56 units.
bool isLarge(const DrawText& text, float size) {
    const float units = size * std::fabs(text.scale);
    return units >= 72 || (text.bold && units >= 56);
}

std::string hex(Color c) {
    std::ostringstream out;
    out << std::hex;
    for (float channel : {c.r, c.g, c.b}) {
        const int v = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
        out << (v < 16 ? "0" : "") << v;
    }
    return "#" + out.str();
}

// Every text of the scene as it is drawn now and not hidden below a panel, checked; `where`
// names the screen.
void expectReadableTexts(app::GameSession& session, const std::string& where) {
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    int checked = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const auto* text = std::get_if<DrawText>(&list.commands[i]);
        if (!text || text->color.a < 0.99f) continue;  // still fading in
        if (coveredLater(list, i, text->centre)) continue;
        const Color behind = colourBehind(list, i, text->centre);
        for (const engine::TextRun& run :
             engine::parseMarkup(text->text, text->color, text->fontSize)) {
            if (run.text.find_first_not_of(" \n") == std::string::npos) continue;
            const Color ink = engine::blendOver(run.color, behind);
            const float ratio = engine::contrastRatio(ink, behind);
            const float needed =
                isLarge(*text, run.size) ? engine::kContrastLargeText : engine::kContrastText;
            ++checked;
            EXPECT_GE(ratio, needed) << where << ": \"" << run.text << "\" " << hex(ink) << " on "
                                     << hex(behind) << " is " << ratio << ":1";
        }
    }
    EXPECT_GT(checked, 0) << where << ": no text drawn";
    layout_test::expectLegibleScreen(session, where);
}

const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Japanese"};

void show(app::GameSession& session, const std::string& path) {
    engine::Element* element = session.scene().find(path);
    ASSERT_NE(element, nullptr) << path;
    element->setActive(true);
}

TEST(TextContrast, PlayWithTimersOffersAndEveryTip) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        // Both items cooling down, a stuck board for the red item tip.
        item_test::Stored stored = item_test::itemGame(item_test::lettersWithAPair(), 1);
        item_test::Play play(stored, {}, language);
        play.s.wait(1);
        show(play.s, "Buttons/ClearA/Disabled/Offer");
        show(play.s, "Buttons/Swap/Disabled/Offer");
        // The note as while the store takes no writes (the store here is healthy).
        play.at("StoreHealth").getComponent<StoreNote>()->setEnabled(false);
        show(play.s, "StoreHealth/NotKept");
        play.s.frames(1);
        expectReadableTexts(play.s, std::string(language) + " play");
        Game& game = play.game();
        game.tipText->setText(std::string(texts::text(texts::TextId::ItemTip, game.lan)));
        game.tipText->element().setActive(true);
        play.s.frames(1);
        expectReadableTexts(play.s, std::string(language) + " item tip");
    }
}

TEST(TextContrast, UsableAndArmedItemsWithTheirCaptionsAndTheItemsHint) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        item_test::Play play(item_test::itemGame(item_test::lettersWithAPair(), 0), {}, language);
        play.s.wait(1);
        ASSERT_TRUE(play.shown("ItemsHint"));
        expectReadableTexts(play.s, std::string(language) + " usable items");
        play.tap("Buttons/Swap");
        play.s.wait(1);
        ASSERT_TRUE(play.shown("Buttons/Swap/Activation"));
        expectReadableTexts(play.s, std::string(language) + " swap armed");
    }
}

TEST(TextContrast, ScorePopupsOfEveryKind) {
    struct Merge {
        const char* kind;
        std::map<int, int> letters;  // around cell 12
    };
    const Merge merges[] = {
        {"pair", play_test::aroundCentre(1, 1, 0, 0)},
        {"three", play_test::aroundCentre(1, 1, 1, 0)},
        {"four beyond G", play_test::aroundCentre(7, 7, 7, 7)},
        {"10000", play_test::aroundCentre(7, 7, 0, 0)},
        {"20000", play_test::aroundCentre(7, 7, 7, 0)},
        {"40000", play_test::aroundCentre(6, 6, 6, 6)},
    };
    for (const Merge& merge : merges) {
        SCOPED_TRACE(merge.kind);
        item_test::Play play(play_test::storedBoard(merge.letters));
        play.tapCell(12);
        play_test::landMove(play.s);
        play.s.frames(2);
        ASSERT_NE(play.game().AddSco.get(), nullptr) << "a popup shows";
        expectReadableTexts(play.s, merge.kind);
    }
}

TEST(TextContrast, GameOverAndEveryPanel) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        item_test::Stored stored = board_test::boardWithEmptyTail(0);
        item_test::Play play(stored, {}, language);
        play.s.wait(3);
        expectReadableTexts(play.s, std::string(language) + " game over");

        share_test::Setup setup;
        setup.language = language;
        auto session = share_test::startSession(setup);
        session->tap("Share");
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " QR panel");
        session->tap("QR");
        session->frames(1);
        ASSERT_TRUE(scene::openLeaderboardPanel(session->scene()));
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " leaderboard");
        session->tap("Leaderboard");
        ASSERT_TRUE(scene::openAchievementsPanel(session->scene()));
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " achievements");
        session->tap("Achievements");
        show(*session, "AdError");
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " ad-failure notice");
    }
}

TEST(TextContrast, TheTutorialFromItsFirstLessonToItsClosingPanel) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        auto session = tutorial_test::firstRun(language);
        session->frames(2);
        expectReadableTexts(*session, std::string(language) + " lesson 1");
        tutorial_test::playLessonStep(*session, 1, 2);
        expectReadableTexts(*session, std::string(language) + " lesson 2");
        tutorial_test::playLessonStep(*session, 2, 2);
        tutorial_test::playLessonStep(*session, 2, 7);
        expectReadableTexts(*session, std::string(language) + " lesson 3");
        tutorial_test::playLessonStep(*session, 3, 2);
        expectReadableTexts(*session, std::string(language) + " lesson 4");
        tutorial_test::playLessonStep(*session, 4, 2);
        session->wait(1);
        ASSERT_EQ(tutorial_test::shownPanels(*session), std::vector<std::string>{"Closing"});
        expectReadableTexts(*session, std::string(language) + " closing panel");
    }
}

// The dark theme as the settings put it in force.
void darken(app::GameSession& session) {
    session.scene().setColourScheme(scene::art::darkColours());
}

TEST(TextContrast, TheSettingsHowToPlayAndTheRecordsInBothThemes) {
    for (const bool dark : {false, true}) {
        for (const char* language : kLanguages) {
            const std::string where = std::string(language) + (dark ? " dark" : " light");
            SCOPED_TRACE(where);
            item_test::Stored stored = item_test::itemGame(item_test::lettersWithAPair(), 0);
            stored["gamesPlayed"] = 12;
            stored["bestLevel"] = 6;
            item_test::Play play(stored, {}, language);
            if (dark) darken(play.s);
            play.s.wait(1);
            play.tap("Buttons/Settings");
            play.s.wait(1);
            expectReadableTexts(play.s, where + " settings");
            play.tap("SettingsPanel/Help");
            play.s.wait(1);
            expectReadableTexts(play.s, where + " how to play");

            // A game ends with its records; "New best!" is shown as after a game that raised the
            // best score (a resumed full board raises nothing itself).
            item_test::Stored full = board_test::boardWithEmptyTail(0);
            full["score"] = 50;
            item_test::Play ended(full, {}, language);
            if (dark) darken(ended.s);
            ended.s.wait(3);
            ended.at("GameOver/Backdrop/Card/NewBest").setActive(true);
            ended.s.frames(1);
            ASSERT_TRUE(ended.shown("GameOver/Backdrop/Card/NewBest"));
            expectReadableTexts(ended.s, where + " game over with its records");
        }
    }
}

TEST(TextContrast, PlayPanelsAndTheTutorialInTheDarkTheme) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        item_test::Play play(item_test::itemGame(item_test::lettersWithAPair(), 1), {}, language);
        darken(play.s);
        play.s.wait(1);
        show(play.s, "Buttons/ClearA/Disabled/Offer");
        play.s.frames(1);
        expectReadableTexts(play.s, std::string(language) + " dark play");
        Game& game = play.game();
        game.tipText->setText(std::string(texts::text(texts::TextId::ItemTip, game.lan)));
        game.tipText->element().setActive(true);
        play.s.frames(1);
        expectReadableTexts(play.s, std::string(language) + " dark item tip");

        share_test::Setup setup;
        setup.language = language;
        auto session = share_test::startSession(setup);
        darken(*session);
        session->tap("Share");
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " dark QR panel");
        session->tap("QR");
        session->frames(1);
        ASSERT_TRUE(scene::openLeaderboardPanel(session->scene()));
        session->wait(1);
        expectReadableTexts(*session, std::string(language) + " dark leaderboard");

        auto tutorial = tutorial_test::firstRun(language);
        darken(*tutorial);
        tutorial->frames(2);
        expectReadableTexts(*tutorial, std::string(language) + " dark lesson 1");
    }
}

TEST(TextContrast, APreviewLetterReadsOnItsEmptyCellInBothThemes) {
    // Previews of every letter on an otherwise empty board. Deals store only "A" to "C" as
    // previews (the start-up drops any other), so the later letters are shown directly.
    for (const bool dark : {false, true}) {
        for (int level = 1; level <= 7; ++level) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + " level " + std::to_string(level));
            item_test::Play play(play_test::storedBoard({{0, 1}}, {{12, 1}, {18, 1}}));
            if (dark) darken(play.s);
            board::showPreview(play.game(), 12, level);
            board::showPreview(play.game(), 18, level);
            play.s.wait(1);
            engine::DrawList list;
            engine::buildDrawList(play.s.scene(), list);
            const Vec2 cell = play.at("Board/Cell12").worldPosition().xy();
            // The glyph's colour is the one painted at the glyph by the last image at the cell.
            std::size_t last = 0;
            Color glyph{};
            bool found = false;
            for (std::size_t i = 0; i < list.commands.size(); ++i) {
                const auto* image = std::get_if<DrawImage>(&list.commands[i]);
                if (!image || !(image->centre == cell)) continue;
                for (const SpritePart& part : image->sprite->parts) {
                    if (part.kind != SpritePart::Kind::Glyph) continue;
                    glyph = tinted(part.color, image->tint);
                    last = i;
                    found = true;
                }
            }
            ASSERT_TRUE(found) << "a glyph is drawn on the preview";
            const Color behind = colourBehind(list, last, cell + Vec2{0, -70});
            const Color ink = engine::blendOver(glyph, behind);
            EXPECT_GE(engine::contrastRatio(ink, behind), engine::kContrastLargeText)
                << hex(ink) << " on " << hex(behind);
        }
    }
}

// The sponsor's video panel of the window and the page, drawn alone: its words in every
// language are large enough and apart, and its close button takes a thumb's tap anywhere in a
// 144-unit square round it.
TEST(ScreenLayout, TheVideoPanelInEveryLanguage) {
    const engine::Language languages[] = {
        engine::Language::English, engine::Language::SimplifiedChinese,
        engine::Language::TraditionalChinese, engine::Language::Japanese};
    const float reach = layout_test::kMinTargetUnits / 2;
    const Vec2 corners[] = {{reach, reach}, {-reach, reach}, {reach, -reach}, {-reach, -reach}};
    for (const engine::Language language : languages) {
        SCOPED_TRACE(static_cast<int>(language));
        backend::SponsorVideos videos(true);
        videos.setLanguage(language);
        videos.first().show("item", [](engine::VideoResult) {});
        ASSERT_TRUE(videos.isOpen());
        engine::DrawList list;
        videos.appendTo(list);
        layout_test::expectLegibleTexts(list, language, "video panel");
        for (const Vec2 corner : corners) {
            videos.tap(backend::SponsorVideos::kCloseButton + corner);
            EXPECT_FALSE(videos.isOpen()) << "a tap at " << corner.x << ", " << corner.y;
            videos.pump();
            videos.first().show("item", [](engine::VideoResult) {});
        }
    }
}

}  // namespace
