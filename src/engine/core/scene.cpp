/*
 * Runs the frames of an element tree and its components. The tree owns its elements through shared
 * pointers, while the lists of waiting and started components hold plain pointers; removal is
 * therefore put off to the end of a tick, when the lists are purged before the memory goes. A new
 * component enters the waiting list, is awakened, and is moved by the start phase to the started
 * list, where key presses, pauses and updates reach it. Input and removal queues are swapped out
 * before they are worked through, so callbacks can add to a queue while its earlier contents are
 * being handled.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/motion/motion_service.h"
#include "engine/ui/pointer.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
    // Teardown sets dead_ before anything is freed, so a torn-down component already counts as
    // inactive wherever a phase tests this.
    return enabled_ && !dead_ && element_ && element_->activeInHierarchy();
}

// Needs an attached component: element_ is followed without the null test made in
// isActiveAndEnabled(), and runAfter() depends on this too.
Scene& Component::scene() const {
    return element_->scene();
}

void Component::runAfter(float seconds, std::function<void()> task) {
    scene().addTask(*this, seconds, std::move(task));
}

// The root receives a scene that is still under construction: root_ is declared before the
// component lists, so those do not exist yet while the root is built.
Scene::Scene(SceneServices services)
    : services_(services),
      random_(services.seed),
      motion_(std::make_unique<MotionService>()),
      root_(std::make_shared<Element>(*this, "")) {
    started_.reserve(512);
    unstarted_.reserve(512);
    startBatch_.reserve(512);
    tasks_.reserve(64);
    dueTasks_.reserve(64);
    // A queue and its batch get equal room because swapping makes them trade buffers each time.
    input_.reserve(16);
    inputBatch_.reserve(16);
    doomed_.reserve(64);
    doomedBatch_.reserve(64);
    recycled_.reserve(64);
    recycledBatch_.reserve(64);
}

Scene::~Scene() {
    // Teardown runs for every component still alive: the kept instances', then the tree's, the
    // root's own last.
    for (auto& [recipe, kept] : kept_) {
        for (auto& element : kept)
            retireSubtree(*element);
    }
    // Only the teardown callbacks run here; the elements are freed afterwards, with the members
    // that own them.
    retireSubtree(*root_);
    tasks_.clear();
}

Element& Scene::createElement(std::string name, Element* parent) {
    if (!parent) parent = root_.get();
    auto element = std::make_shared<Element>(*this, std::move(name));
    // The child points up with a plain pointer and the parent owns downwards; owning pointers both
    // ways would keep the pair alive for ever.
    element->parent_ = parent;
    parent->children_.push_back(element);
    return *element;
}

// Builds may nest. A builder that instantiates another recipe raises the depth to 2; the inner
// endBuild() lowers it to 1 and awakens nothing, so the whole outer instance exists before its
// first awake().
Element& Scene::instantiate(const Template& recipe, Element* parent) {
    beginBuild();
    Element& element = createElement(recipe.name, parent);
    if (recipe.build) recipe.build(element);
    endBuild();
    return element;
}

void Scene::destroy(Element& element) {
    // destroy() and recycle() share this flag, so a second request of either kind is ignored and
    // the first one decides what happens to the element.
    if (element.destroyRequested_ || &element == root_.get()) return;
    element.destroyRequested_ = true;
    doomed_.push_back(element.shared_from_this());
}

void Scene::destroy(const ElementRef& element) {
    if (Element* e = element.get()) destroy(*e);
}

void Scene::recycle(Element& element, const Template& recipe) {
    if (element.destroyRequested_ || &element == root_.get()) return;
    element.destroyRequested_ = true;
    // The recipe's address becomes the key in kept_, so the Template must stay where it is; an
    // equal copy would find none of the kept instances.
    recycled_.push_back({&recipe, element.shared_from_this()});
}

// A kept instance skips the builder: its components get no second awake(), and no second start()
// unless startAgain() is called.
Element& Scene::instantiatePooled(const Template& recipe, Element* parent, bool* reused) {
    const auto found = kept_.find(&recipe);
    const bool fromKept = found != kept_.end() && !found->second.empty();
    if (reused) *reused = fromKept;
    if (!fromKept) return instantiate(recipe, parent);
    if (!parent) parent = root_.get();
    std::shared_ptr<Element> element = std::move(found->second.back());
    found->second.pop_back();
    element->localPosition = {};
    element->active_ = true;
    element->parent_ = parent;
    parent->children_.push_back(std::move(element));
    // The local pointer was moved from, so the reference is taken from the list.
    return *parent->children_.back();
}

void Scene::endBuild() {
    if (--buildDepth_ > 0) return;
    // Awake may add components (which then awake at once) or open builds of its own.
    std::vector<Component*> batch;
    // Swapped out first because an awake() that closes a build of its own uses awakeQueue_ again,
    // which would upset a loop over it.
    batch.swap(awakeQueue_);
    for (Component* component : batch)
        awakeComponent(*component);
}

// Sequence numbers are unique, so no two components tie. Order -1 with number 9 comes before order
// 0 with number 2, and two components of order 0 go by their numbers.
bool Scene::runsBefore(const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
}

void Scene::insertSorted(std::vector<Component*>& list, Component* component) {
    list.insert(std::upper_bound(list.begin(), list.end(), component, runsBefore), component);
}

void Scene::registerComponent(Component& component) {
    // Looks up the exact dynamic type, once: an order set for a base class does not apply, nor
    // does one set after the component was registered.
    const auto found = executionOrder_.find(std::type_index(typeid(component)));
    component.order_ = found == executionOrder_.end() ? 0 : found->second;
    // Numbered before awake() runs, so a component added inside that awake() gets a higher number
    // and sorts after this one at equal order.
    component.sequence_ = nextSequence_++;
    insertSorted(unstarted_, &component);
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(&component);
    } else {
        awakeComponent(component);
    }
}

void Scene::awakeComponent(Component& component) {
    if (component.awoken_ || component.dead_) return;
    // Set before the call, so that reaching this component again from inside its own awake() does
    // nothing.
    component.awoken_ = true;
    component.awake();
}

// The clock goes first because tasks compare their creation frame with its count and the later
// phases use its delta. Destruction goes last so that plain component pointers stay valid through
// every phase before it.
void Scene::tick(float unscaledDelta) {
    clock_.advance(unscaledDelta);
    runStartPhase();
    deliverInput();
    runUpdatePhase();
    runTaskPhase();
    motion_->step(clock_.deltaTime());
    runDestroyPhase();
}

void Scene::startAgain(Element& element) {
    for (auto& component : element.components_) {
        if (!component->started_ || component->dead_) continue;
        // Left in started_ (the update phase may be walking it) and skipped there until the
        // start phase drops it.
        component->started_ = false;
        // The component is now in both lists. This flag makes the next start phase purge the old
        // entry before start() adds a new one; otherwise it would be updated twice a frame.
        startedAgain_ = true;
        insertSorted(unstarted_, component.get());
    }
    for (auto& child : element.children_)
        startAgain(*child);
}

// Works in passes until one finds nothing ready. If A's start() creates B, B waits in unstarted_,
// is started by the second pass even if its order is lower than A's, and the third pass returns.
void Scene::runStartPhase() {
    if (startedAgain_) {
        std::erase_if(started_, [](const Component* c) { return !c->started_; });
        startedAgain_ = false;
    }
    for (;;) {
        startBatch_.clear();
        // Compacts in place: components that must wait slide forward in their old order, so
        // unstarted_ stays sorted without another sort.
        auto keep = unstarted_.begin();
        for (Component* component : unstarted_) {
            if (component->awoken_ && component->isActiveAndEnabled()) {
                startBatch_.push_back(component);
            } else {
                *keep++ = component;
            }
        }
        unstarted_.erase(keep, unstarted_.end());
        if (startBatch_.empty()) return;
        // start() may create components; they land in unstarted_ and get the next pass.
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* component = startBatch_[i];
            if (component->dead_ || component->started_) continue;
            // An earlier start() of this batch may have disabled or hidden this one: it then
            // waits until it is enabled and shown again.
            if (!component->isActiveAndEnabled()) {
                insertSorted(unstarted_, component);
                continue;
            }
            component->started_ = true;
            insertSorted(started_, component);
            component->start();
        }
    }
}

void Scene::deliverInput() {
    if (input_.empty()) return;
    inputBatch_.clear();
    // Events queued by a handler land in the emptied input_ and wait for the next frame, so a
    // handler that queues input cannot keep this loop going.
    inputBatch_.swap(input_);
    for (const InputEvent& event : inputBatch_) {
        switch (event.kind) {
            case InputEvent::Kind::Tap:
                ++pointerTapsDelivered_;
                ++inputsDelivered_;
                deliverTap(*this, event.point);
                break;
            case InputEvent::Kind::Key:
                ++inputsDelivered_;
                deliverKey(event.key);
                break;
            case InputEvent::Kind::Pause:
                notifyPause(event.paused);
                break;
        }
    }
}

void Scene::deliverKey(Key key) {
    // A receiver may start or destroy components: walk a snapshot.
    startBatch_.assign(started_.begin(), started_.end());
    for (Component* component : startBatch_) {
        // Tested just before each delivery, because an earlier receiver of the same key may have
        // hidden or disabled this one.
        if (component->dead_ || !component->started_ || !component->isActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<KeyReceiver*>(component)) receiver->onKey(key);
    }
    startBatch_.clear();
}

void Scene::setDrawnAfter(Element& rider, Element* host) {
    // Removes the rider's previous entry, so each rider has at most one host, and clears out
    // entries whose rider is gone on the way.
    std::erase_if(riders_, [&rider](const DrawRider& entry) {
        return !entry.rider || entry.rider.get() == &rider;
    });
    if (host) riders_.push_back({ElementRef(rider), ElementRef(host)});
}

bool Scene::isRider(const Element& element) const {
    return std::any_of(riders_.begin(), riders_.end(), [&element](const DrawRider& entry) {
        return entry.rider.get() == &element;
    });
}

void Scene::notifyPause(bool paused) {
    // Walks the list itself: components created by a handler go to unstarted_, and dead ones are
    // taken out only in the destroy phase.
    for (Component* component : started_) {
        if (component->started_ && component->isActiveAndEnabled()) {
            component->onApplicationPause(paused);
        }
    }
}

void Scene::runUpdatePhase() {
    // Components created during updates go to unstarted_, so started_ does not change here.
    for (std::size_t i = 0; i < started_.size(); ++i) {
        Component* component = started_[i];
        // An update earlier in the list can hide or disable this component, which then misses its
        // update in this same frame.
        if (component->started_ && component->isActiveAndEnabled()) component->update();
    }
}

float Scene::secondsUntilChange() const {
    if (!input_.empty() || !doomed_.empty() || !recycled_.empty() || motion_->activeCount() > 0)
        return 0;
    for (const Component* component : unstarted_) {
        if (component->awoken_ && component->isActiveAndEnabled()) return 0;  // a start is due
    }
    float soonest = Component::kNoChange;
    for (const Task& task : tasks_)
        soonest = std::min(soonest, std::max(task.remaining, 0.0f));
    for (const Component* component : started_) {
        if (soonest <= 0) return 0;
        // started_ needs no test here: an active component waiting to start again is also in
        // unstarted_ and has already given 0 above.
        if (component->stepless_ || !component->isActiveAndEnabled()) continue;
        soonest = std::min(soonest, component->secondsUntilChange());
    }
    return std::max(soonest, 0.0f);
}

void Scene::addTask(Component& owner, float seconds, std::function<void()> run) {
    // A component that is being torn down owns no future.
    if (owner.dead_) return;
    // The frame count stored here keeps the task out of the current frame, even at 0 seconds. A
    // 0.5 s task made in frame 10 has 0.25 left after a 0.25 s frame 11 and runs in frame 12.
    tasks_.push_back(Task{&owner, clock_.frameCount(), seconds, std::move(run)});
}

void Scene::runTaskPhase() {
    if (tasks_.empty()) return;
    dueTasks_.clear();
    const long frame = clock_.frameCount();
    const float delta = clock_.deltaTime();
    auto keep = tasks_.begin();
    for (auto& task : tasks_) {
        if (task.createdFrame < frame) {
            task.remaining -= delta;
            if (task.remaining <= 0) {
                // Due tasks are moved out before any runs, since a running task may add to tasks_
                // and invalidate the iteration. They run in the order they were added, not by how
                // long they are overdue.
                dueTasks_.push_back(std::move(task));
                continue;
            }
        }
        // Moving a task onto itself empties it with some standard libraries (libc++).
        if (&*keep != &task) *keep = std::move(task);
        ++keep;
    }
    tasks_.erase(keep, tasks_.end());
    // Only the element's visibility counts here: a disabled component on a shown element still
    // gets its tasks.
    for (auto& task : dueTasks_) {
        // A task whose owner was hidden earlier in this phase has been dropped with it.
        if (!task.owner->dead_ && task.owner->element().activeInHierarchy()) task.run();
    }
    dueTasks_.clear();
}

// Climbs from each owner towards the root, so it relies on the parent links and must run before a
// subtree is taken apart.
void Scene::dropTasksOf(const Element& element) {
    if (tasks_.empty()) return;
    auto isBelow = [&element](const Component* owner) {
        for (const Element* e = &owner->element(); e; e = e->parent()) {
            if (e == &element) return true;
        }
        return false;
    };
    std::erase_if(tasks_, [&](const Task& task) { return isBelow(task.owner); });
}

// Goes depth first: everything below an element is torn down before the element's own components.
void Scene::retireSubtree(Element& element) {
    // Marked first, so that a teardown destroying an element of this subtree again is a no-op
    // (it would otherwise outlive its freed parent in the destroy queue).
    element.destroyRequested_ = true;
    for (auto& child : element.children_)
        retireSubtree(*child);
    for (auto& component : element.components_) {
        if (component->dead_) continue;
        // Set before onDestroy(), which limits that call to one and makes addTask() refuse tasks
        // requested from inside it.
        component->dead_ = true;
        component->onDestroy();
    }
}

void Scene::runDestroyPhase() {
    // Teardowns may destroy more elements; those go in the same phase. Recycled elements are
    // kept once the destroyed ones have gone (one below a destroyed element goes with it).
    while (!doomed_.empty() || !recycled_.empty()) {
        // Destroyed elements go first in each round, so their dead marks are there for
        // keepRecycled() to see. That step may doom surplus instances, which the next round
        // removes.
        if (!doomed_.empty()) {
            retireDoomed();
        } else {
            keepRecycled();
        }
    }
}

namespace {

// One dead component anywhere below means that part of the instance has been torn down, so it can
// no longer stand in for a new one.
bool hasDeadComponent(const Element& element) {
    for (const auto& component : element.components()) {
        if (component->isDead()) return true;
    }
    for (const auto& child : element.children()) {
        if (hasDeadComponent(*child)) return true;
    }
    return false;
}

}  // namespace

void Scene::keepRecycled() {
    recycledBatch_.clear();
    recycledBatch_.swap(recycled_);
    for (Recycled& entry : recycledBatch_) {
        const Template* recipe = entry.recipe;
        std::shared_ptr<Element>& element = entry.element;
        if (hasDeadComponent(*element)) continue;  // it went with a destroyed element above it
        auto& kept = kept_[recipe];
        if (kept.capacity() < kKeptPerTemplate) kept.reserve(kKeptPerTemplate);
        if (kept.size() >= kKeptPerTemplate) {
            // Queued directly because destroyRequested_ is still set and destroy() would ignore
            // the request.
            doomed_.push_back(element);  // enough are kept: this one is destroyed after all
            continue;
        }
        dropTasksOf(*element);
        motion_->forget(*element);
        if (Element* parent = element->parent_) {
            // The parent gives up its share here; the batch entry still holds the element, so it
            // survives until it is moved into kept.
            std::erase_if(parent->children_, [&](const auto& c) { return c == element; });
        }
        element->parent_ = nullptr;
        element->active_ = false;  // out of every phase until it is taken again
        // Cleared so that the instance can be destroyed or recycled again after its next use.
        element->destroyRequested_ = false;
        // A new generation separates this use of the element from the next, so references from the
        // old use do not come to mean the new one.
        ++element->generation_;
        kept.push_back(std::move(element));
    }
    recycledBatch_.clear();
}

void Scene::retireDoomed() {
    doomedBatch_.clear();
    // Teardowns below may doom further elements; these collect in the emptied doomed_ for another
    // round of the destroy phase.
    doomedBatch_.swap(doomed_);
    std::vector<std::shared_ptr<Element>>& doomed = doomedBatch_;
    for (auto& element : doomed) {
        retireSubtree(*element);
        dropTasksOf(*element);
        motion_->forget(*element);
    }
    // The lists hold plain pointers, so dead components must leave them before the elements that
    // own them are freed.
    auto isDead = [](const Component* c) { return c->dead_; };
    std::erase_if(started_, isDead);
    std::erase_if(unstarted_, isDead);
    std::erase_if(awakeQueue_, isDead);
    // Unlinking waits for a second loop, so parent links are whole while teardowns run and tasks
    // are dropped.
    for (auto& element : doomed) {
        if (Element* parent = element->parent_) {
            std::erase_if(parent->children_, [&](const auto& c) { return c == element; });
        }
        element->parent_ = nullptr;
    }
    // The elements are freed here, when the last reference goes.
    doomed.clear();
}

void Scene::queueTap(Vec2 canvasPoint) {
    // Each kind of event fills only its own field; deliverInput() does not read the others, so the
    // key given here is just a filler.
    input_.push_back({InputEvent::Kind::Tap, canvasPoint, false, Key::Return});
}

void Scene::queueKey(Key key) {
    input_.push_back({InputEvent::Kind::Key, {}, false, key});
}

void Scene::queuePause(bool paused) {
    input_.push_back({InputEvent::Kind::Pause, {}, paused, Key::Return});
}

}  // namespace engine
