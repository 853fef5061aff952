// When the running game next changes: a board left alone comes to rest (its looping animations
// rest too, and start again at the next tap), a cooldown on screen changes once a second, and in
// random play nothing that shows or is traced changes before the time the scene announces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/draw_builder.h"
#include "game/CommonCode/ugui_sprite_animation.h"
#include "item_session_fixture.h"
#include "support/saved_games.h"

namespace {

using namespace item_test;

constexpr float kFrame = app::GameSession::kFrameTime;
constexpr float kNever = engine::Component::kNoChange;

bool sameCommand(const engine::DrawCommand& a, const engine::DrawCommand& b) {
    const auto* imageA = std::get_if<engine::DrawImage>(&a);
    const auto* imageB = std::get_if<engine::DrawImage>(&b);
    if (imageA && imageB) {
        return imageA->sprite == imageB->sprite && imageA->centre == imageB->centre &&
               imageA->size == imageB->size && imageA->rotationDeg == imageB->rotationDeg &&
               imageA->tint == imageB->tint;
    }
    const auto* textA = std::get_if<engine::DrawText>(&a);
    const auto* textB = std::get_if<engine::DrawText>(&b);
    return textA && textB && textA->text == textB->text && textA->centre == textB->centre &&
           textA->size == textB->size && textA->scale == textB->scale &&
           textA->color == textB->color;
}

// What the scene shows now.
std::vector<engine::DrawCommand> picture(app::GameSession& s) {
    engine::DrawList list;
    engine::buildDrawList(s.scene(), list);
    return list.commands;
}

bool samePicture(const std::vector<engine::DrawCommand>& a,
                 const std::vector<engine::DrawCommand>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameCommand(a[i], b[i])) return false;
    }
    return true;
}

Stored nothingCounting() {
    Stored stored = support::gameWithItemsCoolingDown(kNow);
    stored["clearATimes"] = stored["swapTimes"] = 0;
    return stored;
}

const CommonCode::Tween* breathOf(Play& play, const std::string& button) {
    for (const auto& component : play.at(button).components()) {
        const auto* tween = dynamic_cast<const CommonCode::Tween*>(component.get());
        if (tween && tween->restsWhenIdle) return tween;
    }
    return nullptr;
}

TEST(NextChange, ABoardLeftAloneComesToRestAndATapWakesItsLoops) {
    Play play(nothingCounting());
    play.s.wait(1);
    EXPECT_EQ(play.s.scene().secondsUntilChange(), 0) << "the buttons breathe";
    play.s.wait(20);
    EXPECT_EQ(play.s.scene().secondsUntilChange(), kNever);
    const CommonCode::Tween* breath = breathOf(play, "Buttons/Next");
    ASSERT_NE(breath, nullptr);
    EXPECT_TRUE(breath->resting());
    const auto& sparkle = *play.at("Share/Sparkle").getComponent<CommonCode::UGUISpriteAnimation>();
    EXPECT_EQ(sparkle.mCurFrame, 0) << "the sparkle rests on its first frame";
    // At rest every button shows its own pose.
    EXPECT_EQ(play.at("Buttons/Next").localScale, (engine::Vec3{1, 1, 1}));

    const auto still = picture(play.s);
    play.s.wait(5);
    EXPECT_TRUE(samePicture(picture(play.s), still)) << "nothing moves while it rests";

    play.s.click({0, 900});  // a tap on nothing in particular
    play.s.frames(1);
    EXPECT_FALSE(breath->resting());
    EXPECT_EQ(play.s.scene().secondsUntilChange(), 0);
    play.s.wait(0.5f);
    EXPECT_FALSE(samePicture(picture(play.s), still)) << "the buttons breathe again";
}

TEST(NextChange, TheGameOverPanelComesToRestOnceItHasComeIn) {
    Play play(support::gameWithOneCellLeft(24));
    play.tap("Buttons/Next");
    play.s.wait(1);
    ASSERT_TRUE(play.shown("GameOver"));
    EXPECT_EQ(play.s.scene().secondsUntilChange(), 0) << "the panel comes in";
    play.s.wait(20);
    EXPECT_EQ(play.s.scene().secondsUntilChange(), kNever);
    const auto still = picture(play.s);
    play.s.wait(3);
    EXPECT_TRUE(samePicture(picture(play.s), still));
}

TEST(NextChange, ATutorialLessonLeftAloneComesToRest) {
    Play play(Stored{});  // a first start: lesson 1 points at its cell
    play.s.wait(20);
    // What still counts is the item cooldowns' clock, once a second, not the lesson.
    const float next = play.s.scene().secondsUntilChange();
    EXPECT_GT(next, 10 * kFrame);
    const auto still = picture(play.s);
    for (float elapsed = 0; elapsed + kFrame < next - 1e-4f; elapsed += kFrame) {
        play.s.frames(1);
        ASSERT_TRUE(samePicture(picture(play.s), still)) << elapsed << " s";
    }
}

TEST(NextChange, ACooldownOnScreenChangesOnceASecond) {
    Play play(support::gameWithItemsCoolingDown(kNow));
    play.s.wait(20);
    const std::string path = "Buttons/ClearA/Disabled/Time";
    for (int second = 0; second < 3; ++second) {
        const float next = play.s.scene().secondsUntilChange();
        ASSERT_GT(next, 0) << "second " << second;
        ASSERT_LE(next, 1.0f + 1e-4f);
        const std::string before = play.textAt(path);
        // The frames before the announced time leave the text as it is.
        float elapsed = 0;
        while (elapsed + kFrame < next - 1e-4f) {
            play.s.frames(1);
            elapsed += kFrame;
            ASSERT_EQ(play.textAt(path), before) << "after " << elapsed << " s";
        }
        while (play.textAt(path) == before && elapsed < 2) {
            play.s.frames(1);
            elapsed += kFrame;
        }
        EXPECT_LT(elapsed, next + 2 * kFrame) << "the text changed when announced";
    }
}

// Random play with calm spells and restarts: whenever the scene says the next change is more than a
// frame away, the frames up to then change nothing that shows, sounds or is stored.
void playRandomlyAndCheckTheCalm(Play& play) {
    std::mt19937 random(11);
    int restsChecked = 0;
    for (int step = 0; step < 200; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (play.shown("GameOver")) {
            play.s.tap("GameOver/Restart");
        } else if (action < 5) {
            play.s.tapCell(std::uniform_int_distribution<int>(0, 24)(random));
        } else if (action == 5) {
            play.s.tap("Buttons/Next");
        } else if (action == 6) {
            play.s.tap("Buttons/ClearA");
        }
        // Some actions are followed by the time it takes to calm down (the loops rest).
        const int calmFrames = action >= 8 ? 400 : 1;
        float next = 0;
        for (int frame = 0; frame < calmFrames && next <= kFrame; ++frame) {
            play.s.frames(1);
            next = play.s.scene().secondsUntilChange();
        }
        if (next <= kFrame) continue;
        ++restsChecked;
        const auto still = picture(play.s);
        const std::size_t traced = play.s.trace().size();
        const float horizon = std::min(next, 12.0f);
        for (float elapsed = 0; elapsed + kFrame < horizon - 1e-4f; elapsed += kFrame) {
            play.s.frames(1);
            ASSERT_TRUE(samePicture(picture(play.s), still))
                << "step " << step << ": changed " << elapsed << " s into " << next << " s";
            ASSERT_EQ(play.s.trace().size(), traced)
                << "step " << step << ": " << play.s.trace().back();
        }
    }
    EXPECT_GT(restsChecked, 20);
}

TEST(NextChange, NothingChangesBeforeTheAnnouncedTime) {
    for (const bool cooling : {true, false}) {
        SCOPED_TRACE(cooling ? "cooldowns counting" : "nothing counting");
        Play play(cooling ? support::gameWithItemsCoolingDown(kNow) : nothingCounting());
        playRandomlyAndCheckTheCalm(play);
    }
}

}  // namespace
