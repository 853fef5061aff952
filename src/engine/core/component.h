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
#include <limits>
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

    // No change is coming: only input (or another component) can make one.
    static constexpr float kNoChange = std::numeric_limits<float>::infinity();

    virtual void awake() {}
    virtual void start() {}
    // The base per-frame step does nothing; the scene notes the components that keep it, which
    // never need a frame to run.
    virtual void update() { stepless_ = true; }
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // A callback called by name (for example by the movement service). Unknown names are ignored.
    virtual void onMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}
    // Seconds of game time its per-frame steps can run without changing anything that shows or
    // that is heard, stored or traced (0: the next frame may; kNoChange: no frame will, only
    // input can start a change). Frames between now and then still run, back to back, so that
    // counters of frame time count as they always do; a window uses the soonest of these to
    // sleep until then instead of waking for every frame. The default, 0, is always right.
    virtual float secondsUntilChange() const { return 0; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Enabled and on a shown element: the per-frame step runs.
    bool isActiveAndEnabled() const;
    // Torn down: its element was destroyed and onDestroy() has run.
    bool isDead() const { return dead_; }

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
    bool stepless_ = false;  // its per-frame step is the base's (does nothing)
    int order_ = 0;          // from the scene's execution-order table
    long sequence_ = 0;      // creation order, breaks ties
};

}  // namespace engine
