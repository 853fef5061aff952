// The share button and the QR panel. A tap on the share button plays its press animation and,
// 0.7 s later, swaps the button for a panel with a QR code that leads to the game's download
// page; a tap on the panel brings the button back.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
class Text;
}  // namespace engine

namespace CommonCode {
class Tween;
}

// On the share button.
class ShareQR : public engine::Component {
public:
    static constexpr float kQRDelay = 0.7f;  // seconds from the tap to the panel

    engine::Text* toFriends = nullptr;   // the button's label
    engine::Element* QR = nullptr;       // the QR panel
    engine::Element* shareMe = nullptr;  // the share button itself
    CommonCode::Tween* _tweenScale = nullptr;

    void onclicked();
    void start() override;
    void update() override;
    // Until the QR panel is due after a tap; otherwise no change.
    float secondsUntilChange() const override;
};

// On the QR panel.
class QR : public engine::Component {
public:
    engine::Text* getIt = nullptr;       // the panel's label
    engine::Element* shareQR = nullptr;  // the share button
    engine::Element* me = nullptr;       // the QR panel itself

    void onclicked();
    void start() override;
};
