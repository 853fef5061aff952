// Key presses as the scene gets them: the few keys the game answers, named as the window names
// them, and the interface of the components that hear them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key { Left, Right, Up, Down, Tab, ShiftTab, Return, Space, Escape, N, F11 };

// The key a name stands for ("Left", "Right", "Up", "Down", "Tab", "Shift+Tab", "Return",
// "space", "Escape", "n", "F11"); nullopt for any other name.
std::optional<Key> keyNamed(std::string_view name);
// The name of a key, as keyNamed() takes it.
std::string_view nameOf(Key key);
// Every name keyNamed() takes, separated by ", " (for error messages).
std::string_view keyNames();

// Implemented by components that hear key presses. The scene delivers each press, in the input
// phase in order with taps, to every started component on a shown element that is enabled.
class KeyReceiver {
public:
    virtual ~KeyReceiver() = default;
    virtual void onKey(Key key) = 0;
};

}  // namespace engine
