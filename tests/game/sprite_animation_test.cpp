// The flip-book sprite animation, stepped by a running session at 30 frames per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphics.h"
#include "game/CommonCode/ugui_sprite_animation.h"
#include "share_fixture.h"

namespace {

using CommonCode::UGUISpriteAnimation;

engine::SpritePtr named(std::string name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

class SpriteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = share_test::startSession();
        engine::Element& holder = session_->scene().createElement("FlipBook");
        image_ = &holder.addComponent<engine::Image>();
        image_->sprite = named("before");
        animation_ = &holder.addComponent<UGUISpriteAnimation>();
    }

    // Three frames f0, f1, f2 at 5 per second.
    void useThreeFrames(bool autoPlay, bool loop) {
        animation_->SpriteFrames = {named("f0"), named("f1"), named("f2")};
        animation_->AutoPlay = autoPlay;
        animation_->Loop = loop;
    }

    std::string shown() const { return image_->sprite ? image_->sprite->name : "<none>"; }

    // Runs `count` frames and lists "frame:sprite" for each frame in which the sprite changed,
    // counting frames from 1.
    std::vector<std::string> changes(int count) {
        std::vector<std::string> seen;
        for (int frame = 1; frame <= count; ++frame) {
            const std::string before = shown();
            session_->frames(1);
            if (shown() != before) seen.push_back(std::to_string(frame) + ":" + shown());
        }
        return seen;
    }

    std::unique_ptr<app::GameSession> session_;
    engine::Image* image_ = nullptr;
    UGUISpriteAnimation* animation_ = nullptr;
};

TEST_F(SpriteAnimationTest, SetUpFindsTheImageOnItsElement) {
    EXPECT_EQ(animation_->ImageSource, image_);
    EXPECT_FLOAT_EQ(animation_->FPS, 5);
    EXPECT_FALSE(animation_->IsPlaying);
    EXPECT_TRUE(animation_->Foward);
}

TEST_F(SpriteAnimationTest, FivePerSecondChangesEverySeventhFrameAndStopsPastTheEnd) {
    useThreeFrames(/*autoPlay=*/true, /*loop=*/false);
    EXPECT_EQ(changes(20), (std::vector<std::string>{"7:f1", "14:f2"}));
    EXPECT_TRUE(animation_->IsPlaying);
    session_->frames(1);  // frame 21: past the last frame
    EXPECT_FALSE(animation_->IsPlaying);
    EXPECT_EQ(animation_->mCurFrame, 3);
    EXPECT_EQ(shown(), "f2");
    EXPECT_TRUE(changes(30).empty());
}

TEST_F(SpriteAnimationTest, LoopingWrapsAroundAtBothEnds) {
    useThreeFrames(/*autoPlay=*/true, /*loop=*/true);
    EXPECT_EQ(changes(28), (std::vector<std::string>{"7:f1", "14:f2", "21:f0", "28:f1"}));
    animation_->PlayReverse();
    EXPECT_EQ(changes(21), (std::vector<std::string>{"7:f0", "14:f2", "21:f1"}));
}

TEST_F(SpriteAnimationTest, WithoutAutoPlayNothingRunsUntilPlay) {
    useThreeFrames(/*autoPlay=*/false, /*loop=*/false);
    EXPECT_TRUE(changes(20).empty());
    EXPECT_EQ(shown(), "before");
    animation_->Play();
    EXPECT_EQ(changes(7), std::vector<std::string>{"7:f1"});
}

TEST_F(SpriteAnimationTest, AfterTheEndPlayStopsAgainReverseShowsTheLastRewindStartsOver) {
    useThreeFrames(/*autoPlay=*/true, /*loop=*/false);
    session_->frames(21);
    ASSERT_FALSE(animation_->IsPlaying);
    ASSERT_EQ(animation_->mCurFrame, 3);

    // Play: the index is past the end, so the next change stops again without showing anything.
    animation_->Play();
    EXPECT_TRUE(changes(7).empty());
    EXPECT_FALSE(animation_->IsPlaying);
    EXPECT_EQ(animation_->mCurFrame, 4);

    // Rewind: frame 0 at once, then forward.
    animation_->Rewind();
    EXPECT_EQ(shown(), "f0");
    EXPECT_TRUE(animation_->IsPlaying);
    EXPECT_EQ(changes(14), (std::vector<std::string>{"7:f1", "14:f2"}));
    session_->frames(7);
    ASSERT_EQ(animation_->mCurFrame, 3);

    // Reverse from past the end: the last frame comes next, then the ones before it.
    image_->sprite = named("elsewhere");
    animation_->PlayReverse();
    EXPECT_EQ(changes(21), (std::vector<std::string>{"7:f2", "14:f1", "21:f0"}));
    session_->frames(7);
    EXPECT_FALSE(animation_->IsPlaying);
    EXPECT_EQ(animation_->mCurFrame, -1);
    EXPECT_EQ(shown(), "f0");
}

TEST_F(SpriteAnimationTest, PauseKeepsTheFrameStopShowsTheFirst) {
    useThreeFrames(/*autoPlay=*/true, /*loop=*/true);
    session_->frames(7);
    animation_->Pause();
    EXPECT_TRUE(changes(20).empty());
    EXPECT_EQ(shown(), "f1");
    animation_->Resume();
    EXPECT_FALSE(changes(7).empty());
    animation_->Stop();
    EXPECT_EQ(shown(), "f0");
    EXPECT_EQ(animation_->mCurFrame, 0);
    EXPECT_FALSE(animation_->IsPlaying);
}

TEST_F(SpriteAnimationTest, EmptyFrameListChangesNothingEvenWhilePlaying) {
    animation_->AutoPlay = true;
    session_->frames(1);
    ASSERT_TRUE(animation_->IsPlaying);
    EXPECT_TRUE(changes(30).empty());
    EXPECT_EQ(shown(), "before");
    EXPECT_EQ(animation_->mCurFrame, 0);
    EXPECT_EQ(animation_->mDelta, 0);
    animation_->Stop();
    animation_->Rewind();
    EXPECT_EQ(shown(), "before");
}

}  // namespace
