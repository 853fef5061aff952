// Restart: the restart button of the game-over panel. It plays the panel's entry animation each
// time the panel shows; a tap ends the finished game, deals a fresh board, makes both items
// usable at level 0, and on every third restart since the app started plays a video that
// grants nothing.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
class Text;
}  // namespace engine

namespace CommonCode {
class Tween;
}

class Game;

class Restart : public engine::Component {
public:
    engine::Text* next = nullptr;     // the button's caption
    engine::Text* noMerge = nullptr;  // the panel's headline
    int playTimes = 0;                // restarts since the component was created; not stored
    engine::Element* gameOverPanel = nullptr;
    CommonCode::Tween* _tweenPos = nullptr;    // the move-in animation
    CommonCode::Tween* _tweenAlpha = nullptr;  // the fade-in animation
    bool isCome = false;  // the entry animation has started for this showing of the panel

    void start() override;
    void update() override;
    // The next frame when the panel's showing and isCome disagree; else no change.
    float secondsUntilChange() const override;
    void onclicked();
    // The first video service's callbacks for the restart video: it grants nothing.
    void OkFunc() {}
    void SkipFunc() {}

private:
    void resetGameOverPanel(Game& game);
    void resetBoard(Game& game);
    void resetItems(Game& game);
    void playVideoEveryThirdTime(Game& game);
};
