// The language the screen is drawn in: the running game's own choice (Game.lan), which picks
// the font face for its Han characters.
#pragma once

#include "backend/render/fonts.h"

namespace app {

// The face for the game's language code `lan` (0 English, 1 Simplified Chinese, 2 Traditional
// Chinese, 3 Japanese); any other code reads in English.
backend::FontLanguage fontLanguageFor(int lan);

// The face for the running game's language; English when no game is running.
backend::FontLanguage fontLanguageOfGame();

}  // namespace app
