// Teach5Text: the encouragement on the tutorial's closing panel, in the player's language.
// English keeps the scene's own text.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}

class Teach5Text : public engine::Component {
public:
    engine::Text* letUp = nullptr;

    void start() override;
};
