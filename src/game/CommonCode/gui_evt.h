// GuiEvt: passes the pointer and selection notifications of one element on to handler lists
// that code adds at run time. GuiEvtEx::onGui finds the relay on an element or adds one.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace engine {
class Element;
}

namespace CommonCode {

using PointerEventData = engine::PointerEvent;
using BaseEventData = engine::PointerEvent;

// A handler with an identity: the same method bound to the same object compares equal, so a
// handler can be removed again.
template <class Arg>
class GuiHandler {
public:
    template <class T>
    static GuiHandler bind(T* object, void (T::*method)(Arg&)) {
        GuiHandler handler;
        handler.object_ = object;
        static_assert(sizeof(method) <= sizeof(handler.key_));
        std::memcpy(handler.key_.data(), &method, sizeof(method));
        handler.call_ = [object, method](Arg& event) { (object->*method)(event); };
        return handler;
    }
    static GuiHandler function(void (*fn)(Arg&)) {
        GuiHandler handler;
        std::memcpy(handler.key_.data(), &fn, sizeof(fn));
        handler.call_ = fn;
        return handler;
    }
    void operator()(Arg& event) const { call_(event); }
    friend bool operator==(const GuiHandler& a, const GuiHandler& b) {
        return a.object_ == b.object_ && a.key_ == b.key_;
    }

private:
    const void* object_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> key_{};
    std::function<void(Arg&)> call_;
};

// One event's handlers, called in the order they were added.
template <class Arg>
class GuiEventList {
public:
    using Handler = GuiHandler<Arg>;
    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    // Takes out the last entry equal to `handler`; nothing when there is none.
    void remove(const Handler& handler) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == handler) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Calls the handlers present when the event is raised, each once, even when a handler adds
    // or removes handlers meanwhile (walking the live list by index would skip the handler after
    // one that removes itself).
    void invoke(Arg& event) {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& handler : snapshot)
            handler(event);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

class GuiEvt : public engine::Component, public engine::PointerReceiver {
public:
    GuiEventList<PointerEventData> dragStart, drag, drop, dragEnd, click, clickDown, enter, exit,
        clickUp, scroll;
    GuiEventList<BaseEventData> select, updateSelected;

    void onBeginDrag(PointerEventData& e) override { dragStart.invoke(e); }
    void onDrag(PointerEventData& e) override { drag.invoke(e); }
    void onDrop(PointerEventData& e) override { drop.invoke(e); }
    void onEndDrag(PointerEventData& e) override { dragEnd.invoke(e); }
    void onPointerClick(PointerEventData& e) override { click.invoke(e); }
    void onPointerDown(PointerEventData& e) override { clickDown.invoke(e); }
    void onPointerEnter(PointerEventData& e) override { enter.invoke(e); }
    void onPointerExit(PointerEventData& e) override { exit.invoke(e); }
    void onPointerUp(PointerEventData& e) override { clickUp.invoke(e); }
    void onScroll(PointerEventData& e) override { scroll.invoke(e); }
    void onSelect(BaseEventData& e) override { select.invoke(e); }
    void onUpdateSelected(BaseEventData& e) override { updateSelected.invoke(e); }
};

class GuiEvtEx {
public:
    // The element's relay; one is added when it has none.
    static GuiEvt& onGui(engine::Element& element);
};

}  // namespace CommonCode
