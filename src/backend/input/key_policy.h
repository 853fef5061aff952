// Which keys the game answers, for every backend. A platform names each key press the way the
// web's KeyboardEvent.key does ("ArrowLeft", "Enter", " ", "Tab", "Escape", "n", "F11"; the
// window translates SDL's keys to these names) and says whether Shift or a command modifier was
// held and whether the press is the platform's automatic repeat; the policy answers with the
// game's key, if any.
#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/keys.h"

namespace backend {

struct KeyEvent {
    std::string_view name;  // as KeyboardEvent.key names it
    bool shift = false;
    bool command = false;  // Control, Alt or the system key: the platform's shortcut, not ours
    bool repeat = false;   // the platform repeating a held key
};

struct KeyAnswer {
    // The key is the game's: the platform must not act on it too (the page's Tab moving the
    // browser's focus). True also for a held key's repeats that the game does not hear.
    bool ours = false;
    // What the game hears of this press; none for a repeat of a key that does not repeat.
    std::optional<engine::Key> press;
};

KeyAnswer answerKey(const KeyEvent& event);

// Held keys repeat only for the arrows (moving the focus along a row); a held Return or Space
// presses once.
bool repeatsWhenHeld(engine::Key key);

}  // namespace backend
