// Every text of the scene reads against what is drawn behind it, to WCAG AA: 4.5:1, or 3:1 for
// large text. The scene is run into each of its screens in the four languages; for every text
// of the draw list, the colour behind its centre is found by painting the sprite parts drawn
// before it at that point (with their tints and the canvas groups' alpha), and each colour of
// its mark-up is checked against it. Preview letters are checked the same way: their glyph
// against the empty cell they stand on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "board_play_fixture.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/contrast.h"
#include "engine/ui/markup.h"
#include "game/board/letter_images.h"
#include "game/texts/text_table.h"
#include "item_session_fixture.h"
#include "scene/service_panels_scene.h"
#include "scene/settings_art.h"
#include "share_fixture.h"
#include "tutorial_fixture.h"

namespace {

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

bool insideRoundedRect(Vec2 p, const SpritePart& part, Vec2 box) {
    const Vec2 half{std::fabs(part.size.x * box.x) / 2, std::fabs(part.size.y * box.y) / 2};
    const Vec2 d{std::fabs(p.x - part.centre.x * box.x), std::fabs(p.y - part.centre.y * box.y)};
    if (d.x > half.x || d.y > half.y) return false;
    const float minSide = 2 * std::min(half.x, half.y);
    const float radius = std::min(part.cornerRadius * minSide, minSide / 2);
    const Vec2 corner{d.x - (half.x - radius), d.y - (half.y - radius)};
    const bool inCorner = corner.x > 0 && corner.y > 0;
    if (inCorner && std::hypot(corner.x, corner.y) > radius) return false;
    if (part.stroke <= 0) return true;
    const float band = part.stroke * minSide;
    return d.x > half.x - band || d.y > half.y - band;  // on the outline, not inside it
}

bool insideEllipse(Vec2 p, const SpritePart& part, Vec2 box) {
    const Vec2 half{std::fabs(part.size.x * box.x) / 2, std::fabs(part.size.y * box.y) / 2};
    if (half.x <= 0 || half.y <= 0) return false;
    const float dx = (p.x - part.centre.x * box.x) / half.x;
    const float dy = (p.y - part.centre.y * box.y) / half.y;
    const float r = dx * dx + dy * dy;
    if (r > 1) return false;
    if (part.stroke <= 0) return true;
    const float band = part.stroke * 2 * std::min(half.x, half.y) / std::max(half.x, half.y);
    return std::sqrt(r) > 1 - band;
}

bool insidePolygon(Vec2 p, const SpritePart& part, Vec2 box) {
    bool inside = false;
    const auto& pts = part.points;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a{pts[i].x * box.x, pts[i].y * box.y};
        const Vec2 b{pts[j].x * box.x, pts[j].y * box.y};
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether a filled part of the sprite covers `p` (relative to the image's centre). Glyphs and
// QR cells are left out: texts are never placed on them.
bool covers(const SpritePart& part, Vec2 p, Vec2 box) {
    switch (part.kind) {
        case SpritePart::Kind::RoundedRect:
            return insideRoundedRect(p, part, box);
        case SpritePart::Kind::Ellipse:
            return insideEllipse(p, part, box);
        case SpritePart::Kind::Polygon:
            return part.points.size() >= 3 && insidePolygon(p, part, box);
        default:
            return false;
    }
}

Color tinted(Color part, Color tint) {
    return {part.r * tint.r, part.g * tint.g, part.b * tint.b, part.a * tint.a};
}

// The colour at `point` once the first `count` commands of `list` are painted.
Color colourBehind(const engine::DrawList& list, std::size_t count, Vec2 point) {
    Color colour = list.background;
    for (std::size_t i = 0; i < count; ++i) {
        const auto* image = std::get_if<DrawImage>(&list.commands[i]);
        if (!image) continue;
        const Vec2 p = point - image->centre;
        for (const SpritePart& part : image->sprite->parts) {
            if (covers(part, p, image->size)) {
                colour = engine::blendOver(tinted(part.color, image->tint), colour);
            }
        }
    }
    return colour;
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

// Whether an image drawn after command `index` hides `point` (a veil over the board dims the
// texts below it: they are not read then, the panel on top is).
bool coveredLater(const engine::DrawList& list, std::size_t index, Vec2 point) {
    for (std::size_t i = index + 1; i < list.commands.size(); ++i) {
        const auto* image = std::get_if<DrawImage>(&list.commands[i]);
        if (!image) continue;
        for (const SpritePart& part : image->sprite->parts) {
            if (part.color.a * image->tint.a >= 0.5f &&
                covers(part, point - image->centre, image->size)) {
                return true;
            }
        }
    }
    return false;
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
        session->tap("Teach/Lesson1/Cell2");
        session->wait(2);
        expectReadableTexts(*session, std::string(language) + " lesson 2");
        for (auto* panel : {"Teach/Lesson1", "Teach/Lesson2", "Teach/Lesson3", "Teach/Lesson4"})
            session->scene().find(panel)->setActive(false);
        show(*session, "Teach/Closing");
        show(*session, "Teach/Finish");
        session->wait(1);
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

TEST(TextContrast, APreviewLetterReadsOnItsEmptyCell) {
    // Previews of every letter on an otherwise empty board. Deals store only "A" to "C" as
    // previews (the start-up drops any other), so the later letters are shown directly.
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        item_test::Play play(play_test::storedBoard({{0, 1}}, {{12, 1}, {18, 1}}));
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

}  // namespace
