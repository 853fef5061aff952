// The rating buttons: a plain one, which hides `rate` once used, and an animated one on the
// game-over panel that fades and slides in like the animated leaderboard button. Both open the
// store's rating page, whose address the scene sets.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Element;
}

namespace CommonCode {
class Tween;
}

class Rate : public engine::Component {
public:
    engine::Element* rate = nullptr;  // hidden after rating
    std::string url;                  // the rating page

    void onclicked();
};

class RateAni : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenScale = nullptr;  // press animation
    CommonCode::Tween* _tweenAlpha = nullptr;  // fade-in
    std::string url;                           // the rating page

    void onclicked();
    void update() override;
    // While its slide runs (see secondsUntilSlideChange).
    float secondsUntilChange() const override;
};
