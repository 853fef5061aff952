// AddScore: the floating score popup made after every completed merge (and by the tutorial
// lessons). It writes the points styled by the kind of merge, plays the merge cue, drifts for
// about a second and removes itself.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Element;
class Text;
}  // namespace engine

class Game;

// Letting go of the game's score popup (Game::AddSco): it goes at the end of the frame, kept by
// the scene for the next popup when it is one of Game::AddScor. The reference is left as it is.
void letGoOfPopup(Game& game);
// A score popup under `parent` (null: the scene root), made from Game::AddScor or a kept one
// put back as new (its components start again in the next frame, as a new popup's do).
engine::Element& newPopup(Game& game, engine::Element* parent);

class AddScore : public engine::Component {
public:
    int mySpeed = 0;                   // drift speed factor
    engine::Text* addScore = nullptr;  // the popup's text
    float time = 0;                    // age in seconds
    float x = 0, y = 0, z = 0;         // drift direction
    float rotate = 0;

    // The popup's text for the merge that made it, or nothing when the template's own text
    // stays (a tutorial popup of an unlisted value). `teached` 0 means the tutorial runs.
    static std::optional<std::string> popupText(int teached, bool Is3, bool is4, int addScore,
                                                int teachAddScore);

    void start() override;
    void update() override;
};
