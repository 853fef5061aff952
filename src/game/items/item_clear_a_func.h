// ItemClearAFunc: the tap behaviour of the clear-A item's faces. On the usable face a tap clears
// every "A" from the board and starts the item's cooldown; on the disabled face a tap plays a
// rewarded video when the video offer shows, which makes the item usable at once.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
class Image;
}  // namespace engine

namespace CommonCode {
class Tween;
}

class Game;

class ItemClearAFunc : public engine::Component {
public:
    int usableType = 0;  // 1: on the usable face; any other value: on the disabled face
    CommonCode::Tween* _tweenPos = nullptr;    // the refusal animation
    CommonCode::Tween* _tweenScale = nullptr;  // the usable face's appear animation
    engine::Image* use = nullptr;              // not used by any behaviour
    engine::Element* me = nullptr;             // the face this component sits on
    engine::Element* adError = nullptr;        // the ad-failure notice
    int noA = 0;                               // cells without an "A" in the current use

    void onclicked();
    // The first video service's callbacks: watched to the end, or skipped or failed.
    void OkFunc();
    void SkipFunc();
    void update() override;
    // The next frame while the usable face waits for its pop-in; otherwise no change.
    float secondsUntilChange() const override;

private:
    void useItem(Game& game);
    void clearLetterA(Game& game, int cell);
    void chargeUse(Game& game);
    void playVideo(Game& game);
    void refuse();
};
