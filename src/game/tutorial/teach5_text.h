// Teach5Text: the encouragement on the tutorial's closing panel, in the player's language.
// English keeps the scene's own text.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

class Teach5Text : public engine::Component {
public:
    engine::Text* letUp = nullptr;

    // The closing text for `lan`, or nothing where the scene's text stays (English and any
    // other code outside 1 to 3).
    static std::optional<std::string> closingText(int lan);

    void start() override;
};
