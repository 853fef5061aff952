// Scene: the element tree, the component lifecycle and the frame.
//
// Lifecycle order, fixed and tested (tests/engine/scene_lifecycle_test.cpp):
//   Building. Components added while a build is open (buildScene(), instantiate()) get their
//   awake() when the build closes, all of them before any start(); a component added at any
//   other time gets awake() at once.
//   One frame, tick(dt), runs these phases in order:
//     1. clock: the frame clock advances by dt;
//     2. start: every component not yet started whose element is shown and which is enabled
//        gets start(), sorted by (execution order, creation order); one that an earlier start
//        of the phase disabled or hid waits until it is enabled and shown again; components
//        created by those starts are started in the same phase;
//     3. input: queued taps, key presses and pause notifications are delivered, in the order
//        they came;
//     4. update: update() of every started, enabled component on a shown element, sorted by
//        (execution order, creation order); components created during this frame wait for the
//        next frame's start phase;
//     5. tasks: delayed tasks whose time has come (never in the frame that created them);
//     6. motion: the movement service advances;
//     7. destroy: elements destroyed during the frame (also by teardowns of this phase) are
//        removed; their components get onDestroy() once and are no longer shown, tapped or
//        updated; a torn-down component can no longer ask for delayed tasks.
//   The caller commits the store after tick() (the writes of one frame are stored together).
//   The execution-order table maps component types to an order (default 0, lower first).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/element.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/keys.h"

namespace engine {

class ColourScheme;
class Device;
class FirstVideoService;
class GameService;
class MotionService;
class SecondVideoService;
class SettingsStore;

// A recipe for an element that can be instantiated any number of times: the builder fills a
// fresh element (components, children). References made inside the builder point into the
// instance.
struct Template {
    std::string name;
    std::function<void(Element&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The platform services a scene runs on; all are owned by the caller and outlive the scene.
struct SceneServices {
    Log& log;
    SettingsStore& store;
    Device& device;
    AudioSink& audio;
    std::uint64_t seed = 1;
    // Platform stand-ins; absent ones mean "no such service" (no video, not signed in).
    FirstVideoService* firstVideo = nullptr;
    SecondVideoService* secondVideo = nullptr;
    GameService* gameService = nullptr;
};

class Scene {
public:
    explicit Scene(SceneServices services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Element& root() { return *root_; }
    const Element& root() const { return *root_; }
    Element* find(std::string_view path) { return root_->find(path); }

    // Creates an element under `parent` (null: the root).
    Element& createElement(std::string name, Element* parent = nullptr);
    // Builds an instance of `recipe` under `parent` (null: the root), with local values from the
    // recipe; its components get awake() when the build ends.
    Element& instantiate(const Template& recipe, Element* parent = nullptr);
    // Destroys the element and everything below it at the end of the frame.
    void destroy(Element& element);
    void destroy(const ElementRef& element);
    // Like destroy(), but the element is kept for instantiatePooled(`recipe`) instead of freed,
    // when it comes to the end of the frame whole. The caller gives only an instance that looks
    // and behaves as a new one of `recipe` would once placed (unmoved by tweens, its colours as
    // built, or reset by the caller when taken). References to it read as empty from then on;
    // its components get no onDestroy() until the scene ends, and they keep their place in the
    // frame's order.
    void recycle(Element& element, const Template& recipe);
    static constexpr std::size_t kKeptPerTemplate = 32;
    // An instance of `recipe` under `parent`: a kept one (shown, at local position 0, last in
    // draw order) when there is one, else a new one from instantiate(). Reports through
    // `reused` which it was.
    Element& instantiatePooled(const Template& recipe, Element* parent, bool* reused = nullptr);
    // The started components of `element` and below wait for start() again, in the next start
    // phase, as a new instance's do (a kept instance whose components set themselves up there).
    void startAgain(Element& element);

    // Opens a build: components added until the matching endBuild() awake together at its end.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    template <class T>
    void setExecutionOrder(int order) {
        executionOrder_[std::type_index(typeid(T))] = order;
    }

    // One frame of `unscaledDelta` seconds.
    void tick(float unscaledDelta);
    // A tap at canvas coordinates, delivered in the input phase of the next frame.
    void queueTap(Vec2 canvasPoint);
    // A key press, delivered in the input phase of the next frame to every KeyReceiver.
    void queueKey(Key key);
    // The application pause notification, delivered in the input phase of the next frame.
    void queuePause(bool paused);
    // How many queued taps (pointer taps, as opposed to taps made by keys) have been delivered.
    long pointerTapsDelivered() const { return pointerTapsDelivered_; }

    // Draws `rider` right after `host` and everything below it instead of at its own place in
    // the tree (null `host`: at its own place again). A rider whose host is gone or hidden is
    // not drawn. Draw order only: positions and hit-testing are unchanged.
    void setDrawnAfter(Element& rider, Element* host);
    struct DrawRider {
        ElementRef rider;
        ElementRef host;
    };
    const std::vector<DrawRider>& drawRiders() const { return riders_; }
    // Whether `element` is drawn after a host rather than at its own place.
    bool isRider(const Element& element) const;
    // Delivers a pause notification to every started, active component at once. The session
    // delivers the application's pauses this way, between frames, in order with its commands.
    void notifyPause(bool paused);

    // Seconds of game time until the scene can next look or sound different (0: the next frame
    // may; Component::kNoChange: only input can change it): the soonest of a start step due, a
    // tap or destruction pending, a move under way, a delayed task's time and every stepping
    // component's secondsUntilChange(). The frames in between must still run (one backend may
    // run them back to back after a sleep); they change nothing visible.
    float secondsUntilChange() const;
    // How many taps and key presses the scene has delivered since it began (a looping animation
    // that rests while nobody plays starts again at the next one).
    long inputsDelivered() const { return inputsDelivered_; }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Random& random() { return random_; }
    Log& log() { return services_.log; }
    SettingsStore& store() { return services_.store; }
    Device& device() { return services_.device; }
    AudioSink& audio() { return services_.audio; }
    MotionService& motion() { return *motion_; }
    FirstVideoService* firstVideo() { return services_.firstVideo; }
    SecondVideoService* secondVideo() { return services_.secondVideo; }
    GameService* gameService() { return services_.gameService; }

    // The colours the scene is drawn in: null draws it as built.
    void setColourScheme(std::shared_ptr<const ColourScheme> scheme) {
        colourScheme_ = std::move(scheme);
    }
    const ColourScheme* colourScheme() const { return colourScheme_.get(); }
    // Reduced motion (the player's calm-motion setting): animations that honour it keep still
    // where they would loop, shake or bounce.
    void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }
    bool reducedMotion() const { return reducedMotion_; }

private:
    friend class Element;
    friend class Component;
    struct Task {
        Component* owner;
        long createdFrame;
        float remaining;
        std::function<void()> run;
    };
    struct InputEvent {
        enum class Kind { Tap, Key, Pause } kind;
        Vec2 point;
        bool paused;
        Key key;
    };

    void registerComponent(Component& component);
    void awakeComponent(Component& component);
    void runStartPhase();
    void deliverInput();
    void deliverKey(Key key);
    void runUpdatePhase();
    void runTaskPhase();
    void runDestroyPhase();
    void retireDoomed();
    void retireSubtree(Element& element);
    void keepRecycled();
    void dropTasksOf(const Element& element);
    void addTask(Component& owner, float seconds, std::function<void()> run);
    static bool runsBefore(const Component* a, const Component* b);
    // Inserts `component` into a list kept sorted by runsBefore.
    static void insertSorted(std::vector<Component*>& list, Component* component);

    SceneServices services_;
    FrameClock clock_;
    Random random_;
    std::unique_ptr<MotionService> motion_;
    std::shared_ptr<const ColourScheme> colourScheme_;
    bool reducedMotion_ = false;
    std::shared_ptr<Element> root_;
    std::unordered_map<std::type_index, int> executionOrder_;
    std::vector<Component*> unstarted_;   // sorted by (order, sequence)
    std::vector<Component*> started_;     // sorted by (order, sequence)
    std::vector<Component*> startBatch_;  // scratch, reused every frame
    std::vector<Component*> awakeQueue_;
    std::vector<Task> tasks_;
    std::vector<Task> dueTasks_;  // scratch
    std::vector<InputEvent> input_;
    std::vector<InputEvent> inputBatch_;  // scratch
    std::vector<std::shared_ptr<Element>> doomed_;
    struct Recycled {
        const Template* recipe;
        std::shared_ptr<Element> element;
    };
    std::vector<Recycled> recycled_;
    std::vector<Recycled> recycledBatch_;                // scratch
    std::vector<std::shared_ptr<Element>> doomedBatch_;  // scratch
    // Kept instances by template, at most kKeptPerTemplate of each.
    std::unordered_map<const Template*, std::vector<std::shared_ptr<Element>>> kept_;
    std::vector<DrawRider> riders_;
    long pointerTapsDelivered_ = 0;
    int buildDepth_ = 0;
    long nextSequence_ = 0;
    long inputsDelivered_ = 0;
    bool startedAgain_ = false;  // started_ holds components that wait to start again
};

}  // namespace engine
