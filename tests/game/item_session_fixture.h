// Helpers for tests of the item buttons, the restart and the next-step button in a running game:
// sessions with chosen video services, taps through the scene, and read-outs of faces and tweens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/session/game_session.h"
#include "board_play_fixture.h"
#include "engine/core/element.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"

namespace item_test {

using board_test::Stored;
constexpr std::int32_t kNow = static_cast<std::int32_t>(board_test::kNow);

struct Services {
    bool firstReady = false;
    bool secondLoads = false;
};

// A running game on `stored`, settled: two frames have run, so that the cues of the start-up
// have sounded and the second service's first load has been answered.
class Play {
public:
    explicit Play(Stored stored, Services services = {}, std::string language = "English")
        : s(options(std::move(stored), services, std::move(language))) {
        s.frames(2);
    }

    app::GameSession s;

    Game& game() { return *Game::_instance; }
    ItemClearA& clearA() { return *ItemClearA::_instance; }
    ItemSwap& swap() { return *ItemSwap::_instance; }

    engine::Element& at(const std::string& path) {
        engine::Element* element = s.scene().find(path);
        EXPECT_NE(element, nullptr) << path;
        return *element;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string textAt(const std::string& path) {
        const auto* text = at(path).getComponent<engine::Text>();
        return text ? text->text() : "<none>";
    }
    // A tap through hit-testing at the element's centre, then one frame.
    void tap(const std::string& path) {
        EXPECT_TRUE(s.tap(path)) << path;
        s.frames(1);
    }
    void tapCell(int cell) {
        s.tapCell(cell);
        s.frames(1);
    }
    std::int32_t now() { return engine::epochSeconds(s.device()); }
    int stored(const std::string& key) { return s.store().getInt(key); }
    // How many "store KEY ..." lines the trace holds for `key`.
    int writesOf(const std::string& key) {
        int count = 0;
        for (const std::string& line : s.traceLines("store ")) {
            count += board_test::storedKeyOf(line) == key;
        }
        return count;
    }
    std::vector<std::string> cues() { return s.traceLines("cue "); }

private:
    static app::SessionOptions options(Stored stored, Services services, std::string language) {
        app::SessionOptions o;
        o.stored = std::move(stored);
        o.nowEpoch = board_test::kNow;
        o.language = std::move(language);
        o.firstVideoReady = services.firstReady;
        o.secondVideoLoads = services.secondLoads;
        return o;
    }
};

// A game in progress with `letters`; both items at `level` with their cooldowns started now
// (level 0: usable at once).
inline Stored itemGame(const std::map<int, int>& letters, int level,
                       const std::vector<std::pair<int, int>>& previews = {}) {
    Stored stored = play_test::storedBoard(letters, previews);
    stored["clearATimes"] = level;
    stored["swapTimes"] = level;
    stored["startTime"] = kNow;
    stored["swapStartTime"] = kNow;
    return stored;
}

// An "E" in cells 0 and 8, a "C" in cell 3, and a pair of "A" (cells 11 and 13) that merges
// into the empty cell 12.
inline std::map<int, int> lettersWithAPair() {
    std::map<int, int> letters = play_test::aroundCentre(1, 1, 0, 0);
    letters[3] = 3;
    letters[8] = 5;
    return letters;
}

// The first tween of type T on the element at `path`.
template <class T>
T* tweenAt(Play& play, const std::string& path) {
    return play.at(path).getComponent<T>();
}

}  // namespace item_test
