// Nothing drawn where it does not belong, read from pixels: score popups over the right-hand
// column stay on the canvas with their number inside the pill, and at game over the leaderboard
// and rating buttons sit on the panel's card with nothing of the item bar between them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "board_play_fixture.h"
#include "engine/render/draw_builder.h"
#include "item_session_fixture.h"
#include "scene/art.h"
#include "scene/presentation_art.h"
#include "support/render_test_support.h"

namespace {

using backend::testing::distance;
using backend::testing::Rgb;
using backend::testing::rgbAt;
using backend::testing::rgbAtCanvas;
using backend::testing::rgbOf;

backend::RgbaImage screenshotOf(app::GameSession& session) {
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    return backend::testing::render(list);
}

// The popup's pill as drawn: centre and size, canvas units.
std::optional<engine::DrawImage> drawnPill(app::GameSession& session) {
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    for (const auto& command : list.commands) {
        const auto* image = std::get_if<engine::DrawImage>(&command);
        if (image && image->sprite->name == "score-popup-pill") return *image;
    }
    return std::nullopt;
}

// The canvas box of the pixels within `tolerance` of `ink` inside `box` (centre, size).
backend::testing::InkBox inkInside(const backend::RgbaImage& image, Rgb ink, engine::Vec2 centre,
                                   engine::Vec2 size, int tolerance = 40) {
    backend::testing::InkBox found{image.width, image.height, -1, -1};
    const int left = std::max(0, static_cast<int>(540 + centre.x - size.x / 2));
    const int right = std::min(image.width - 1, static_cast<int>(540 + centre.x + size.x / 2));
    const int top = std::max(0, static_cast<int>(960 - centre.y - size.y / 2));
    const int bottom = std::min(image.height - 1, static_cast<int>(960 - centre.y + size.y / 2));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (distance(rgbAt(image, x, y), ink) > tolerance) continue;
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            found.right = std::max(found.right, x);
            found.bottom = std::max(found.bottom, y);
        }
    }
    return found.right < 0 ? backend::testing::InkBox{} : found;
}

struct PopupCase {
    std::string name;
    std::map<int, int> letters;  // around the tapped cell
    int cell;
    Rgb textInk;
    engine::Color pill;
};

TEST(PopupLook, BonusPopupsOverTheRightColumnStayOnTheCanvasAndHoldTheirNumber) {
    const Rgb magenta{0xF9, 0x4A, 0xFB};
    const Rgb black{0, 0, 0};
    const std::vector<PopupCase> cases = {
        {"10000 in cell 4", {{3, 7}, {9, 7}, {20, 1}}, 4, magenta, scene::art::kPopupPillDark},
        {"10000 in cell 24", {{23, 7}, {19, 7}, {0, 1}}, 24, magenta, scene::art::kPopupPillDark},
        {"40000 in cell 13 (black on the light pill)",
         {{12, 6}, {14, 6}, {8, 6}, {18, 6}, {0, 1}},
         13,
         black,
         scene::art::kPopupPillLight},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        item_test::Play play(play_test::storedBoard(c.letters));
        play.tapCell(c.cell);
        play_test::landMove(play.s);
        play.s.frames(2);  // the popup has started and written its number
        const std::optional<engine::DrawImage> pill = drawnPill(play.s);
        ASSERT_TRUE(pill);
        const backend::RgbaImage image = screenshotOf(play.s);
        const Rgb pillColour = rgbOf(c.pill);
        // Not one pixel of the pill in the canvas's last column (or its first).
        for (int y = 0; y < image.height; ++y) {
            ASSERT_GT(distance(rgbAt(image, image.width - 1, y), pillColour), 12) << "y " << y;
            ASSERT_GT(distance(rgbAt(image, 0, y), pillColour), 12) << "y " << y;
        }
        EXPECT_LE(pill->centre.x + pill->size.x / 2, 540 - 8);
        // The whole number is drawn on the pill, clear of its rounded ends.
        const auto ink = inkInside(image, c.textInk, pill->centre, pill->size * 1.6f);
        ASSERT_FALSE(ink.empty());
        const float pillLeft = 540 + pill->centre.x - pill->size.x / 2;
        const float pillRight = 540 + pill->centre.x + pill->size.x / 2;
        const float ends = pill->size.y / 4;
        EXPECT_GE(ink.left, pillLeft + ends) << "pill " << pillLeft << " to " << pillRight;
        EXPECT_LE(ink.right, pillRight - ends) << "pill " << pillLeft << " to " << pillRight;
        EXPECT_GE(ink.top, 960 - pill->centre.y - pill->size.y / 2);
        EXPECT_LE(ink.bottom, 960 - pill->centre.y + pill->size.y / 2);
    }
}

TEST(GameOverLook, TheLeaderboardAndRatingButtonsSitOnTheCardWithNoTimerBetweenThem) {
    // A full board with both items cooling down: the item bar shows its timers under the veil.
    item_test::Stored stored = board_test::boardWithEmptyTail(0);
    stored["clearATimes"] = 1;
    stored["swapTimes"] = 1;
    stored["startTime"] = item_test::kNow;
    stored["swapStartTime"] = item_test::kNow;
    item_test::Play play(stored);
    play.s.wait(3);
    ASSERT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    ASSERT_FALSE(play.textAt("Buttons/ClearA/Disabled/Time").empty()) << "a timer is showing";
    const backend::RgbaImage image = screenshotOf(play.s);

    const engine::Vec2 rank = play.at("GameOver/Rank").worldPosition().xy();
    const engine::Vec2 rate = play.at("GameOver/Rate").worldPosition().xy();
    const engine::Vec2 card = play.at("GameOver/Backdrop/Card").worldPosition().xy();
    const engine::Vec2 cardSize = play.at("GameOver/Backdrop/Card").size;
    for (const engine::Vec2 button : {rank, rate}) {
        EXPECT_LE(std::abs(button.x - card.x) + 85, cardSize.x / 2);
        EXPECT_LE(std::abs(button.y - card.y) + 85, cardSize.y / 2);
    }
    // Between the two buttons, only the card's own colour.
    const Rgb cardColour = rgbOf(scene::art::palette::kCard);
    for (float y = rank.y - 85; y <= rank.y + 85; y += 1) {
        for (float x = rank.x + 90; x <= rate.x - 90; x += 1) {
            ASSERT_LE(distance(rgbAtCanvas(image, {x, y}), cardColour), 6) << x << ", " << y;
        }
    }
}

}  // namespace
