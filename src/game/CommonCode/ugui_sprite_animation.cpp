/*
 * Steps an index through a sprite list as scaled time adds up and puts the sprite at that index on
 * the element's image. The control methods only set the flags, index and rest state that update
 * reads in the next frame. secondsUntilChange works from the same fields, so its stop conditions
 * must stay in line with those of update.
 */
#include "game/CommonCode/ugui_sprite_animation.h"

#include <algorithm>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"

namespace CommonCode {

void UGUISpriteAnimation::Play() {
    // Without this, a resting loop would stay held in update until the next input.
    rest_.restart();
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void UGUISpriteAnimation::Pause() {
    IsPlaying = false;
}

void UGUISpriteAnimation::Resume() {
    if (!IsPlaying) IsPlaying = true;
}

void UGUISpriteAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(mCurFrame);
    IsPlaying = false;
}

void UGUISpriteAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(mCurFrame);
    Play();
}

void UGUISpriteAnimation::awake() {
    ImageSource = element().getComponent<engine::Image>();
}

void UGUISpriteAnimation::start() {
    if (AutoPlay) {
        Play();
    } else {
        IsPlaying = false;
    }
}

void UGUISpriteAnimation::update() {
    if (!IsPlaying || FrameCount() == 0) return;
    // Calm motion: a looping flip-book keeps its frame.
    if (Loop && scene().reducedMotion()) return;
    // holding also notices new input and ends the rest, so it must run before the time is counted.
    const bool resting = restsWhenIdle && Loop && rest_.holding(scene());
    if (resting) return;
    const float dt = scene().clock().deltaTime();
    if (restsWhenIdle && Loop) rest_.looped(dt);
    mDelta += dt;
    // At FPS 5 the limit is 0.2 s: with steps of 0.15 s the frame changes on the second, at 0.30.
    if (mDelta <= 1 / FPS) return;
    // The excess is dropped: at most one frame change per rendered frame.
    mDelta = 0;
    mCurFrame += Foward ? 1 : -1;
    if (mCurFrame >= FrameCount()) {
        if (Loop) {
            // Back at the first frame: a cycle is done, and a loop left alone rests here.
            mCurFrame = 0;
            // This only sets the flag; SetSprite below still shows frame 0 before the next update
            // holds.
            if (restsWhenIdle) rest_.restsNow();
        } else {
            IsPlaying = false;
            return;
        }
    } else if (mCurFrame < 0) {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
        } else {
            IsPlaying = false;
            return;
        }
    }
    SetSprite(mCurFrame);
}

void UGUISpriteAnimation::SetSprite(int index) {
    if (!ImageSource || index < 0 || index >= FrameCount()) return;
    ImageSource->setSprite(SpriteFrames[static_cast<std::size_t>(index)]);
}

float UGUISpriteAnimation::secondsUntilChange() const {
    if (!IsPlaying || FrameCount() == 0 || rest_.resting()) return kNoChange;
    if (Loop && scene().reducedMotion()) return kNoChange;  // calm motion keeps its frame
    // Raising FPS from 5 to 10 at mDelta 0.15 would give -0.05, hence the clamp.
    return std::max(0.0f, 1 / FPS - mDelta);
}

}  // namespace CommonCode
