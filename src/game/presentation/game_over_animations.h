// The game-over panel's entry animations: each starts its tweens once in the first frame in
// which it finds the panel shown, and marks that in its flag on Game so that the tweens are not
// replayed while the panel stays up. The restart clears the flags for the next game over.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
}
namespace CommonCode {
class Tween;
}

// The headline of the panel.
class GameOverText : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenPos = nullptr;
    CommonCode::Tween* _tweenAlpha = nullptr;
    void update() override;
    // The next frame while the panel shows and its animation has not started; else no change.
    float secondsUntilChange() const override;
};

// The current-score display.
class NowScoreAni : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenPos = nullptr;
    CommonCode::Tween* _tweenAlpha = nullptr;
    void update() override;
    // The next frame while the panel shows and its animation has not started; else no change.
    float secondsUntilChange() const override;
};

// The best-score display.
class BestScoreAni : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenPos = nullptr;
    CommonCode::Tween* _tweenAlpha = nullptr;
    void update() override;
    // The next frame while the panel shows and its animation has not started; else no change.
    float secondsUntilChange() const override;
};

// The panel's background.
class GameOverBGAni : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenAlpha = nullptr;
    void update() override;
    // The next frame while the panel shows and its animation has not started; else no change.
    float secondsUntilChange() const override;
};
