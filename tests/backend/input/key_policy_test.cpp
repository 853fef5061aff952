// Which keys the game answers and which repeat when held, the same for the window and the page.
#include "backend/input/key_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace backend {
namespace {

using engine::Key;

struct KeyCase {
    KeyEvent event;
    bool ours;
    std::optional<Key> press;
};

std::string describe(const KeyEvent& event) {
    return "\"" + std::string(event.name) + "\"" + (event.shift ? " shift" : "") +
           (event.command ? " command" : "") + (event.repeat ? " repeat" : "");
}

TEST(KeyPolicy, TheGamesKeysAndTheirRepeats) {
    const std::vector<KeyCase> cases = {
        {{"ArrowLeft"}, true, Key::Left},
        {{"ArrowRight"}, true, Key::Right},
        {{"ArrowUp"}, true, Key::Up},
        {{"ArrowDown"}, true, Key::Down},
        {{"Tab"}, true, Key::Tab},
        {{"Tab", true}, true, Key::ShiftTab},
        {{"Enter"}, true, Key::Return},
        {{" "}, true, Key::Space},
        {{"Escape"}, true, Key::Escape},
        {{"n"}, true, Key::N},
        {{"N", true}, true, Key::N},
        {{"n", true}, true, Key::N},
        {{"F11"}, true, Key::F11},
        {{"ArrowDown", true}, true, Key::Down},
        // Held: only the arrows repeat; the others stay the game's (the page keeps a held Tab
        // from moving its focus) but press once.
        {{"ArrowLeft", false, false, true}, true, Key::Left},
        {{"ArrowUp", false, false, true}, true, Key::Up},
        {{"Tab", false, false, true}, true, std::nullopt},
        {{"Tab", true, false, true}, true, std::nullopt},
        {{"Enter", false, false, true}, true, std::nullopt},
        {{" ", false, false, true}, true, std::nullopt},
        {{"Escape", false, false, true}, true, std::nullopt},
        {{"n", false, false, true}, true, std::nullopt},
        {{"F11", false, false, true}, true, std::nullopt},
        // With Control, Alt or the system key it is the platform's shortcut.
        {{"n", false, true}, false, std::nullopt},
        {{"Tab", false, true}, false, std::nullopt},
        {{"ArrowLeft", false, true, true}, false, std::nullopt},
        // Keys the game does not answer, and names that only look like its own.
        {{"a"}, false, std::nullopt},
        {{"F5"}, false, std::nullopt},
        {{"Shift"}, false, std::nullopt},
        {{"Left"}, false, std::nullopt},
        {{"space"}, false, std::nullopt},
        {{"Return"}, false, std::nullopt},
        {{""}, false, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(describe(c.event));
        const KeyAnswer answer = answerKey(c.event);
        EXPECT_EQ(answer.ours, c.ours);
        EXPECT_EQ(answer.press, c.press);
    }
}

}  // namespace
}  // namespace backend
