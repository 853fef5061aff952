#include "app/core/screen_language.h"

#include "game/board/game.h"

namespace app {

backend::FontLanguage fontLanguageFor(int lan) {
    switch (lan) {
        case 1:
            return backend::FontLanguage::SimplifiedChinese;
        case 2:
            return backend::FontLanguage::TraditionalChinese;
        case 3:
            return backend::FontLanguage::Japanese;
        default:
            return backend::FontLanguage::English;
    }
}

backend::FontLanguage fontLanguageOfGame() {
    return fontLanguageFor(Game::_instance ? Game::_instance->lan : 0);
}

}  // namespace app
