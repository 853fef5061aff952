// Pointer input: hit-testing, pointer notifications and buttons.
//
// A tap goes to the topmost shown graphic under the point whose raycastTarget is on (later
// siblings and children draw above earlier ones), within its hit area (its rectangle, grown to
// the graphic's minHitSize); a panel with such a graphic therefore blocks taps to what lies
// below it. From the graphic hit, the tap walks up to the first element whose components
// receive pointer notifications, and delivers press, release and click there.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Element;
class Scene;

struct PointerEvent {
    Vec2 position;              // canvas units
    Element* target = nullptr;  // the element that received the event
};

// Implemented by components that want pointer and selection notifications.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onPointerEnter(PointerEvent&) {}
    virtual void onPointerExit(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}
    virtual void onDrop(PointerEvent&) {}
    virtual void onScroll(PointerEvent&) {}
    virtual void onSelect(PointerEvent&) {}
    virtual void onUpdateSelected(PointerEvent&) {}
};

// A tappable button: a completed tap calls the `onClick` handlers in the order they were added.
class Button : public Component, public PointerReceiver {
public:
    std::vector<std::function<void()>> onClick;
    bool interactable = true;
    void onPointerClick(PointerEvent&) override;
};

// The topmost shown graphic that takes taps at `point`, or null.
Element* hitTest(Scene& scene, Vec2 point);
// The element whose components receive the tap that hits `point`, or null.
Element* tapReceiver(Scene& scene, Vec2 point);
// Delivers a whole tap (press, release, click) at `point`.
void deliverTap(Scene& scene, Vec2 point);
// Is `point` inside `element`'s drawn rectangle? (Hit-testing uses hitArea, which may be larger.)
bool containsPoint(const Element& element, Vec2 point);

// Where an element takes taps, in canvas units: its drawn rectangle, grown on each side to the
// minHitSize of the graphic on it that takes taps.
struct HitArea {
    Vec2 centre;
    Vec2 size;
    bool contains(Vec2 point) const;
};
HitArea hitArea(const Element& element);
// Whether a shown graphic on `element` stops taps (it may still be hidden by an ancestor).
bool takesTaps(const Element& element);

// Where taps land in the scene as it is now, taken with one walk of it: for many points, what a
// tap at each would reach (as tapReceiver finds it) without a walk of the scene per point.
// Valid until the scene changes.
class TapPicture {
public:
    void take(Scene& scene);
    const Element* receiverAt(Vec2 point) const;

    // An element that takes taps and where, in draw order.
    struct Layer {
        const Element* element;
        HitArea area;
    };

private:
    std::vector<Layer> layers_;  // what takes taps, in draw order (the topmost last)
};

}  // namespace engine
