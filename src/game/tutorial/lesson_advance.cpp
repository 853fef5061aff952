/*
 * Passes the end of a score popup to the live Teach; without one it does nothing.
 */
#include "game/tutorial/lesson_advance.h"

#include "game/tutorial/teach.h"

void onTutorialPopupEnded() {
    if (Teach::_instance) Teach::_instance->advanceLesson();
}
