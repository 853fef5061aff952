#include "game/items/use_now.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"

namespace {

// The caption by language; null keeps the scene's English text.
const char* offerCaption(int lan) {
    switch (lan) {
        case 1:
            return "马上就用(AD)";
        case 2:
            return "現再就用(AD)";
        case 3:
            return "即時の使用(AD)";
        default:
            return nullptr;
    }
}

}  // namespace

void UseNow::start() {
    if (!useNow || !Game::_instance) return;
    if (const char* caption = offerCaption(Game::_instance->lan)) useNow->setText(caption);
}
