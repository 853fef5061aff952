/*
 * Maps the running game's language code, or 0 without one.
 */
#include "app/core/screen_language.h"

#include "game/board/game.h"

namespace app {

engine::Language languageOfGame() {
    return engine::languageOfCode(Game::_instance ? Game::_instance->lan : 0);
}

}  // namespace app
