/*
 * Keeps the scene tree consistent and derives world transforms from it. A parent owns its children
 * through shared pointers while a child points back with a plain pointer, so setParent updates
 * both sides together. World values are not stored: each query walks the parent chain, which must
 * therefore stay free of loops. Hiding an element and attaching a component are passed on to the
 * Scene.
 */
#include "engine/core/element.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

Element::Element(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Element::~Element() = default;

void Element::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Dropped tasks do not come back when the element is shown again.
    if (!active) scene_->dropTasksOf(*this);
}

bool Element::activeInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_) {
        if (!e->active_) return false;
    }
    return true;
}

void Element::setParent(Element* newParent, bool keepWorldPosition) {
    if (!newParent) newParent = &scene_->root();
    // An element cannot move below itself: the tree would become a loop.
    for (const Element* e = newParent; e; e = e->parent_) {
        if (e == this) return;
    }
    // Read before the move, because it depends on the old parent chain.
    const Vec3 world = worldPosition();
    std::shared_ptr<Element> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            // Taking over the owning pointer before the erase keeps this element alive while it is
            // in neither list.
            self = std::move(*it);
            siblings.erase(it);
        }
    }
    if (!self) self = shared_from_this();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (keepWorldPosition) setWorldPosition(world);
}

Element* Element::child(std::string_view name) const {
    for (const auto& c : children_) {
        // An element awaiting destruction is still listed until the frame ends; skipping it lets a
        // replacement of the same name be found.
        if (c->name_ == name && !c->destroyRequested_) return c.get();
    }
    return nullptr;
}

Element* Element::find(std::string_view path) {
    Element* current = this;
    while (current && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        // Empty segments are skipped, so "Board//Cell3" equals "Board/Cell3" and an empty path
        // gives this element.
        if (!head.empty()) current = current->child(head);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

std::string Element::path() const {
    if (!parent_) return "";
    const std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

Vec3 Element::worldScale() const {
    Vec3 scale = localScale;
    for (const Element* e = parent_; e; e = e->parent_)
        scale = scaled(scale, e->localScale);
    return scale;
}

Vec3 Element::worldPosition() const {
    if (!parent_) return localPosition;
    return parent_->worldPosition() + scaled(localPosition, parent_->worldScale());
}

void Element::setWorldPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec3 origin = parent_->worldPosition();
    const Vec3 scale = parent_->worldScale();
    // Inverts worldPosition per axis: with the parent at 10 and scale 2, world 30 gives local 10.
    // A zero scale has no inverse, so that axis becomes 0.
    auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    localPosition = {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y),
                     divide(world.z - origin.z, scale.z)};
}

float Element::worldRotation() const {
    float angle = 0;
    for (const Element* e = this; e; e = e->parent_)
        angle += e->localEulerAngles.z;
    return angle;
}

void Element::attach(Component& component) {
    // Set first, because registering may call awake() at once, which can already ask for its
    // element or scene.
    component.element_ = this;
    scene_->registerComponent(component);
}

}  // namespace engine
