// The language the screen is drawn in: the running game's own choice (Game.lan), which picks
// the font face for its Han characters.
#pragma once

#include "engine/platform/language.h"

namespace app {

// The running game's language; English when no game is running.
engine::Language languageOfGame();

}  // namespace app
