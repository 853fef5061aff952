// The language the screen is drawn in: the running game's own choice (Game.lan), which picks
// the font face for its Han characters.
#pragma once

#include "backend/render/fonts.h"

namespace app {

// English when no game is running.
backend::FontLanguage fontLanguageOfGame();

}  // namespace app
