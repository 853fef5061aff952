// Component: the base of every behaviour placed on an element.
//
// Lifecycle (see scene.h for the frame order):
//   awake()   set-up, once, when the component is created (for a scene or a template instance:
//             after the whole tree is built, so fields set by the builder are in place);
//   start()   once, before the first update(), in the first frame in which the component is
//             enabled and its element is shown;
//   update()  once per frame while enabled and shown;
//   onDestroy() when its element is destroyed (at the end of the frame).
// Hiding an element stops its components' updates and drops the delayed tasks they own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Element;
class Scene;

// The argument of a callback called by name (see MotionService and Component::onMessage).
using MessageArg = std::variant<std::monostate, float, bool, std::string>;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // A callback called by name (for example by the movement service). Unknown names are ignored.
    virtual void onMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Enabled and on a shown element: the per-frame step runs.
    bool isActiveAndEnabled() const;

    Element& element() const { return *element_; }
    Scene& scene() const;

    // Runs `task` once after `seconds` of scaled frame time, never during this call: with 0 it
    // runs in the next frame. The task is dropped when this component's element is hidden or
    // destroyed before then.
    void runAfter(float seconds, std::function<void()> task);

private:
    friend class Element;
    friend class Scene;
    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool dead_ = false;
    int order_ = 0;      // from the scene's execution-order table
    long sequence_ = 0;  // creation order, breaks ties
};

}  // namespace engine
