/*
 * Translates between key names and Key values by searching one table in either direction; names
 * must match exactly, including case.
 */
#include "engine/ui/keys.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 11> kNames = {{
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Tab", Key::Tab},
    {"Shift+Tab", Key::ShiftTab},
    {"Return", Key::Return},
    {"space", Key::Space},
    {"Escape", Key::Escape},
    {"n", Key::N},
    {"F11", Key::F11},
}};

}  // namespace

std::optional<Key> keyNamed(std::string_view name) {
    for (const auto& [keyName, key] : kNames) {
        if (keyName == name) return key;
    }
    return std::nullopt;
}

std::string_view nameOf(Key key) {
    for (const auto& [keyName, named] : kNames) {
        if (named == key) return keyName;
    }
    return {};
}

// Written out separately from kNames, so a key added to that table has to be added here too.
std::string_view keyNames() {
    return "Left, Right, Up, Down, Tab, Shift+Tab, Return, space, Escape, n, F11";
}

}  // namespace engine
