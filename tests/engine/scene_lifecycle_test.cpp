// The component lifecycle and frame order of the scene (see engine/core/scene.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/draw_builder.h"
#include "engine/scene_harness.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"

namespace {

using testing_support::Probe;
using testing_support::SceneHarness;
using Journal = std::vector<std::string>;

class EarlyProbe : public Probe {
public:
    using Probe::Probe;
};
class LateProbe : public Probe {
public:
    using Probe::Probe;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    Journal journal_;  // first: the scene's teardown still writes to it
    SceneHarness harness_;
    engine::Scene& scene_ = harness_.scene;

    template <class T = Probe>
    T& probe(const std::string& name, engine::Element* parent = nullptr) {
        engine::Element& element = scene_.createElement(name, parent);
        return element.addComponent<T>(journal_, name);
    }
    // The journal since the last call.
    Journal take() {
        Journal taken;
        taken.swap(journal_);
        return taken;
    }
};

TEST_F(SceneLifecycleTest, BuildAwakesEverythingBeforeAnyStartAndStartsBeforeUpdates) {
    scene_.beginBuild();
    probe("A");
    probe("B");
    scene_.beginBuild();  // nested builds awake with the outermost
    probe("C");
    scene_.endBuild();
    EXPECT_TRUE(journal_.empty());
    scene_.endBuild();
    EXPECT_EQ(take(), (Journal{"A:awake", "B:awake", "C:awake"}));

    scene_.tick(0.1f);
    EXPECT_EQ(take(),
              (Journal{"A:start", "B:start", "C:start", "A:update", "B:update", "C:update"}));
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"A:update", "B:update", "C:update"}));
}

TEST_F(SceneLifecycleTest, ComponentAddedOutsideABuildAwakesAtOnce) {
    probe("Loose");
    EXPECT_EQ(take(), (Journal{"Loose:awake"}));
}

// Starts and updates run by (execution order, creation order).
TEST_F(SceneLifecycleTest, ExecutionOrderTableThenCreationOrder) {
    scene_.setExecutionOrder<EarlyProbe>(-10);
    scene_.setExecutionOrder<LateProbe>(5);
    scene_.beginBuild();
    probe<LateProbe>("Late1");
    probe("Plain1");
    probe<EarlyProbe>("Early1");
    probe("Plain2");
    probe<LateProbe>("Late2");
    probe<EarlyProbe>("Early2");
    scene_.endBuild();
    take();

    scene_.tick(0.1f);
    const Journal order{"Early1", "Early2", "Plain1", "Plain2", "Late1", "Late2"};
    Journal expected;
    for (const auto& name : order)
        expected.push_back(name + ":start");
    for (const auto& name : order)
        expected.push_back(name + ":update");
    EXPECT_EQ(take(), expected);
}

// Created in a start step: awake at once, started in the same start phase, updated in the same
// frame. Created in an update or a tap: awake at once, started and updated from the next frame.
TEST_F(SceneLifecycleTest, ComponentsCreatedDuringStartUpdateAndTaps) {
    Probe& parent = probe("Parent");
    parent.onStart = [&](Probe&) { probe("FromStart"); };
    parent.onUpdate = [&](Probe& self) {
        if (self.updates == 1) probe("FromUpdate");
    };
    engine::Element& buttonElement = scene_.createElement("Button");
    buttonElement.addComponent<engine::Image>();
    buttonElement.addComponent<engine::Button>().onClick.push_back([&] { probe("FromTap"); });
    take();

    scene_.queueTap({0, 0});
    scene_.tick(0.1f);
    EXPECT_EQ(take(),
              (Journal{"Parent:start", "FromStart:awake", "FromStart:start", "FromTap:awake",
                       "Parent:update", "FromUpdate:awake", "FromStart:update"}));
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"FromTap:start", "FromUpdate:start", "Parent:update",
                               "FromStart:update", "FromTap:update", "FromUpdate:update"}));
}

TEST_F(SceneLifecycleTest, HiddenElementsDoNotStartOrUpdateUntilShown) {
    engine::Element& group = scene_.createElement("Group");
    group.setActive(false);
    probe("Inner", &group);
    engine::Element& hiddenSelf = scene_.createElement("HiddenSelf");
    hiddenSelf.addComponent<Probe>(journal_, "Self");
    hiddenSelf.setActive(false);
    EXPECT_EQ(take(), (Journal{"Inner:awake", "Self:awake"}));

    scene_.tick(0.1f);
    scene_.tick(0.1f);
    EXPECT_TRUE(take().empty());
    group.setActive(true);
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"Inner:start", "Inner:update"}));
    group.setActive(false);
    scene_.tick(0.1f);
    EXPECT_TRUE(take().empty());
    group.setActive(true);
    hiddenSelf.setActive(true);
    scene_.tick(0.1f);  // no second start for Inner
    EXPECT_EQ(take(), (Journal{"Self:start", "Inner:update", "Self:update"}));
}

// A start step that disables or hides a component later in the same start phase keeps that
// component from starting until it is enabled and shown again.
TEST_F(SceneLifecycleTest, StartOfAnEarlierComponentCanHoldBackALaterOne) {
    Probe& first = probe("First");
    Probe& disabled = probe("Disabled");
    Probe& hidden = probe("Hidden");
    first.onStart = [&](Probe&) {
        disabled.setEnabled(false);
        hidden.element().setActive(false);
    };
    take();
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"First:start", "First:update"}));
    disabled.setEnabled(true);
    hidden.element().setActive(true);
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"Disabled:start", "Hidden:start", "First:update", "Disabled:update",
                               "Hidden:update"}));
}

TEST_F(SceneLifecycleTest, DisablingStopsUpdatesWithoutReset) {
    Probe& counter = probe("Counter");
    scene_.tick(0.1f);
    scene_.tick(0.1f);
    counter.setEnabled(false);
    scene_.tick(0.1f);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_FALSE(counter.isActiveAndEnabled());
    counter.setEnabled(true);
    take();
    scene_.tick(0.1f);
    EXPECT_EQ(counter.updates, 3);
    EXPECT_EQ(take(), (Journal{"Counter:update"}));  // no second awake or start
}

// Delayed tasks: never during the call, with 0 seconds in the next frame, counted in scaled
// time, dropped when the owner's element (or an ancestor) is hidden, kept while disabled.
TEST_F(SceneLifecycleTest, RunAfterZeroRunsInTheNextFrame) {
    Probe& owner = probe("Owner");
    std::vector<long> ranInFrame;
    owner.onUpdate = [&](Probe& self) {
        if (self.updates == 1) {
            self.runAfter(0, [&] { ranInFrame.push_back(scene_.clock().frameCount()); });
            EXPECT_TRUE(ranInFrame.empty());
        }
    };
    scene_.tick(0.1f);
    EXPECT_TRUE(ranInFrame.empty());  // not in the task phase of the frame that asked
    scene_.tick(0.1f);
    EXPECT_EQ(ranInFrame, (std::vector<long>{2}));
    scene_.tick(0.1f);
    EXPECT_EQ(ranInFrame.size(), 1u);
}

TEST_F(SceneLifecycleTest, RunAfterCountsScaledTime) {
    Probe& owner = probe("Owner");
    long ranInFrame = 0;
    scene_.tick(0.25f);
    owner.runAfter(0.5f, [&] { ranInFrame = scene_.clock().frameCount(); });
    scene_.tick(0.25f);  // frame 2: created in frame 1, 0.25 left
    EXPECT_EQ(ranInFrame, 0);
    scene_.tick(0.25f);
    EXPECT_EQ(ranInFrame, 3);

    scene_.clock().setTimeScale(0.5f);
    owner.runAfter(0.25f, [&] { ranInFrame = scene_.clock().frameCount(); });
    scene_.tick(0.25f);  // 0.125 of scaled time
    EXPECT_EQ(ranInFrame, 3);
    scene_.tick(0.25f);
    EXPECT_EQ(ranInFrame, 5);
}

TEST_F(SceneLifecycleTest, TaskCreatedByATaskWaitsForTheNextFrame) {
    Probe& owner = probe("Owner");
    std::vector<long> frames;
    owner.runAfter(0, [&] {
        frames.push_back(scene_.clock().frameCount());
        owner.runAfter(0, [&] { frames.push_back(scene_.clock().frameCount()); });
    });
    scene_.tick(0.1f);
    scene_.tick(0.1f);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

TEST_F(SceneLifecycleTest, HidingDropsDelayedTasksButDisablingDoesNot) {
    engine::Element& panel = scene_.createElement("Panel");
    Probe& inside = probe("Inside", &panel);
    Probe& disabled = probe("Disabled");
    Probe& sameFrame = probe("SameFrame");
    int insideRuns = 0, disabledRuns = 0, sameFrameRuns = 0;
    scene_.tick(0.1f);
    inside.runAfter(0.2f, [&] { ++insideRuns; });
    disabled.runAfter(0.2f, [&] { ++disabledRuns; });
    disabled.setEnabled(false);
    sameFrame.runAfter(0, [&] { ++sameFrameRuns; });
    sameFrame.element().setActive(false);  // hidden in the frame that asked: never runs
    scene_.tick(0.1f);
    panel.setActive(false);  // an ancestor of the owner
    panel.setActive(true);
    sameFrame.element().setActive(true);
    for (int i = 0; i < 5; ++i)
        scene_.tick(0.1f);
    EXPECT_EQ(insideRuns, 0);
    EXPECT_EQ(disabledRuns, 1);
    EXPECT_EQ(sameFrameRuns, 0);
}

// Tasks that wait several frames stay runnable whether or not a task before them has left the
// list: the first ones are kept in place (never moved onto themselves, which empties a
// std::function with libc++), the one after the due task is moved down a place.
TEST_F(SceneLifecycleTest, TasksKeptForLaterFramesRunWhenTheirTimeComes) {
    Probe& owner = probe("Owner");
    std::vector<std::string> ran;
    auto note = [&](const char* name) {
        return [&ran, this, name] {
            ran.push_back(name + std::string("@") + std::to_string(scene_.clock().frameCount()));
        };
    };
    owner.runAfter(0.25f, note("first"));
    owner.runAfter(0.15f, note("second"));
    owner.runAfter(0.05f, note("due"));
    owner.runAfter(0.25f, note("after"));
    for (int i = 0; i < 4; ++i)
        scene_.tick(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"due@1", "second@2", "first@3", "after@3"}));
}

// A task that hides another task's owner in the same task phase keeps that one from running.
TEST_F(SceneLifecycleTest, TaskHiddenEarlierInTheSameTaskPhaseDoesNotRun) {
    Probe& first = probe("First");
    Probe& second = probe("Second");
    int secondRuns = 0;
    first.runAfter(0, [&] { second.element().setActive(false); });
    second.runAfter(0, [&] { ++secondRuns; });
    scene_.tick(0.1f);
    scene_.tick(0.1f);
    EXPECT_EQ(secondRuns, 0);
}

// Destroy takes effect at the end of the frame: the element is still updated in that frame,
// then its components (and those below it) get onDestroy, references read empty and it is
// neither drawn nor tapped.
TEST_F(SceneLifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe& killer = probe("Killer");
    Probe& victim = probe("Victim");
    engine::Element& victimElement = victim.element();
    probe("Child", &victimElement);
    int victimTasks = 0;
    victim.runAfter(0.05f, [&] { ++victimTasks; });
    engine::ElementRef ref(victimElement);
    killer.onUpdate = [&](Probe& self) {
        if (self.updates == 2) scene_.destroy(victimElement);
    };
    scene_.tick(0.01f);
    take();
    scene_.tick(0.01f);
    EXPECT_EQ(take(), (Journal{"Killer:update", "Victim:update", "Child:update", "Child:destroy",
                               "Victim:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref.assigned());  // it did refer to an element
    EXPECT_FALSE(engine::ElementRef().assigned());
    EXPECT_FALSE(engine::ElementRef(nullptr).assigned());
    EXPECT_EQ(scene_.find("Victim"), nullptr);
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"Killer:update"}));
    EXPECT_EQ(victimTasks, 0);
}

TEST_F(SceneLifecycleTest, DestroyedElementIsNotFoundDrawnOrTappedBeforeItGoes) {
    engine::Element& below = scene_.createElement("Below");
    below.addComponent<engine::Image>();
    int belowClicks = 0, doomedClicks = 0;
    below.addComponent<engine::Button>().onClick.push_back([&] { ++belowClicks; });
    engine::Element& doomed = scene_.createElement("Doomed");
    auto& image = doomed.addComponent<engine::Image>();
    image.sprite = std::make_shared<engine::Sprite>();
    doomed.addComponent<engine::Button>().onClick.push_back([&] { ++doomedClicks; });

    scene_.destroy(doomed);
    EXPECT_EQ(scene_.find("Doomed"), nullptr);
    engine::DrawList list;
    engine::buildDrawList(scene_, list);
    EXPECT_TRUE(list.commands.empty());
    EXPECT_EQ(engine::hitTest(scene_, {0, 0}), &below);
    scene_.queueTap({0, 0});
    scene_.tick(0.1f);
    EXPECT_EQ(doomedClicks, 0);
    EXPECT_EQ(belowClicks, 1);
}

// Teardowns that destroy more elements, also elements inside the subtree being destroyed, are
// handled in the same destroy phase.
TEST_F(SceneLifecycleTest, TeardownMayDestroyMoreElements) {
    class Chain : public engine::Component {
    public:
        Chain(std::vector<engine::Element*> more, int& teardowns)
            : more_(std::move(more)), teardowns_(teardowns) {}
        void onDestroy() override {
            ++teardowns_;
            for (engine::Element* e : more_)
                scene().destroy(*e);
        }

    private:
        std::vector<engine::Element*> more_;
        int& teardowns_;
    };
    int teardowns = 0;
    engine::Element& other = scene_.createElement("Other");
    other.addComponent<Chain>(std::vector<engine::Element*>{}, teardowns);
    engine::ElementRef otherRef(other);
    engine::Element& parent = scene_.createElement("Parent");
    engine::Element& child = scene_.createElement("Child", &parent);
    child.addComponent<Chain>(std::vector<engine::Element*>{&other, &parent, &child}, teardowns);
    parent.addComponent<Chain>(std::vector<engine::Element*>{&child}, teardowns);

    scene_.destroy(parent);
    scene_.tick(0.1f);
    EXPECT_EQ(teardowns, 3);  // each once
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(scene_.root().children().empty());
    scene_.tick(0.1f);  // nothing left over for the next frame
    EXPECT_EQ(teardowns, 3);
}

TEST_F(SceneLifecycleTest, InstantiateAwakesAfterTheBuilderFinished) {
    engine::Template recipe{"Letter", [&](engine::Element& element) {
                                Probe& p = element.addComponent<Probe>(journal_, "Letter");
                                engine::Element& face = scene_.createElement("Face", &element);
                                face.addComponent<Probe>(journal_, "Face");
                                journal_.push_back("builder done");
                                p.marker = 7;  // set after the component was added
                            }};
    engine::Element& made = scene_.instantiate(recipe);
    EXPECT_EQ(take(), (Journal{"builder done", "Letter:awake", "Face:awake"}));
    EXPECT_EQ(made.getComponent<Probe>()->markerAtAwake, 7);
    EXPECT_EQ(made.name(), "Letter");
    EXPECT_NE(made.find("Face"), nullptr);

    // Inside an open build the instance waits for the outer build.
    scene_.beginBuild();
    scene_.instantiate(recipe);
    EXPECT_EQ(take(), (Journal{"builder done"}));
    scene_.endBuild();
    EXPECT_EQ(take(), (Journal{"Letter:awake", "Face:awake"}));
}

TEST_F(SceneLifecycleTest, PauseNotificationsArriveInTheInputPhaseInOrder) {
    probe("Listener");
    engine::Element& hidden = scene_.createElement("Hidden");
    hidden.addComponent<Probe>(journal_, "Hidden");
    scene_.tick(0.1f);
    hidden.setActive(false);
    take();
    scene_.queuePause(true);
    scene_.queuePause(false);
    EXPECT_TRUE(journal_.empty());
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"Listener:pause", "Listener:resume", "Listener:update"}));
}

TEST_F(SceneLifecycleTest, SceneTeardownReachesEveryComponentOnce) {
    Journal journal;
    {
        SceneHarness local;
        engine::Element& parent = local.scene.createElement("Parent");
        parent.addComponent<Probe>(journal, "Parent");
        local.scene.createElement("Child", &parent).addComponent<Probe>(journal, "Child");
        local.scene.root().addComponent<Probe>(journal, "Root");
        local.scene.tick(0.1f);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"Child:destroy", "Parent:destroy", "Root:destroy"}));
}

// The tree refuses to move an element below itself.
TEST_F(SceneLifecycleTest, SetParentRefusesLoops) {
    engine::Element& top = scene_.createElement("Top");
    engine::Element& middle = scene_.createElement("Middle", &top);
    engine::Element& leaf = scene_.createElement("Leaf", &middle);
    top.setParent(&leaf);
    top.setParent(&top);
    EXPECT_EQ(top.parent(), &scene_.root());
    EXPECT_EQ(leaf.path(), "Top/Middle/Leaf");

    top.localPosition = {100, 0, 0};
    top.localScale = {2, 2, 1};
    leaf.localPosition = {10, 0, 0};
    leaf.setParent(nullptr, true);
    EXPECT_EQ(leaf.parent(), &scene_.root());
    EXPECT_EQ(leaf.worldPosition(), (engine::Vec3{120, 0, 0}));
    EXPECT_EQ(scene_.find("Leaf"), &leaf);
}

}  // namespace
