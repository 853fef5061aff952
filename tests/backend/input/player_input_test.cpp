// Where the player's taps and keys go, the same for the window and the page: to the game, or
// to the sponsor panel while it is open; F11 to the full-screen switch in either case.
#include "backend/input/player_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/keys.h"

namespace backend {
namespace {

// What reached the game, the panel and the switch, in order.
using Heard = std::vector<std::string>;

std::string pointText(engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

class HeardGame : public RunningGame {
public:
    explicit HeardGame(Heard& heard) : heard_(heard) {}
    void click(engine::Vec2 canvasPoint) override {
        heard_.push_back("game tap " + pointText(canvasPoint));
    }
    void key(engine::Key key) override {
        heard_.push_back("game key " + std::string(engine::nameOf(key)));
    }
    void pause() override {}
    void resume() override {}
    bool paused() const override { return false; }
    void frame(float) override {}
    double secondsUntilChange() const override { return 0; }
    engine::Scene& scene() override { std::abort(); }

private:
    Heard& heard_;
};

class HeardPanel : public ScreenOverlay {
public:
    explicit HeardPanel(Heard& heard) : heard_(heard) {}
    bool open = false;
    bool isOpen() const override { return open; }
    void advance(float) override {}
    void tap(engine::Vec2 canvasPoint) override {
        heard_.push_back("panel tap " + pointText(canvasPoint));
    }
    void dismiss() override { heard_.push_back("panel close"); }
    void appendTo(engine::DrawList&) const override {}
    engine::Vec2 focusCentre() const override { return {}; }
    engine::Vec2 focusSize() const override { return {}; }

private:
    Heard& heard_;
};

struct Fixture {
    Heard heard;
    HeardGame game{heard};
    HeardPanel panel{heard};
    PlayerInput input;

    explicit Fixture(bool panelOpen, bool withSwitch = true) {
        panel.open = panelOpen;
        input.setGame(&game);
        input.setPanel(&panel);
        if (withSwitch) input.setFullScreenKey([this] { heard.push_back("full screen"); });
    }
    void tapAt(engine::Vec2 p) {
        input.pointerDown(7, p);
        input.pointerUp(7, p);
    }
};

struct RouteCase {
    std::string name;
    bool panelOpen;
    KeyEvent key;  // empty name: a tap at (10, 20) instead
    Heard heard;
};

TEST(PlayerInput, TapsAndKeysGoToThePanelWhileItIsOpenElseToTheGame) {
    const std::vector<RouteCase> cases = {
        {"tap, no panel", false, {}, {"game tap 10,20"}},
        {"tap, panel open", true, {}, {"panel tap 10,20"}},
        {"Return, no panel", false, {"Enter"}, {"game key Return"}},
        {"Shift+Tab, no panel", false, {"Tab", true}, {"game key Shift+Tab"}},
        {"Escape on the panel", true, {"Escape"}, {"panel close"}},
        {"Return on the panel", true, {"Enter"}, {"panel close"}},
        {"Space on the panel", true, {" "}, {"panel close"}},
        {"Tab on the panel does nothing", true, {"Tab"}, {}},
        {"an arrow on the panel does nothing", true, {"ArrowLeft"}, {}},
        {"n on the panel does nothing", true, {"n"}, {}},
        {"F11, no panel", false, {"F11"}, {"full screen"}},
        {"F11 on the panel", true, {"F11"}, {"full screen"}},
        {"a held Return presses once", true, {"Enter", false, false, true}, {}},
        {"a held arrow repeats", false, {"ArrowUp", false, false, true}, {"game key Up"}},
        {"a shortcut reaches nobody", false, {"Escape", false, true}, {}},
        {"a key the game does not answer", false, {"q"}, {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.panelOpen);
        if (c.key.name.empty()) {
            fixture.tapAt({10, 20});
        } else {
            fixture.input.keyDown(c.key);
        }
        EXPECT_EQ(fixture.heard, c.heard);
    }
}

TEST(PlayerInput, WithoutASwitchF11GoesToTheGameAndNotThroughThePanel) {
    Fixture closed(false, false);
    closed.input.keyDown({"F11"});
    EXPECT_EQ(closed.heard, Heard{"game key F11"});
    Fixture open(true, false);
    open.input.keyDown({"F11"});
    EXPECT_EQ(open.heard, Heard{});
}

// The panel opens and closes between inputs: each input goes where it belongs at its time, and
// a drag on the panel taps neither it nor the game.
TEST(PlayerInput, EachInputGoesWhereThePanelIsAtItsTime) {
    Fixture fixture(false);
    fixture.tapAt({1, 1});
    fixture.panel.open = true;
    fixture.tapAt({2, 2});
    fixture.input.pointerDown(3, engine::Vec2{0, 0});
    fixture.input.pointerMove(3, engine::Vec2{0, 300});
    fixture.input.pointerUp(3, engine::Vec2{0, 0});
    fixture.input.keyDown({"Escape"});
    fixture.panel.open = false;
    fixture.input.keyDown({"Escape"});
    EXPECT_EQ(fixture.heard,
              (Heard{"game tap 1,1", "panel tap 2,2", "panel close", "game key Escape"}));
}

// The panel's close button wears the focus ring while the keyboard is in use: from a key the
// game answers until the next press of a pointer.
TEST(PlayerInput, TheKeyboardIsInUseFromAKeyUntilAPointerPresses) {
    Fixture fixture(true);
    EXPECT_FALSE(fixture.input.keyboardInUse());
    fixture.input.keyDown({"a"});
    EXPECT_FALSE(fixture.input.keyboardInUse()) << "not one of the game's keys";
    fixture.input.keyDown({"Tab"});
    EXPECT_TRUE(fixture.input.keyboardInUse());
    fixture.input.pointerDown(1, std::nullopt);
    EXPECT_FALSE(fixture.input.keyboardInUse()) << "even a press off the canvas";
    fixture.input.keyDown({"Escape"});
    EXPECT_TRUE(fixture.input.keyboardInUse());
}

TEST(PlayerInput, KeyDownSaysWhichKeysAreTheGames) {
    Fixture fixture(false);
    EXPECT_TRUE(fixture.input.keyDown({"Tab"}));
    EXPECT_TRUE(fixture.input.keyDown({"Tab", false, false, true}));
    EXPECT_FALSE(fixture.input.keyDown({"F5"}));
    EXPECT_FALSE(fixture.input.keyDown({"Tab", false, true}));
}

}  // namespace
}  // namespace backend
