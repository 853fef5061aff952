// UseNow: the caption of an item's video offer, in the player's language.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}

class UseNow : public engine::Component {
public:
    engine::Text* useNow = nullptr;

    void start() override;
};
