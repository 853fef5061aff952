// ItemsHint: explains the two items once. The first time a game is on screen after the
// tutorial, a short hint in the tip area names what each item does; it goes after a while, when
// the game's own tip line needs the place, or at game over, and a stored flag keeps it from
// ever showing again.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
class Text;
}  // namespace engine

class ItemsHint : public engine::Component {
public:
    engine::Element* hint = nullptr;        // the hint's plate, hidden until it shows
    engine::Text* text = nullptr;           // the hint's line, set in the player's language
    engine::Element* itemButton = nullptr;  // an item button: shown once the tutorial is over
    float seconds = 12;                     // how long it stays

    void start() override;
    void update() override;
    // While the hint shows, until its time is up; the next frame when it is due to show or to
    // close; else no change.
    float secondsUntilChange() const override;

private:
    bool gameOnScreen() const;
    void close();

    bool done_ = false;
    bool showing_ = false;
    float shownFor_ = 0;
};
