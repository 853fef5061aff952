// GameOverScores: fills the game-over panel's current-score and best-score displays with the
// board controller's scores while the panel is shown.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}

class GameOverScores : public engine::Component {
public:
    engine::Text* nowScore = nullptr;
    engine::Text* bestScore = nullptr;

    void update() override;
    // The next frame when a score differs from the number shown; else no change.
    float secondsUntilChange() const override;

private:
    int shownNow_ = -1;
    int shownBest_ = -1;
};
