/*
 * Decides whether the game claims a key event and whether it also counts as a press, by looking
 * its name up in a fixed table.
 */
#include "backend/input/key_policy.h"

#include <array>
#include <utility>

namespace backend {

namespace {

// The keys the game answers, by KeyboardEvent.key's name; Tab with Shift is Shift+Tab.
constexpr std::array<std::pair<std::string_view, engine::Key>, 11> kGameKeys{{
    {"ArrowLeft", engine::Key::Left},
    {"ArrowRight", engine::Key::Right},
    {"ArrowUp", engine::Key::Up},
    {"ArrowDown", engine::Key::Down},
    {"Tab", engine::Key::Tab},
    {"Enter", engine::Key::Return},
    {" ", engine::Key::Space},
    {"Escape", engine::Key::Escape},
    {"n", engine::Key::N},
    {"N", engine::Key::N},
    {"F11", engine::Key::F11},
}};

std::optional<engine::Key> gameKeyNamed(std::string_view name, bool shift) {
    for (const auto& [keyName, key] : kGameKeys) {
        // The match is exact, case included, so a letter needs an entry for each case.
        if (keyName != name) continue;
        return key == engine::Key::Tab && shift ? engine::Key::ShiftTab : key;
    }
    return std::nullopt;
}

}  // namespace

bool repeatsWhenHeld(engine::Key key) {
    return key == engine::Key::Left || key == engine::Key::Right || key == engine::Key::Up ||
           key == engine::Key::Down;
}

KeyAnswer answerKey(const KeyEvent& event) {
    // Checked before the lookup, so a command combination stays unclaimed even when its key is in
    // the table.
    if (event.command) return {};
    const std::optional<engine::Key> key = gameKeyNamed(event.name, event.shift);
    if (!key) return {};
    // A held Enter is still claimed but gives no further press, while a held arrow presses again
    // on each repeat.
    if (event.repeat && !repeatsWhenHeld(*key)) return {.ours = true, .press = std::nullopt};
    return {.ours = true, .press = key};
}

}  // namespace backend
