// The leaderboard buttons: a plain one and an animated one on the game-over panel, which fades
// in once per game over and slides into place during the second second of the panel.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
}

namespace CommonCode {
class Tween;
}

class Rank : public engine::Component {
public:
    void onclicked();
};

class RankAni : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenScale = nullptr;  // press animation
    CommonCode::Tween* _tweenAlpha = nullptr;  // fade-in

    void onclicked();
    void update() override;
    // While its slide runs (see secondsUntilSlideChange).
    float secondsUntilChange() const override;
};
