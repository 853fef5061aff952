// Hit-testing and tap delivery.
#include "engine/ui/pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_harness.h"
#include "engine/ui/graphics.h"
#include "engine/ui/keys.h"

namespace {

using testing_support::SceneHarness;

// Records every pointer notification it receives, with the receiving element's name.
class PointerLog : public engine::Component, public engine::PointerReceiver {
public:
    // The journal belongs to the test and is only referenced here, so it has to outlive every
    // notification sent to this component.
    explicit PointerLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onPointerDown(engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(engine::PointerEvent& e) override { note("click", e); }

private:
    void note(const char* what, const engine::PointerEvent& e) {
        // The event's target is dereferenced without a check, so it must be set in each
        // notification delivered here.
        journal_.push_back(std::string(what) + " " + e.target->name());
    }
    std::vector<std::string>& journal_;
};

class PointerTest : public ::testing::Test {
protected:
    SceneHarness harness_;
    engine::Scene& scene_ = harness_.scene;
    std::vector<std::string> clicks_;

    // An element with an image that takes taps, at `position` with `size`.
    engine::Element& panel(const std::string& name, engine::Vec3 position, engine::Vec2 size,
                           engine::Element* parent = nullptr) {
        // Without a parent the element hangs below the scene's root. The position is local, so for
        // a child it counts from the parent's centre.
        engine::Element& element = scene_.createElement(name, parent);
        element.localPosition = position;
        element.size = size;
        // The image is what makes the rectangle hittable; a button alone is added separately where
        // a test needs one.
        element.addComponent<engine::Image>();
        return element;
    }
    engine::Button& button(engine::Element& element) {
        auto& b = element.addComponent<engine::Button>();
        // The handler keeps a reference to the element and reads its name at click time, so
        // clicks_ shows which button was reached.
        b.onClick.push_back([this, &element] { clicks_.push_back(element.name()); });
        return b;
    }
    std::vector<std::string> tap(engine::Vec2 point) {
        // Clearing first makes the result cover this one tap only. The tap is merely queued, and
        // the tick that follows delivers it.
        clicks_.clear();
        scene_.queueTap(point);
        scene_.tick(0.1f);
        return clicks_;
    }
};

using Names = std::vector<std::string>;

TEST_F(PointerTest, TopmostShownGraphicWins) {
    // Rectangles are centred on their position: Back covers -200 to 200 on both axes, Front covers
    // x 0 to 200 and y -100 to 100, and Child covers x -175 to -125. The points below are picked
    // from these ranges.
    engine::Element& back = panel("Back", {0, 0, 0}, {400, 400});
    button(back);
    engine::Element& front = panel("Front", {100, 0, 0}, {200, 200});
    button(front);
    engine::Element& child = panel("Child", {-150, 0, 0}, {50, 50}, &back);
    button(child);

    EXPECT_EQ(tap({100, 0}), Names{"Front"});   // later sibling above
    EXPECT_EQ(tap({-150, 0}), Names{"Child"});  // child above its parent
    // This point lies inside Back but outside both Front and Child.
    EXPECT_EQ(tap({-50, 150}), Names{"Back"});
    EXPECT_EQ(tap({500, 500}), Names{});  // nothing there
    front.setActive(false);
    EXPECT_EQ(tap({100, 0}), Names{"Back"});  // hidden elements take no taps
    back.setActive(false);
    EXPECT_EQ(tap({-150, 0}), Names{});  // nor do children of hidden ones
}

TEST_F(PointerTest, ACoveringPanelBlocksTapsToWhatLiesBelow) {
    engine::Element& target = panel("Target", {0, 0, 0}, {100, 100});
    button(target);
    // The cover has an image but no button, so it can be hit without being able to receive a
    // click.
    engine::Element& cover = panel("Cover", {0, 0, 0}, {1080, 1920});
    EXPECT_EQ(tap({0, 0}), Names{});
    EXPECT_EQ(engine::hitTest(scene_, {0, 0}), &cover);
    // The search for a receiver starts at the element that was hit and goes up through its
    // parents. It does not continue with siblings underneath, so the target's button is not found.
    EXPECT_EQ(engine::tapReceiver(scene_, {0, 0}), nullptr);

    cover.getComponent<engine::Image>()->raycastTarget = false;  // a picture that lets taps by
    EXPECT_EQ(tap({0, 0}), Names{"Target"});
    cover.getComponent<engine::Image>()->raycastTarget = true;
    cover.getComponent<engine::Image>()->setEnabled(false);  // a disabled graphic takes no taps
    EXPECT_EQ(tap({0, 0}), Names{"Target"});
}

TEST_F(PointerTest, TapWalksUpToTheFirstElementThatReceivesIt) {
    engine::Element& holder = panel("Holder", {0, 0, 0}, {300, 300});
    button(holder);
    engine::Element& face = panel("Face", {0, 0, 0}, {100, 100}, &holder);
    engine::Element& label = scene_.createElement("Label", &face);
    label.size = {80, 40};
    label.addComponent<engine::Text>().setText("OK");
    // The text is hit first, but neither it nor Face has a button yet, so the walk goes Label,
    // Face, Holder.
    EXPECT_EQ(engine::hitTest(scene_, {0, 0}), &label);
    EXPECT_EQ(engine::tapReceiver(scene_, {0, 0}), &holder);
    EXPECT_EQ(tap({0, 0}), Names{"Holder"});

    // A disabled button does not receive; a non-interactable one receives but does nothing.
    auto& own = button(face);
    own.setEnabled(false);
    EXPECT_EQ(tap({0, 0}), Names{"Holder"});
    own.setEnabled(true);
    // The button on Face still takes the tap and ends the walk there, so Holder gets nothing
    // either. This is the difference from a disabled button, which the walk passes over.
    own.interactable = false;
    EXPECT_EQ(tap({0, 0}), Names{});
}

TEST_F(PointerTest, CanvasGroupThatDoesNotBlockRaycastsPassesTaps) {
    engine::Element& below = panel("Below", {0, 0, 0}, {200, 200});
    button(below);
    engine::Element& overlay = scene_.createElement("Overlay");
    overlay.size = {1080, 1920};
    // The group sits on the parent, and its setting applies to the elements below it: Inner has an
    // image and a button but no group of its own.
    auto& group = overlay.addComponent<engine::CanvasGroup>();
    engine::Element& inner = panel("Inner", {0, 0, 0}, {400, 400}, &overlay);
    button(inner);
    EXPECT_EQ(tap({0, 0}), Names{"Inner"});
    group.blocksRaycasts = false;
    EXPECT_EQ(tap({0, 0}), Names{"Below"});
    // blocksRaycasts is still false at this point, so Inner taking the tap again shows that the
    // setting is ignored while the group is disabled.
    group.setEnabled(false);  // a disabled group changes nothing
    EXPECT_EQ(tap({0, 0}), Names{"Inner"});
}

TEST_F(PointerTest, TapDeliversPressReleaseAndClickInOrder) {
    std::vector<std::string> journal;
    engine::Element& target = panel("Target", {0, 0, 0}, {100, 100});
    // The log and the button sit on the same element, and both must be notified of the click.
    target.addComponent<PointerLog>(journal);
    button(target);
    EXPECT_EQ(tap({0, 0}), Names{"Target"});
    EXPECT_EQ(journal, (Names{"down Target", "up Target", "click Target"}));
}

// The rectangle follows the world position and scale of the element and its parents.
TEST_F(PointerTest, ContainsPointUsesWorldPositionAndScale) {
    engine::Element& parent = scene_.createElement("Parent");
    parent.localPosition = {100, 100, 0};
    parent.localScale = {2, 2, 1};
    // The parent's scale applies to the child's offset as well as its size: the centre is x 100 +
    // 2 * 50 = 200, and the size 40 by 20 becomes 80 by 40.
    engine::Element& child = panel("Child", {50, 0, 0}, {40, 20}, &parent);
    // Centre (200, 100), half size (40, 20).
    EXPECT_TRUE(engine::containsPoint(child, {239, 119}));
    EXPECT_TRUE(engine::containsPoint(child, {161, 81}));
    EXPECT_FALSE(engine::containsPoint(child, {241, 100}));
    EXPECT_FALSE(engine::containsPoint(child, {200, 121}));
}

// A small picture takes taps over its graphic's least hit size, centred on it and scaled with
// it; a neighbour drawn above still wins where the two meet, and a hidden one takes none.
TEST_F(PointerTest, AHitAreaGrowsToTheGraphicsLeastHitSize) {
    engine::Element& parent = scene_.createElement("Parent");
    parent.localPosition = {100, 0, 0};
    parent.localScale = {2, 2, 1};
    engine::Element& gear = panel("Gear", {0, 0, 0}, {30, 30}, &parent);
    button(gear);
    gear.getComponent<engine::Image>()->minHitSize = {72, 40};
    const engine::HitArea area = engine::hitArea(gear);
    EXPECT_EQ(area.centre, (engine::Vec2{100, 0}));
    EXPECT_EQ(area.size, (engine::Vec2{144, 80}));
    EXPECT_EQ(tap({171, 39}), Names{"Gear"});  // inside the grown area, outside the picture
    EXPECT_EQ(tap({173, 0}), Names{});
    EXPECT_EQ(tap({100, 41}), Names{});
    EXPECT_TRUE(engine::containsPoint(gear, {129, 0}));
    EXPECT_FALSE(engine::containsPoint(gear, {131, 0})) << "the drawn rectangle stays as it is";

    gear.getComponent<engine::Image>()->minHitSize = {10, 10};  // smaller than the picture
    EXPECT_EQ(engine::hitArea(gear).size, (engine::Vec2{60, 60}));

    gear.getComponent<engine::Image>()->minHitSize = {72, 72};
    engine::Element& neighbour = panel("Neighbour", {200, 0, 0}, {100, 100});
    button(neighbour);
    EXPECT_EQ(tap({160, 0}), Names{"Neighbour"});  // drawn later, above the grown area
    gear.setActive(false);
    EXPECT_EQ(tap({100, 0}), Names{});
}

// A click handler may add handlers; they run from the next tap on.
TEST_F(PointerTest, ButtonHandlersMayAddHandlersWithoutRunningThemNow) {
    engine::Element& target = panel("Target", {0, 0, 0}, {100, 100});
    auto& b = button(target);
    int extra = 0;
    // The outer handler extends onClick while the button is working through it, so the button has
    // to cope with the list growing during a click.
    b.onClick.push_back([&] { b.onClick.push_back([&] { ++extra; }); });
    EXPECT_EQ(tap({0, 0}), Names{"Target"});
    EXPECT_EQ(extra, 0);
    tap({0, 0});
    // The second tap runs the handler added by the first and adds another, which again waits. That
    // is why the count is 1 and not 2.
    EXPECT_EQ(extra, 1);
}

}  // namespace

namespace {

// Notes every key it hears.
class KeyLog : public engine::Component, public engine::KeyReceiver {
public:
    // Keys and the button handler of the test write into the same list, which makes their relative
    // order visible.
    explicit KeyLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onKey(engine::Key key) override { journal_.push_back(std::string(engine::nameOf(key))); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(PointerTest, KeysArriveInTheInputPhaseInOrderWithTapsAndOnlyWhereShown) {
    std::vector<std::string> journal;
    // This local name hides the fixture's button() helper, so the component is added directly
    // below.
    engine::Element& button = panel("Button", {0, 0, 0}, {100, 100});
    button.addComponent<engine::Button>().onClick.push_back(
        [&journal] { journal.push_back("tap"); });
    engine::Element& listener = scene_.createElement("Listener");
    listener.addComponent<KeyLog>(journal);
    engine::Element& hidden = scene_.createElement("Hidden");
    hidden.addComponent<KeyLog>(journal);
    // Hidden has already started when it is hidden, so its silence later comes from being hidden
    // and not from a start that is still due.
    scene_.tick(0.01f);  // both start; then one is hidden
    hidden.setActive(false);

    scene_.queueKey(engine::Key::Tab);
    scene_.queueTap({0, 0});
    scene_.queueKey(engine::Key::ShiftTab);
    EXPECT_TRUE(journal.empty()) << "nothing before the next frame";
    scene_.tick(0.01f);
    // Keys and taps must come out in the order they were queued, with the tap between the two
    // keys. Each key appears only once, since the hidden listener hears nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"Tab", "tap", "Shift+Tab"}));
    // Only the tap counts here; the two keys do not.
    EXPECT_EQ(scene_.pointerTapsDelivered(), 1);
}

}  // namespace
