// ADSError: the notice shown when a rewarded video for an item was skipped or failed. It says
// so in the player's language and closes with a tap.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
class Text;
}  // namespace engine

class ADSError : public engine::Component {
public:
    engine::Text* adError = nullptr;     // the notice's message
    engine::Element* AdError = nullptr;  // the notice itself

    void start() override;
    void onclicked();
};
