// ItemSwapFunc: the tap behaviour of the swap item's three faces. A tap on the usable face
// activates the item (cell taps then pick the letters, and the landing swap charges the item);
// a tap on the activated face cancels; a tap on the disabled face plays a rewarded video when
// the video offer shows, which makes the item usable at once.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Element;
class Image;
}  // namespace engine

namespace CommonCode {
class Tween;
}

class Game;

class ItemSwapFunc : public engine::Component {
public:
    int usableType = 0;  // 1: usable face; 2: activated face; any other value: disabled face
    CommonCode::Tween* _tweenPos = nullptr;    // the refusal animation
    CommonCode::Tween* _tweenScale = nullptr;  // the usable face's appear animation
    engine::Image* use = nullptr;              // not used by any behaviour
    engine::Element* me = nullptr;             // the face this component sits on
    engine::Element* adError = nullptr;        // the ad-failure notice

    void onclicked();
    // The first video service's callbacks: watched to the end, or skipped or failed.
    void OkFunc();
    void SkipFunc();
    void update() override;
    // The next frame while the usable face waits for its pop-in; otherwise no change.
    float secondsUntilChange() const override;

private:
    void activate(Game& game);
    void playVideo(Game& game);
    void refuse();
};

namespace items {

// The swap instruction shown in the tip line while the item is activated, by language.
std::string_view swapInstruction(int lan);

// Puts the activated swap item back to usable: the cancle cue, the usable face, a picked
// letter's highlight hidden and the tip hidden. The activated face's tap and the next-step
// button both cancel through here. Refused (false, nothing changes) while a move is in flight:
// a swap that is landing finishes the item itself.
bool cancelSwapItem(Game& game);

}  // namespace items
