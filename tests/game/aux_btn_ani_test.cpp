// Button animation groups: entrance, exit, tap reaction and idle sequencing, the tag registry
// and its group operations, the template copies, and lifetimes — frame by frame on a bare scene.
#include "game/CommonCode/aux_btn_ani.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "bare_scene_fixture.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"

namespace {

using CommonCode::Aux_BtnAni;
using CommonCode::Tween;
using engine::Element;
using engine::Vec3;
using Type = Tween::eTweenType;

// A tween with no property of its own. An idle probe (huge delay) never gets past its delay, so
// every onUpdate() it sees comes from replay(): `updates` counts the replays.
class ProbeTween : public Tween {
public:
    int updates = 0;

protected:
    void onAwake() override {}
    void onUpdate() override { ++updates; }
};

class BtnAniTest : public toolkit_test::BareSceneTest {
protected:
    ProbeTween& timed(Element& on, float duration, Type type = Type::Once) {
        auto& tween = on.addComponent<ProbeTween>();
        tween._duration = duration;
        tween._tweenType = type;
        return tween;
    }
    ProbeTween& idle(Element& on) {
        auto& tween = on.addComponent<ProbeTween>();
        tween._delay = 1e6f;
        tween._tweenType = Type::Loop;
        return tween;
    }
    // A button whose component is configured inside the build by `configure`.
    Aux_BtnAni& button(Element& element, const std::function<void(Aux_BtnAni&)>& configure) {
        Aux_BtnAni* animation = nullptr;
        built([&] {
            animation = &element.addComponent<Aux_BtnAni>();
            configure(*animation);
        });
        return *animation;
    }
    // Runs the start step and the scheduled step after it (the entrance begins there).
    void settle() { frames(2); }
};

// The idle starts in the frame of the third entrance end event, and rInTween falls then.
TEST_F(BtnAniTest, AutoStartedEntranceOfThreeTweensStartsTheIdleAtTheThirdEnd) {
    Element& element = tappable("Button");
    ProbeTween *a = nullptr, *b = nullptr, *c = nullptr, *rest = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        a = &timed(element, 0.15f);
        b = &timed(element, 0.35f);
        c = &timed(element, 0.25f);
        rest = &idle(element);
        ani._in = {a, b, c};
        ani._default = {rest};
    });

    frames(1);  // start step; the tweens of the lists play their first frame
    EXPECT_FALSE(animation.rInTween());
    frames(1);  // the scheduled step: reset, stop, and the entrance begins
    EXPECT_TRUE(animation.rInTween());
    EXPECT_FALSE(rest->enabled());
    EXPECT_TRUE(a->enabled() && b->enabled() && c->enabled());

    int ends = 0;
    for (Tween* tween : {a, b, c})
        tween->_onEnd.addListener([&ends] { ++ends; });
    const int restartsBefore = rest->updates;
    int frame = 2;
    while (ends < 3 && frame < 50) {
        frames(1);
        ++frame;
        if (ends < 3) {
            EXPECT_TRUE(animation.rInTween()) << "frame " << frame;
            EXPECT_FALSE(rest->enabled()) << "frame " << frame;
        }
    }
    // Ends: 0.15 s in frame 5, 0.25 s in frame 6, 0.35 s in frame 7.
    EXPECT_EQ(frame, 7);
    EXPECT_TRUE(rest->enabled());
    EXPECT_EQ(rest->updates, restartsBefore + 1);
    EXPECT_FALSE(animation.rInTween());
    frames(5);
    EXPECT_FALSE(animation.rInTween());
    EXPECT_EQ(rest->updates, restartsBefore + 1);
}

// A real tap during the entrance stops it for good: no callback, rInTween stays up until an
// exit completes; the tap reaction still brings the idle back.
TEST_F(BtnAniTest, TapDuringTheEntranceAbandonsIt) {
    Element& element = tappable("Button", {200, 300});
    ProbeTween *in1 = nullptr, *in2 = nullptr, *press = nullptr, *out = nullptr, *rest = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        in1 = &timed(element, 0.3f);
        in2 = &timed(element, 0.5f);
        press = &timed(element, 0.2f);
        out = &timed(element, 0.2f);
        rest = &idle(element);
        ani._autoStart = false;
        ani._in = {in1, in2};
        ani._click = {press};
        ani._out = {out};
        ani._default = {rest};
    });
    settle();
    int entered = 0;
    animation.ui_in([&entered] { ++entered; });
    frames(1);
    scene_.queueTap({200, 300});
    frames(1);  // the tap arrives in this frame's input phase
    EXPECT_FALSE(in1->enabled());
    EXPECT_FALSE(in2->enabled());
    EXPECT_TRUE(press->enabled());

    const int restartsBefore = rest->updates;
    frames(20);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(animation.rInTween());
    EXPECT_EQ(rest->updates, restartsBefore + 1);  // after the tap reaction

    int exited = 0;
    animation.ui_out([&exited] { ++exited; });
    frames(5);
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(animation.rInTween());
    EXPECT_EQ(entered, 0);
}

// Every cycle of a looping entrance tween counts as an end event.
TEST_F(BtnAniTest, LoopingEntranceTweenCountsOncePerCycle) {
    struct Case {
        const char* name;
        bool withOneShot;
        int loopEndsAtCompletion;
    };
    for (const Case& test : {Case{"loop only", false, 1}, Case{"loop and one-shot", true, 2}}) {
        SCOPED_TRACE(test.name);
        Element& element = tappable(std::string("Button ") + test.name);
        ProbeTween *loop = nullptr, *once = nullptr;
        Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
            loop = &timed(element, 0.22f, Type::Loop);
            ani._autoStart = false;
            ani._in = {loop};
            if (test.withOneShot) {
                once = &timed(element, 1.0f);
                ani._in.push_back(once);
            }
        });
        settle();
        int loopEnds = 0;
        int onceEnds = 0;
        loop->_onEnd.addListener([&loopEnds] { ++loopEnds; });
        if (once) once->_onEnd.addListener([&onceEnds] { ++onceEnds; });
        int completions = 0;
        int loopEndsThen = -1;
        bool onceRunningThen = false;
        animation.ui_in([&] {
            ++completions;
            loopEndsThen = loopEnds;
            onceRunningThen = once && once->enabled() && onceEnds == 0;
        });
        frames(8);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(loopEndsThen, test.loopEndsAtCompletion);
        EXPECT_EQ(onceRunningThen, test.withOneShot);
        EXPECT_FALSE(animation.rInTween());
        EXPECT_TRUE(loop->enabled());  // a loop runs on until something stops it
        scene_.destroy(element);       // its listeners point into this iteration
        frames(1);
    }
}

// A second tap before the first reaction has ended: the first sequence, still attached with a
// partial count, completes on the new reaction's end events too — the idle restarts twice.
TEST_F(BtnAniTest, InterruptedTapReactionReplaysTheIdleTwice) {
    Element& element = tappable("Button");
    ProbeTween *quick = nullptr, *slow = nullptr, *rest = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        quick = &timed(element, 0.15f);
        slow = &timed(element, 0.45f);
        rest = &idle(element);
        ani._autoStart = false;
        ani._click = {quick, slow};
        ani._default = {rest};
    });
    settle();
    engine::PointerEvent tap{};
    const int restartsBefore = rest->updates;
    animation.ui_onClick(tap);
    frames(3);  // the quick tween has ended once; the slow one runs
    EXPECT_FALSE(quick->enabled());
    EXPECT_TRUE(slow->enabled());
    animation.ui_onClick(tap);
    frames(3);  // the quick tween's second end completes the first sequence
    EXPECT_EQ(rest->updates, restartsBefore + 1);
    frames(5);  // the slow tween's end completes the second
    EXPECT_EQ(rest->updates, restartsBefore + 2);
    frames(10);
    EXPECT_EQ(rest->updates, restartsBefore + 2);
}

// Without entrance tweens every member completes during grpIn; the group callback comes once,
// after the last member has replayed its idle.
TEST_F(BtnAniTest, GroupEntranceWithoutTweensCallsBackDuringTheCallOnce) {
    std::vector<ProbeTween*> idles;
    for (int i = 0; i < 3; ++i) {
        Element& element = tappable("Member" + std::to_string(i));
        button(element, [&](Aux_BtnAni& ani) {
            idles.push_back(&idle(element));
            ani._tag = "no-entrance";
            ani._autoStart = false;
            ani._default = {idles.back()};
        });
    }
    settle();
    std::vector<int> before;
    for (ProbeTween* rest : idles)
        before.push_back(rest->updates);
    int calls = 0;
    bool allReplayed = false;
    Aux_BtnAni::grpIn("no-entrance", [&] {
        ++calls;
        allReplayed = true;
        for (std::size_t i = 0; i < idles.size(); ++i) {
            allReplayed = allReplayed && idles[i]->updates == before[i] + 1;
        }
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(allReplayed);
    frames(3);
    EXPECT_EQ(calls, 1);
}

// The exit stops the idle and does not bring it back; the entrance that follows does, at its
// end, and each group callback comes once.
TEST_F(BtnAniTest, GroupExitThenEntranceStopsAndRestartsTheIdle) {
    struct Member {
        Aux_BtnAni* animation;
        ProbeTween* rest;
    };
    std::vector<Member> members;
    for (float seconds : {0.2f, 0.4f}) {
        Element& element = tappable("Member" + std::to_string(members.size()));
        Member member{};
        member.animation = &button(element, [&](Aux_BtnAni& ani) {
            member.rest = &idle(element);
            ani._tag = "pair";
            ani._in = {&timed(element, seconds)};
            ani._out = {&timed(element, seconds)};
            ani._default = {member.rest};
        });
        members.push_back(member);
    }
    frames(12);  // auto-started entrances done
    for (const Member& member : members)
        ASSERT_TRUE(member.rest->enabled());

    int outs = 0;
    Aux_BtnAni::grpOut("pair", [&outs] { ++outs; });
    for (const Member& member : members) {
        EXPECT_FALSE(member.rest->enabled());
        EXPECT_TRUE(member.animation->rInTween());
    }
    frames(4);
    EXPECT_EQ(outs, 0);  // the slower member is still leaving
    frames(4);
    EXPECT_EQ(outs, 1);
    for (const Member& member : members) {
        EXPECT_FALSE(member.rest->enabled());
        EXPECT_FALSE(member.animation->rInTween());
    }

    int ins = 0;
    Aux_BtnAni::grpIn("pair", [&ins] { ++ins; });
    frames(2);
    EXPECT_FALSE(members[1].rest->enabled());
    frames(8);
    EXPECT_EQ(ins, 1);
    EXPECT_EQ(outs, 1);
    for (const Member& member : members)
        EXPECT_TRUE(member.rest->enabled());
}

// An empty tag registers under "base"; the group operations take their tag as it is.
TEST_F(BtnAniTest, EmptyTagIsReachedAsBaseButNotAsEmpty) {
    Element& element = tappable("Button");
    ProbeTween* rest = nullptr;
    button(element, [&](Aux_BtnAni& ani) {
        rest = &idle(element);
        ani._autoStart = false;
        ani._default = {rest};
    });
    settle();
    const int before = rest->updates;
    int calls = 0;
    Aux_BtnAni::grpIn("", [&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rest->updates, before);
    Aux_BtnAni::grpIn("base", [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rest->updates, before + 1);
}

// Registration: each member once, in the order of registration; a destroyed member leaves its
// set, which stays in the registry.
TEST_F(BtnAniTest, RegistryKeepsEachMemberOnceUntilItIsDestroyed) {
    std::vector<Aux_BtnAni*> animations;
    std::vector<Element*> elements;
    for (int i = 0; i < 3; ++i) {
        Element& element = tappable("Member" + std::to_string(i));
        elements.push_back(&element);
        animations.push_back(&button(element, [](Aux_BtnAni& ani) { ani._tag = "registry"; }));
    }
    Aux_BtnAni::reg(animations[0]);  // a second registration changes nothing
    const auto& set = Aux_BtnAni::_glbList.at("registry");
    EXPECT_EQ(set.members(), animations);

    scene_.destroy(*elements[1]);
    frames(1);
    EXPECT_EQ(set.members(), (std::vector<Aux_BtnAni*>{animations[0], animations[2]}));
    ASSERT_EQ(Aux_BtnAni::_glbList.count("registry"), 1u);
}

// Set-up copies templates on other elements onto the button, one copy per list entry, each of
// the template's concrete class; tweens already on the button stay as they are.
TEST_F(BtnAniTest, SetUpCopiesTemplatesOfOtherElementsOntoTheButton) {
    Element& templates = scene_.createElement("Templates");
    templates.setActive(false);
    Element& element = tappable("Button");
    element.addComponent<engine::CanvasGroup>();
    CommonCode::TweenScale* scale = nullptr;
    CommonCode::TweenAlpha_uGui* alpha = nullptr;
    CommonCode::TweenPos* own = nullptr;
    Tween *pos = nullptr, *rot = nullptr, *colour = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        scale = &templates.addComponent<CommonCode::TweenScale>();
        scale->_from = {0.5f, 0.5f, 1};
        scale->_to = {2, 2, 1};
        scale->_isRelative = false;
        scale->_duration = 0.7f;
        scale->_delay = 0.2f;
        alpha = &templates.addComponent<CommonCode::TweenAlpha_uGui>();
        alpha->_from = 0;
        alpha->_to = 0.5f;
        alpha->_duration = 0.3f;
        pos = &templates.addComponent<CommonCode::TweenPos>();
        rot = &templates.addComponent<CommonCode::TweenRot>();
        colour = &templates.addComponent<CommonCode::TweenColor_uGui>();
        own = &element.addComponent<CommonCode::TweenPos>();
        ani._in = {scale, alpha, own};
        ani._click = {scale};
        ani._out = {pos, rot};
        ani._default = {colour};
    });

    for (const auto* list :
         {&animation._in, &animation._click, &animation._out, &animation._default}) {
        for (const Tween* tween : *list)
            EXPECT_EQ(&tween->element(), &element);
    }
    EXPECT_EQ(animation._in[2], own);
    EXPECT_NE(animation._in[0], animation._click[0]);
    const std::vector<std::pair<const Tween*, const Tween*>> copies{
        {animation._in[0], scale}, {animation._in[1], alpha}, {animation._click[0], scale},
        {animation._out[0], pos},  {animation._out[1], rot},  {animation._default[0], colour},
    };
    for (const auto& [copy, source] : copies) {
        EXPECT_EQ(typeid(*copy), typeid(*source));
        EXPECT_FLOAT_EQ(copy->_duration, source->_duration);
        EXPECT_EQ(copy->_curve, source->_curve);
    }
    const auto* scaleCopy = dynamic_cast<const CommonCode::TweenScale*>(animation._in[0]);
    EXPECT_EQ(scaleCopy->_from, scale->_from);
    EXPECT_EQ(scaleCopy->_to, scale->_to);
    EXPECT_FALSE(scaleCopy->_isRelative);
    EXPECT_FLOAT_EQ(scaleCopy->_delay, 0.2f);
    // An alpha copy takes the timing only and keeps its own values.
    const auto* alphaCopy = dynamic_cast<const CommonCode::TweenAlpha_uGui*>(animation._in[1]);
    EXPECT_FLOAT_EQ(alphaCopy->_from, 1);
    EXPECT_FLOAT_EQ(alphaCopy->_to, 1);
    EXPECT_EQ(alphaCopy->_canvas, element.getComponent<engine::CanvasGroup>());
    EXPECT_EQ(&scale->element(), &templates);
}

// The scheduled step stops the tweens, snaps them to their start and puts back the properties
// the tweens drive; what other code moved meanwhile stays moved.
TEST_F(BtnAniTest, ScheduledStepRestoresOnlyThePropertiesItsTweensDrive) {
    // Moves its element once, in its first per-frame step (as the item bar's layout step does).
    struct Mover : engine::Component {
        bool moved = false;
        void update() override {
            if (moved) return;
            moved = true;
            element().localPosition = {300, 0, 0};
        }
    };
    struct Case {
        const char* name;
        bool drivesPosition;
        Vec3 expectedPosition;
    };
    for (const Case& test : {Case{"scale tweens only", false, {300, 0, 0}},
                             Case{"also a position tween", true, {10, 20, 0}}}) {
        SCOPED_TRACE(test.name);
        Element& templates = scene_.createElement("Templates");
        templates.setActive(false);
        Element& element = tappable(std::string("Button ") + test.name, {10, 20});
        element.localScale = {2, 2, 1};
        Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
            auto& pop = templates.addComponent<CommonCode::TweenScale>();
            pop._from = {0.6f, 0.6f, 1};
            ani._autoStart = false;
            ani._in = {&pop};
            if (test.drivesPosition) {
                auto& slide = templates.addComponent<CommonCode::TweenPos>();
                slide._to = {50, 0, 0};
                ani._out = {&slide};
            }
            element.addComponent<Mover>();
        });
        frames(1);
        EXPECT_NE(element.localScale, (Vec3{2, 2, 1}));  // the copies play their first frame
        frames(1);
        EXPECT_EQ(element.localScale, (Vec3{2, 2, 1}));
        EXPECT_EQ(element.localPosition, test.expectedPosition);
        for (const Tween* tween : *animation._allTween)
            EXPECT_FALSE(tween->enabled());
        frames(3);
        EXPECT_EQ(element.localScale, (Vec3{2, 2, 1}));
    }
}

// Hidden in the frame of its start step, the button never runs the scheduled step.
TEST_F(BtnAniTest, HiddenBeforeTheScheduledStepNeverEnters) {
    Element& element = tappable("Button");
    ProbeTween* entrance = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        entrance = &timed(element, 0.3f);
        ani._in = {entrance};
    });
    frames(1);
    element.setActive(false);
    frames(1);
    element.setActive(true);
    frames(1);
    EXPECT_FALSE(animation.rInTween());
    EXPECT_FALSE(animation._allTween.has_value());
}

// Taps on child faces reach the tap reaction when the button listens to them; the faces' own
// buttons still get their taps.
TEST_F(BtnAniTest, TapsOnAFaceReachBothTheFaceButtonAndTheReaction) {
    Element& element = scene_.createElement("Item");
    element.size = {100, 100};
    Element& face = tappable("Face", {0, 0}, &element);
    int faceTaps = 0;
    face.addComponent<engine::Button>().onClick.push_back([&faceTaps] { ++faceTaps; });
    ProbeTween* press = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        press = &timed(element, 0.2f);
        ani._autoStart = false;
        ani._click = {press};
        ani.alsoReactToTapsOn(face);
    });
    settle();
    ASSERT_FALSE(press->enabled());
    scene_.queueTap({0, 0});
    frames(1);
    EXPECT_EQ(faceTaps, 1);
    EXPECT_TRUE(press->enabled());
    (void)animation;
}

// A destroyed button takes its listeners off every tween it listened to, also a tween of
// another element that it kept as it is, and off the faces it listened to.
TEST_F(BtnAniTest, DestroyedButtonLeavesNoListenerBehind) {
    Element& other = scene_.createElement("Other");
    Element& face = tappable("Face", {0, 0}, &other);
    face.addComponent<engine::Button>();
    Element& element = tappable("Button", {300, 0});
    ProbeTween* foreign = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        foreign = &timed(other, 0.5f);  // a class the set-up cannot copy: kept as it is
        ani._autoStart = false;
        ani._in = {foreign};
        ani.alsoReactToTapsOn(face);
    });
    ASSERT_EQ(animation._in[0], foreign);
    settle();
    int entered = 0;
    animation.ui_in([&entered] { ++entered; });
    EXPECT_EQ(foreign->_onEnd.size(), 1u);
    scene_.destroy(element);
    frames(1);
    EXPECT_EQ(foreign->_onEnd.size(), 0u);
    EXPECT_EQ(face.getComponent<CommonCode::GuiEvt>()->click.size(), 0u);
    frames(10);  // the foreign tween ends: nobody hears it
    EXPECT_EQ(entered, 0);
    scene_.queueTap({0, 0});
    frames(1);
}

// A completed sequence takes its listeners off the tweens, so taps do not pile them up.
TEST_F(BtnAniTest, CompletedTapReactionsDoNotAccumulateListeners) {
    Element& element = tappable("Button");
    ProbeTween* press = nullptr;
    Aux_BtnAni& animation = button(element, [&](Aux_BtnAni& ani) {
        press = &timed(element, 0.1f);
        ani._autoStart = false;
        ani._click = {press};
    });
    settle();
    engine::PointerEvent tap{};
    for (int i = 0; i < 20; ++i) {
        animation.ui_onClick(tap);
        frames(4);
    }
    EXPECT_EQ(press->_onEnd.size(), 0u);
}

}  // namespace
