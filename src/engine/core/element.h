// Element: a node of the scene tree with a rectangle transform and components.
//
// Positions are in canvas units (origin at the canvas centre, y up). An element's world
// position is its parent's world position plus the parent's world scale times its local
// position; rotation only turns the element's own drawing. `size` is the rectangle's width and
// height before scale, centred on the position.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class Element : public std::enable_shared_from_this<Element> {
public:
    Element(Scene& scene, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    Scene& scene() const { return *scene_; }

    // Shown state. Hiding drops the delayed tasks of every component below.
    void setActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    bool isDestroyed() const { return destroyRequested_; }
    // Bumped each time the scene keeps this element for reuse (Scene::recycle): references
    // taken before then read as empty, as they would for a destroyed element.
    unsigned generation() const { return generation_; }

    Element* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Element>>& children() const { return children_; }
    // Moves this element under `newParent` (null: the scene root), last in draw order. With
    // `keepWorldPosition` the world position is kept, otherwise the local values are.
    void setParent(Element* newParent, bool keepWorldPosition = false);
    Element* child(std::string_view name) const;
    // A path of child names separated by '/', relative to this element.
    Element* find(std::string_view path);
    std::string path() const;  // from the scene root, e.g. "Board/Cell3"

    // Transform.
    Vec3 localPosition{};
    Vec3 localEulerAngles{};  // degrees; z turns the drawing counter-clockwise
    Vec3 localScale{1, 1, 1};
    Vec2 size{100, 100};
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 world);
    Vec3 worldScale() const;
    float worldRotation() const;  // sum of z angles up the tree

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(Component& component);

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroyRequested_ = false;
    unsigned generation_ = 0;
    Element* parent_ = nullptr;
    std::vector<std::shared_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A reference to an element that may be destroyed elsewhere: it reads as empty once the element
// is gone (destroyed elements disappear at the end of the frame).
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(Element* element)
        : ref_(element ? element->weak_from_this() : std::weak_ptr<Element>()),
          element_(element),
          generation_(element ? element->generation() : 0) {}
    ElementRef(Element& element)
        : ref_(element.weak_from_this()), element_(&element), generation_(element.generation()) {}
    // While the weak reference lives, the element it was made from is alive (one thread).
    Element* get() const {
        return !ref_.expired() && element_->generation() == generation_ ? element_ : nullptr;
    }
    Element* operator->() const { return get(); }
    Element& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether it was ever given an element: stays true once that element is gone.
    bool assigned() const {
        const std::weak_ptr<Element> none;
        return ref_.owner_before(none) || none.owner_before(ref_);
    }
    void reset() {
        ref_.reset();
        element_ = nullptr;
    }
    friend bool operator==(const ElementRef& a, const ElementRef& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<Element> ref_;
    Element* element_ = nullptr;
    unsigned generation_ = 0;
};

// For element fields that a scene may leave unset: whether `element` is given and shown (its
// own flag), showing or hiding it, and placing it, each only when it is given.
inline bool isShown(const Element* element) {
    return element && element->activeSelf();
}
inline void setShown(Element* element, bool shown) {
    if (element) element->setActive(shown);
}
inline void setLocalPosition(Element* element, Vec3 position) {
    if (element) element->localPosition = position;
}

template <class T, class... Args>
T& Element::addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    components_.push_back(std::move(owned));
    attach(component);
    return component;
}

template <class T>
T* Element::getComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
void Element::getComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !active_) return;
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    for (const auto& child : children_)
        child->getComponentsInChildren(out, includeHidden);
}

}  // namespace engine
