// The tutorial's lesson advance, run when a score popup ends while the tutorial is on screen
// (Game::teached 0): it opens the next lesson and sets its hint.
#pragma once

void onTutorialPopupEnded();
