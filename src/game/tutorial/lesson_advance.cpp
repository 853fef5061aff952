#include "game/tutorial/lesson_advance.h"

// The lessons are not part of the game yet: a popup that ends during the tutorial opens
// nothing.
void onTutorialPopupEnded() {}
