// The share button and the QR panel. A tap on the share button plays its press animation and,
// 0.7 s later, swaps the button for a panel with a QR code that leads to the game's download
// page; a tap on the panel brings the button back.
#pragma once

#include <string>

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
    engine::Element* note = nullptr;     // the "link copied" note, put away with the panel

    void onclicked();
    void start() override;
};

// On the QR panel's share button: hands the game's address to the platform's share sheet (on
// the desktop the address opens in the browser); where the platform copies it to the
// clipboard instead, the note says so for a moment.
class ShareLink : public engine::Component {
public:
    static constexpr float kNoteSeconds = 2.0f;  // how long the "link copied" note shows

    std::string url;                  // the address to share
    engine::Text* caption = nullptr;  // the button's label
    engine::Element* note = nullptr;  // the "link copied" note
    engine::Text* noteText = nullptr;

    void onclicked();
    void start() override;
    void update() override;
    // While the note shows, until it goes; otherwise no change.
    float secondsUntilChange() const override;

private:
    float noteTime_ = 0;  // seconds the note has shown
};
