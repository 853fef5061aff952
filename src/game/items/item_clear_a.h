// ItemClearA: the clear-A item's cooldown controller. It shows the item button's disabled or
// usable face, counts the cooldown down in wall-clock seconds (across pauses and restarts of
// the app), shows the remaining time and the video offer, and moves the item bar and the score
// display between their tutorial and game layouts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/element.h"

namespace engine {
class Text;
}

class ItemClearA : public engine::Component {
public:
    static ItemClearA* _instance;

    engine::Element* buttonClearA = nullptr;
    engine::Element* buttonSwap = nullptr;
    engine::Element* buttonNext = nullptr;
    engine::Element* scoreUi = nullptr;
    engine::Element* buttonDisabled = nullptr;
    engine::Element* buttonUsable = nullptr;
    engine::Element* clearNow = nullptr;  // the video offer on the disabled face
    engine::Element* gameOverPanel = nullptr;
    int tempTime = 0;  // epoch seconds at which the app was paused
    bool usableShowed = false;
    int itemTime = 0;  // last computed remaining cooldown, whole seconds
    engine::Text* ItemTime = nullptr;
    int iCACountdown = 0;   // steps before the video offer may show again
    bool isGoHome = false;  // the app is paused
    bool isClearA = false;  // this item asked the second video service for a video

    void start() override;
    void onApplicationPause(bool paused) override;
    void update() override;
    // Until the remaining time next changes, or the next frame when a rule applies now.
    float secondsUntilChange() const override;
    void onDestroy() override;
    // The item was used: a pause under way counts towards the new cooldown from now on.
    void cooldownStarted();

private:
    void becomeUsable();
    void layOut();
    bool gameOverShows() const;
};
