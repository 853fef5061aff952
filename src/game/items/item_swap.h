// ItemSwap: the swap item's cooldown controller. It shows the item button's disabled, usable or
// activated face, counts the cooldown down in wall-clock seconds (across pauses and restarts of
// the app), shows the remaining time and the video offer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/element.h"

namespace engine {
class Text;
}

class ItemSwap : public engine::Component {
public:
    static ItemSwap* _instance;

    engine::Element* buttonDisabled = nullptr;
    engine::Element* buttonUsable = nullptr;
    engine::Element* buttonActivation = nullptr;  // shown while the player picks letters
    engine::Element* swapNow = nullptr;           // the video offer on the disabled face
    engine::Element* gameOverPanel = nullptr;
    bool usableShowed = false;
    int tempTime = 0;  // epoch seconds at which the app was paused
    int itemTime = 0;  // last computed remaining cooldown, whole seconds
    engine::Text* ItemTime = nullptr;
    int swapCountdown = 0;  // steps before the video offer may show again
    bool isGoHome = false;  // the app is paused
    // Set when the item is activated, cleared when a swap completes; holds back the video
    // offer and the usable face's appear animation meanwhile.
    bool ActivationBack = false;
    bool isSwap = false;  // this item asked the second video service for a video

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
    bool gameOverShows() const;
};
