// UGUISpriteAnimation: plays a list of sprites on the UI image of its element as a flip-book,
// at most one frame change per rendered frame, forward or backward, once or looping.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "game/CommonCode/idle_rest.h"

namespace engine {
class Image;
}

namespace CommonCode {

class UGUISpriteAnimation : public engine::Component {
public:
    engine::Image* ImageSource = nullptr;  // found at set-up: the image on the same element
    int mCurFrame = 0;
    float mDelta = 0;  // seconds since the last frame change
    float FPS = 5;
    std::vector<engine::SpritePtr> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    // The project's own, set by the scene: a looping flip-book that rests on its first frame
    // after looping a while with no tap (see IdleRest).
    bool restsWhenIdle = false;

    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();

    void awake() override;
    void start() override;
    void update() override;
    // Until the next frame change while playing; no change while stopped or resting.
    float secondsUntilChange() const override;

private:
    void SetSprite(int index);

    IdleRest rest_;
};

}  // namespace CommonCode
