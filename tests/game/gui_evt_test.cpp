// The pointer event relay: handler lists with removable handlers, finding or adding the relay,
// and real taps delivered through hit-testing.
#include "game/CommonCode/gui_evt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bare_scene_fixture.h"
#include "engine/core/element.h"
#include "engine/ui/pointer.h"

namespace {

using CommonCode::GuiEvt;
using CommonCode::GuiEvtEx;
using CommonCode::GuiHandler;
using CommonCode::PointerEventData;
using Handler = GuiHandler<PointerEventData>;

// Records its calls in a shared journal under its own name.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    void heard(PointerEventData&) { journal->push_back(name); }
    void other(PointerEventData&) { journal->push_back(name + " other"); }
};

class GuiEvtTest : public toolkit_test::BareSceneTest {
protected:
    std::vector<std::string> journal_;
    Listener a_{"a", &journal_};
    Listener b_{"b", &journal_};
    PointerEventData event_{};
};

// The same handler twice runs twice; removing it once leaves one; removing what is not there
// does nothing.
TEST_F(GuiEvtTest, SameHandlerAddedTwiceRunsTwiceAndRemovingOnceLeavesOne) {
    GuiEvt& relay = GuiEvtEx::onGui(scene_.createElement("Button"));
    relay.click.add(Handler::bind(&a_, &Listener::heard));
    relay.click.add(Handler::bind(&a_, &Listener::heard));
    relay.onPointerClick(event_);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "a"}));

    journal_.clear();
    relay.click.remove(Handler::bind(&a_, &Listener::heard));
    relay.onPointerClick(event_);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));

    journal_.clear();
    relay.click.remove(Handler::bind(&b_, &Listener::heard));  // never added
    relay.click.remove(Handler::bind(&a_, &Listener::other));  // same object, other method
    relay.onPointerClick(event_);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
}

// Removal takes out the last equal entry, so the others keep their order.
TEST_F(GuiEvtTest, RemovalTakesTheLastEqualEntry) {
    GuiEvt& relay = GuiEvtEx::onGui(scene_.createElement("Button"));
    relay.click.add(Handler::bind(&a_, &Listener::heard));
    relay.click.add(Handler::bind(&b_, &Listener::heard));
    relay.click.add(Handler::bind(&a_, &Listener::heard));
    relay.click.add(Handler::bind(&b_, &Listener::other));
    relay.click.remove(Handler::bind(&a_, &Listener::heard));
    relay.onPointerClick(event_);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b", "b other"}));
}

// A handler that removes itself while the event is raised does not make the next one miss it;
// a handler added meanwhile waits for the next raise.
TEST_F(GuiEvtTest, HandlersChangedDuringARaiseDoNotSkipOthers) {
    GuiEvt& relay = GuiEvtEx::onGui(scene_.createElement("Button"));
    struct SelfRemover {
        GuiEvt* relay;
        Listener* late;
        int calls = 0;
        void heard(PointerEventData&) {
            ++calls;
            relay->click.remove(Handler::bind(this, &SelfRemover::heard));
            relay->click.add(Handler::bind(late, &Listener::heard));
        }
    } remover{&relay, &b_};
    relay.click.add(Handler::bind(&remover, &SelfRemover::heard));
    relay.click.add(Handler::bind(&a_, &Listener::heard));
    relay.onPointerClick(event_);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    relay.onPointerClick(event_);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "a", "b"}));
}

// onGui adds a relay once and then returns the same one.
TEST_F(GuiEvtTest, OnGuiOnAnElementWithARelayAddsNothing) {
    engine::Element& element = scene_.createElement("Button");
    GuiEvt& first = GuiEvtEx::onGui(element);
    const std::size_t components = element.components().size();
    GuiEvt& second = GuiEvtEx::onGui(element);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(element.components().size(), components);

    engine::Element& prepared = scene_.createElement("Prepared");
    GuiEvt& placed = prepared.addComponent<GuiEvt>();
    EXPECT_EQ(&GuiEvtEx::onGui(prepared), &placed);
    EXPECT_EQ(prepared.components().size(), 1u);
}

// A tap through hit-testing reaches press, release and click, in that order, with the
// element as the target, beside a Button on the same element.
TEST_F(GuiEvtTest, RealTapReachesClickDownClickUpAndClickBesideTheButton) {
    engine::Element& element = tappable("Button", {120, -40});
    int buttonTaps = 0;
    element.addComponent<engine::Button>().onClick.push_back([&buttonTaps] { ++buttonTaps; });
    GuiEvt& relay = GuiEvtEx::onGui(element);
    std::vector<std::string> order;
    engine::Element* target = nullptr;
    struct Recorder {
        std::vector<std::string>* order;
        engine::Element** target;
        void down(PointerEventData& e) { record("clickDown", e); }
        void up(PointerEventData& e) { record("clickUp", e); }
        void click(PointerEventData& e) { record("click", e); }
        void record(const char* name, PointerEventData& e) {
            order->push_back(name);
            *target = e.target;
        }
    } recorder{&order, &target};
    relay.clickDown.add(Handler::bind(&recorder, &Recorder::down));
    relay.clickUp.add(Handler::bind(&recorder, &Recorder::up));
    relay.click.add(Handler::bind(&recorder, &Recorder::click));

    engine::deliverTap(scene_, {150, -10});
    EXPECT_EQ(order, (std::vector<std::string>{"clickDown", "clickUp", "click"}));
    EXPECT_EQ(target, &element);
    EXPECT_EQ(buttonTaps, 1);

    order.clear();
    engine::deliverTap(scene_, {400, 400});  // misses the element
    EXPECT_TRUE(order.empty());
}

// Each notification raises its own event and no other.
TEST_F(GuiEvtTest, EachNotificationRaisesItsOwnEvent) {
    GuiEvt relay;
    using Raise = void (GuiEvt::*)(PointerEventData&);
    using List = CommonCode::GuiEventList<PointerEventData> GuiEvt::*;
    struct Case {
        const char* name;
        Raise raise;
        List list;
    };
    const Case cases[] = {
        {"dragStart", &GuiEvt::onBeginDrag, &GuiEvt::dragStart},
        {"drag", &GuiEvt::onDrag, &GuiEvt::drag},
        {"drop", &GuiEvt::onDrop, &GuiEvt::drop},
        {"dragEnd", &GuiEvt::onEndDrag, &GuiEvt::dragEnd},
        {"click", &GuiEvt::onPointerClick, &GuiEvt::click},
        {"clickDown", &GuiEvt::onPointerDown, &GuiEvt::clickDown},
        {"enter", &GuiEvt::onPointerEnter, &GuiEvt::enter},
        {"exit", &GuiEvt::onPointerExit, &GuiEvt::exit},
        {"clickUp", &GuiEvt::onPointerUp, &GuiEvt::clickUp},
        {"scroll", &GuiEvt::onScroll, &GuiEvt::scroll},
        {"select", &GuiEvt::onSelect, &GuiEvt::select},
        {"updateSelected", &GuiEvt::onUpdateSelected, &GuiEvt::updateSelected},
    };
    std::vector<Listener> listeners;
    listeners.reserve(std::size(cases));
    for (const Case& test : cases) {
        listeners.push_back(Listener{test.name, &journal_});
        (relay.*test.list).add(Handler::bind(&listeners.back(), &Listener::heard));
    }
    for (const Case& test : cases) {
        journal_.clear();
        (relay.*test.raise)(event_);
        EXPECT_EQ(journal_, (std::vector<std::string>{test.name}));
    }
}

}  // namespace
