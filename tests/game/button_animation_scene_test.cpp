// The button animations placed in the scene, in a running game: entrances that end in the
// button's own pose, tap reactions that leave taps working, and no property with two drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/aux_btn_ani.h"
#include "game/CommonCode/tween.h"
#include "support/saved_games.h"

namespace {

using CommonCode::Aux_BtnAni;
using CommonCode::Tween;
using CommonCode::TweenScale;
using engine::Element;
using engine::Vec3;

constexpr std::int32_t kNow = 1'800'000'000;
const char* const kAnimatedButtons[] = {"Buttons/ClearA", "Buttons/Swap", "Buttons/Next",
                                        "GameOver/Restart", "Share"};

// A saved game in progress with the tutorial finished, so the item bar shows at once.
app::SessionOptions savedGame() {
    app::SessionOptions o;
    o.nowEpoch = kNow;
    o.stored = support::gameWithItemsCoolingDown(kNow);
    return o;
}

class ButtonAnimationScene : public ::testing::Test {
protected:
    app::GameSession session_{savedGame()};

    Element& at(const std::string& path) {
        Element* element = session_.scene().find(path);
        EXPECT_NE(element, nullptr) << path;
        return *element;
    }
    static float alphaOf(const Element& element) {
        const auto* group = element.getComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    }
};

// Every listed button carries the animation, and where it drives the scale, nothing else on the
// button does (a second scale tween would fight it).
TEST_F(ButtonAnimationScene, EveryButtonAnimatesAndNoScaleHasTwoDrivers) {
    for (const char* path : kAnimatedButtons) {
        SCOPED_TRACE(path);
        Element& button = at(path);
        const auto* animation = button.getComponent<Aux_BtnAni>();
        ASSERT_NE(animation, nullptr);
        EXPECT_FALSE(animation->_in.empty());
        std::vector<const Tween*> listed;
        for (const auto* list :
             {&animation->_in, &animation->_out, &animation->_default, &animation->_click}) {
            listed.insert(listed.end(), list->begin(), list->end());
        }
        for (const Tween* tween : listed)
            EXPECT_EQ(&tween->element(), &button);
        const bool drivesScale = std::any_of(listed.begin(), listed.end(), [](const Tween* t) {
            return dynamic_cast<const TweenScale*>(t) != nullptr;
        });
        if (!drivesScale) continue;
        for (const auto& component : button.components()) {
            const auto* scale = dynamic_cast<const TweenScale*>(component.get());
            if (!scale) continue;
            EXPECT_NE(std::find(listed.begin(), listed.end(), scale), listed.end())
                << "a scale tween of another part";
        }
    }
}

// The item buttons pop in from below their size and fade in, then rest at their own scale and
// full opacity, where the game's layout put them.
TEST_F(ButtonAnimationScene, ItemBarButtonsPopInAndSettleWhereTheGamePutThem) {
    struct Seen {
        Element* button;
        Vec3 placed;
        float smallest = 1, largest = 0, faintest = 1;
    };
    std::vector<Seen> seen;
    for (const char* path : {"Buttons/ClearA", "Buttons/Swap", "Buttons/Next"}) {
        seen.push_back({&at(path), at(path).localPosition});
    }
    session_.frames(2);  // start step, then the entrance begins
    for (int frame = 0; frame < 15; ++frame) {
        session_.frames(1);
        for (Seen& s : seen) {
            s.smallest = std::min(s.smallest, s.button->localScale.x);
            s.largest = std::max(s.largest, s.button->localScale.x);
            s.faintest = std::min(s.faintest, alphaOf(*s.button));
            EXPECT_EQ(s.button->localPosition, s.placed) << s.button->path();
        }
    }
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.button->path());
        EXPECT_LT(s.smallest, 0.8f);
        EXPECT_LT(s.faintest, 0.5f);
        EXPECT_LE(s.largest, 1.05f);
        EXPECT_FLOAT_EQ(alphaOf(*s.button), 1);
        EXPECT_FALSE(s.button->getComponent<Aux_BtnAni>()->rInTween());
    }
    for (const Seen& s : {seen[0], seen[1]})
        EXPECT_EQ(s.button->localScale, (Vec3{1, 1, 1}));
}

// A tap on an item button reaches its face's button and squashes the item button briefly.
TEST_F(ButtonAnimationScene, TapOnAnItemFaceStillReachesItAndSquashesTheButton) {
    session_.frames(20);
    Element& clearA = at("Buttons/ClearA");
    int faceTaps = 0;
    for (const auto& face : clearA.children()) {
        if (auto* button = face->getComponent<engine::Button>()) {
            button->onClick.push_back([&faceTaps] { ++faceTaps; });
        }
    }
    ASSERT_TRUE(session_.tap("Buttons/ClearA"));
    float smallest = 1;
    for (int frame = 0; frame < 10; ++frame) {
        session_.frames(1);
        smallest = std::min(smallest, clearA.localScale.x);
    }
    EXPECT_EQ(faceTaps, 1);
    EXPECT_LT(smallest, 0.95f);
    EXPECT_GE(smallest, 0.9f);
    EXPECT_EQ(clearA.localScale, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(alphaOf(clearA), 1);
}

// A tap in the middle of the entrance leaves the button fully opaque and at its own scale.
TEST_F(ButtonAnimationScene, TapDuringTheEntranceLeavesTheButtonWhole) {
    Element& swap = at("Buttons/Swap");
    session_.frames(3);
    ASSERT_LT(alphaOf(swap), 1);
    ASSERT_TRUE(session_.tap("Buttons/Swap"));
    session_.frames(15);
    EXPECT_FLOAT_EQ(alphaOf(swap), 1);
    EXPECT_EQ(swap.localScale, (Vec3{1, 1, 1}));
}

}  // namespace
