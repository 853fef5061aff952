/*
 * Finds the element that a tap at a canvas point reaches and calls its pointer handlers.
 * deliverTap asks tapReceiver, which takes the topmost hit and climbs its parents to the first
 * element with an enabled receiver. TapPicture answers the same question for many points from a
 * stored list of areas. The two walks of the tree, topmostHit and collectTapLayers, must keep the
 * same rules for skipping and hitting, or their answers drift apart.
 */
#include "engine/ui/pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"

namespace engine {
namespace {

const Graphic* tappingGraphic(const Element& element) {
    for (const auto& component : element.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(component.get());
        // A graphic that is disabled or lets taps through does not end the search: a later one on
        // the same element may still stop taps, and its minHitSize then counts in hitArea.
        if (graphic && graphic->enabled() && graphic->raycastTarget) return graphic;
    }
    return nullptr;
}

// A canvas group that lets taps through; a disabled group has no effect.
bool passesTaps(const Element& element) {
    const auto* group = element.getComponent<CanvasGroup>();
    return group && group->enabled() && !group->blocksRaycasts;
}

// Depth-first, last drawn first: returns the topmost hit below `element`.
Element* topmostHit(Element& element, Vec2 point) {
    // Returning here drops the whole subtree, while the caller goes on to the siblings drawn below
    // it.
    if (!element.activeSelf() || element.isDestroyed() || passesTaps(element)) return nullptr;
    const auto& children = element.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children are tried without testing the parent's area first, so a child that sticks out
        // of its parent can still be hit.
        if (Element* hit = topmostHit(**it, point)) return hit;
    }
    if (takesTaps(element) && hitArea(element).contains(point)) return &element;
    return nullptr;
}

// The same walk in draw order, for every point at once: an element under its children, a
// hidden element or a group that lets taps through hiding what it holds.
void collectTapLayers(const Element& element, std::vector<TapPicture::Layer>& out) {
    if (!element.activeSelf() || element.isDestroyed() || passesTaps(element)) return;
    // Adding the parent before its children lets receiverAt search from the back and meet them in
    // topmostHit's order.
    if (takesTaps(element)) out.push_back({&element, hitArea(element)});
    for (const auto& child : element.children())
        collectTapLayers(*child, out);
}

bool receivesPointer(const Element& element) {
    for (const auto& component : element.components()) {
        if (component->enabled() && dynamic_cast<const PointerReceiver*>(component.get())) {
            return true;
        }
    }
    return false;
}

template <class Method>
void notify(Element& element, PointerEvent& event, Method method) {
    // Handlers may add components to this element; walk by index.
    const auto& components = element.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        // Checked again for each notification, so a component disabled by an earlier handler hears
        // nothing further of this tap.
        if (!component->enabled()) continue;
        if (auto* receiver = dynamic_cast<PointerReceiver*>(component)) (receiver->*method)(event);
    }
}

}  // namespace

bool containsPoint(const Element& element, Vec2 point) {
    const Vec3 centre = element.worldPosition();
    const Vec3 scale = element.worldScale();
    // A mirrored element has a negative scale; without fabs its half extents would be negative and
    // no point would lie inside.
    const float halfWidth = std::fabs(element.size.x * scale.x) / 2;
    const float halfHeight = std::fabs(element.size.y * scale.y) / 2;
    return std::fabs(point.x - centre.x) <= halfWidth &&
           std::fabs(point.y - centre.y) <= halfHeight;
}

bool takesTaps(const Element& element) {
    return tappingGraphic(element) != nullptr;
}

bool HitArea::contains(Vec2 point) const {
    return std::fabs(point.x - centre.x) <= size.x / 2 &&
           std::fabs(point.y - centre.y) <= size.y / 2;
}

HitArea hitArea(const Element& element) {
    Vec2 local = element.size;
    if (const Graphic* graphic = tappingGraphic(element)) {
        // The minimum applies before scaling: a 40 by 120 element with a minimum of 88 by 88
        // becomes 88 by 120, and at scale 0.5 takes taps over 44 by 60.
        local = {std::max(local.x, graphic->minHitSize.x),
                 std::max(local.y, graphic->minHitSize.y)};
    }
    const Vec3 scale = element.worldScale();
    return {element.worldPosition().xy(),
            {std::fabs(local.x * scale.x), std::fabs(local.y * scale.y)}};
}

Element* hitTest(Scene& scene, Vec2 point) {
    return topmostHit(scene.root(), point);
}

void TapPicture::take(Scene& scene) {
    layers_.clear();
    collectTapLayers(scene.root(), layers_);
}

const Element* TapPicture::receiverAt(Vec2 point) const {
    const auto hit = std::find_if(layers_.rbegin(), layers_.rend(), [point](const Layer& layer) {
        return layer.area.contains(point);
    });
    // Only the topmost layer counts: if neither it nor an ancestor has a receiver, the result is
    // null, and layers below are not tried.
    if (hit == layers_.rend()) return nullptr;
    for (const Element* e = hit->element; e; e = e->parent()) {
        if (receivesPointer(*e)) return e;
    }
    return nullptr;
}

Element* tapReceiver(Scene& scene, Vec2 point) {
    for (Element* e = hitTest(scene, point); e; e = e->parent()) {
        if (receivesPointer(*e)) return e;
    }
    return nullptr;
}

void deliverTap(Scene& scene, Vec2 point) {
    Element* receiver = tapReceiver(scene, point);
    if (!receiver) return;
    // The receiver is settled once, so a press handler that moves or hides things does not
    // redirect the release and click.
    PointerEvent event{point, receiver};
    notify(*receiver, event, &PointerReceiver::onPointerDown);
    notify(*receiver, event, &PointerReceiver::onPointerUp);
    notify(*receiver, event, &PointerReceiver::onPointerClick);
}

void Button::onPointerClick(PointerEvent&) {
    // A button that is not interactable still counts as a receiver while enabled, so it uses up
    // the tap instead of passing it to an ancestor.
    if (!interactable) return;
    // A handler may add handlers; walk by index over the ones present now.
    const std::size_t count = onClick.size();
    for (std::size_t i = 0; i < count; ++i)
        onClick[i]();
}

}  // namespace engine
