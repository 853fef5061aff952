/*
 * Keeps one target element valid while the scene changes, and turns key presses into moves of that
 * target or into taps. start() must gather the scopes first; from then on refresh() runs each
 * frame and ahead of every key, settling pointer taps, a change of scope and a lost target in that
 * order before follow() puts the ring on the result. The move methods rebuild candidates_, points_
 * and order_ as shared scratch, so their contents hold only until the next collection. Indices in
 * order_ point into candidates_.
 */
#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/ui/focus_geometry.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"

namespace engine {

namespace {

// An element counts as below itself, and a null element is below nothing. tapReaches() asks in
// both directions, which is how a label inside a button, or a parent that takes the tap, still
// counts.
bool isBelow(const Element* element, const Element* ancestor) {
    for (const Element* e = element; e; e = e->parent()) {
        if (e == ancestor) return true;
    }
    return false;
}

bool onCanvas(Vec2 point) {
    return std::fabs(point.x) <= kCanvasWidth / 2 && std::fabs(point.y) <= kCanvasHeight / 2;
}

// Whether a tap at the element's centre reaches it (or one of its children or parents), with
// `receiverAt` answering what a tap at a point reaches.
template <class ReceiverAt>
bool tapReaches(const Element& element, ReceiverAt receiverAt) {
    // The cheap tests come first, since receiverAt may walk the whole tree.
    if (!element.activeInHierarchy() || element.isDestroyed()) return false;
    const Vec2 centre = element.worldPosition().xy();
    if (!onCanvas(centre)) return false;
    const Element* receiver = receiverAt(centre);
    return receiver && (isBelow(receiver, &element) || isBelow(&element, receiver));
}

bool tapReaches(Scene& scene, const Element& element) {
    return tapReaches(element, [&scene](Vec2 point) { return tapReceiver(scene, point); });
}

// The search starts at the parent, so an element that carries a scope belongs to the scope around
// it, not to its own. A disabled scope is passed over and the next one outwards counts.
FocusScope* scopeOf(const Element& element) {
    for (const Element* e = element.parent(); e; e = e->parent()) {
        auto* scope = e->getComponent<FocusScope>();
        if (scope && scope->enabled()) return scope;
    }
    return nullptr;
}

std::optional<focus::Direction> arrowOf(Key key) {
    switch (key) {
        case Key::Left:
            return focus::Direction::Left;
        case Key::Right:
            return focus::Direction::Right;
        case Key::Up:
            return focus::Direction::Up;
        case Key::Down:
            return focus::Direction::Down;
        default:
            return std::nullopt;
    }
}

// Rows of reading order: buttons whose centres lie this close in height share a row.
constexpr float kRowHeight = 24;

bool scopeShown(const FocusScope& scope) {
    return scope.enabled() && scope.element().activeInHierarchy() && !scope.element().isDestroyed();
}

}  // namespace

bool KeyboardFocus::canFocus(const Element& element, const TapPicture& taps) {
    if (!isCandidate(&element, topmostScope(), /*tapTest=*/false)) return false;
    return tapReaches(element, [&taps](Vec2 point) { return taps.receiverAt(point); });
}

// Hidden panels are included because they may be shown later, when topmostScope() has to find
// them. The list holds plain pointers and is filled only here, so a scope added afterwards goes
// unnoticed.
void KeyboardFocus::start() {
    // The scopes, in draw order: the scene's panels are made with it and stay in place.
    scopes_.clear();
    scene().root().getComponentsInChildren(scopes_, /*includeHidden=*/true);
}

FocusScope* KeyboardFocus::topmostScope() {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (scopeShown(**it)) return *it;
    }
    return nullptr;
}

int KeyboardFocus::closablePanelsShown() const {
    int count = 0;
    for (const FocusScope* scope : scopes_) {
        if (&scope->element() == &scene().root() || !scopeShown(*scope)) continue;
        // A scope with several Escape shortcuts still counts once, and whether their targets can
        // be tapped isn't asked.
        const bool closes = std::any_of(scope->shortcuts.begin(), scope->shortcuts.end(),
                                        [](const KeyShortcut& s) { return s.key == Key::Escape; });
        if (closes) ++count;
    }
    return count;
}

// A null scope matches the focusables that have no enabled scope above them. Without tapTest the
// same shown and on-canvas checks are made, but nothing asks what a tap would hit.
bool KeyboardFocus::isCandidate(const Element* element, FocusScope* scope, bool tapTest) {
    if (!element) return false;
    const auto* focusable = element->getComponent<Focusable>();
    if (!focusable || !focusable->enabled() || scopeOf(*element) != scope) return false;
    if (tapTest) return tapReaches(scene(), *element);
    return element->activeInHierarchy() && !element->isDestroyed() &&
           onCanvas(element->worldPosition().xy());
}

void KeyboardFocus::collectCandidates(FocusScope* scope) {
    candidates_.clear();
    Element& top = scope ? scope->element() : scene().root();
    // Depth-first in draw order over shown elements.
    auto visit = [&](auto& self, Element& element) -> void {
        // Leaving here skips the whole subtree, as children of a hidden element aren't shown
        // either.
        if (!element.activeSelf() || element.isDestroyed()) return;
        if (const auto* focusable = element.getComponent<Focusable>();
            focusable && isCandidate(&element, scope, true)) {
            candidates_.push_back({&element, focusable->kind, element.worldPosition().xy()});
        }
        // Panels nested inside this one are walked too, but isCandidate() turns their focusables
        // down because their nearest scope is another one.
        for (const auto& child : element.children())
            self(self, *child);
    };
    visit(visit, top);
    // Tab's order: reading order, top row first, left to right.
    order_.clear();
    for (int i = 0; i < static_cast<int>(candidates_.size()); ++i) {
        if (candidates_[i].kind == Focusable::Kind::Button) order_.push_back(i);
    }
    // Heights are rounded to fixed bands instead of compared pair by pair, which keeps the order
    // consistent for the sort. Y grows upwards, hence the minus: centres at 100 and 90 both give
    // row -4, and one at 70 gives -3 and comes later. Equal places keep draw order.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        const long rowA = std::lround(-candidates_[a].centre.y / kRowHeight);
        const long rowB = std::lround(-candidates_[b].centre.y / kRowHeight);
        if (rowA != rowB) return rowA < rowB;
        return candidates_[a].centre.x < candidates_[b].centre.x;
    });
}

void KeyboardFocus::chooseDefault(FocusScope* scope) {
    // Cleared first, so a scope with nothing to focus leaves a null target, on which follow()
    // hides the ring.
    target_.reset();
    if (scope && isCandidate(scope->preferred.get(), scope, true)) {
        target_ = scope->preferred;
        return;
    }
    collectCandidates(scope);
    points_.clear();
    const std::vector<int>& buttons = order_;  // in reading order
    bool anyCell = false;
    for (const Candidate& candidate : candidates_) {
        if (candidate.kind != Focusable::Kind::Cell) continue;
        anyCell = true;
        points_.push_back(candidate.centre);
    }
    if (anyCell) {
        // The result counts cells only, so the loop below counts cells again to get back to the
        // candidate. With a button, a cell and a cell, middle 1 is the third candidate.
        const std::optional<int> middle = focus::middleOf(points_);
        int seen = -1;
        for (const Candidate& candidate : candidates_) {
            if (candidate.kind == Focusable::Kind::Cell && ++seen == *middle) {
                target_ = candidate.element;
                return;
            }
        }
    }
    if (!buttons.empty()) target_ = candidates_[buttons.front()].element;
}

void KeyboardFocus::update() {
    refresh(/*tapTest=*/shown_);
}

void KeyboardFocus::refresh(bool tapTest) {
    if (scene().pointerTapsDelivered() != pointerTapsSeen_) {
        pointerTapsSeen_ = scene().pointerTapsDelivered();
        shown_ = false;
    }
    FocusScope* scope = topmostScope();
    Element* scopeElement = scope ? &scope->element() : nullptr;
    // No scope and the root's scope are treated as the same base level.
    auto isBase = [this](const Element* element) { return !element || element == &scene().root(); };
    if (scopeElement != scope_.get()) {
        // A panel came on top (or went): the root's target waits for its return.
        if (isBase(scope_.get())) baseTarget_ = target_;
        // The old target was saved above, if it was the base's, before this drops it. Going from
        // one panel straight to another leaves baseTarget_ alone, so it survives a stack of
        // panels.
        target_.reset();
        if (isBase(scopeElement) && isCandidate(baseTarget_.get(), scope, true))
            target_ = baseTarget_;
        scope_ = scopeElement;
    }
    // While the ring is hidden, a cheaper test: whether a tap would reach the target is asked
    // once the keyboard is used again.
    if (!isCandidate(target_.get(), scope, tapTest)) chooseDefault(scope);
    follow();
}

void KeyboardFocus::follow() {
    if (!ring) return;
    Element* target = target_.get();
    if (!target) {
        scene().setDrawnAfter(*ring, nullptr);
        ring->setActive(false);
        return;
    }
    ring->setWorldPosition(target->worldPosition());
    const Vec3 scale = target->worldScale();
    // Absolute values keep a mirrored target, with scale -1, from flipping the ring.
    ring->localScale = {std::fabs(scale.x), std::fabs(scale.y), 1};
    // The margin is added on both sides: a 100 by 40 target with margin 8 gets a 116 by 56 ring.
    const Vec2 size{target->size.x + 2 * margin, target->size.y + 2 * margin};
    // The sprite is made again only when the size changes; ringSize_ starts at -1 by -1 so that
    // the first target gets one.
    if (!(size == ringSize_) && ringSprite) {
        if (auto* image = ring->getComponent<Image>()) image->setSprite(ringSprite(size));
        ringSize_ = size;
    }
    ring->size = size;
    scene().setDrawnAfter(*ring, target);
    ring->setActive(shown_);
}

void KeyboardFocus::onKey(Key key) {
    refresh(/*tapTest=*/true);  // this input phase's taps may have changed what can be focused
    // Return and Space are included, so the first press after a pointer tap doesn't activate a
    // target the player can't see. Shortcut keys aren't, and work while the ring stays hidden.
    const bool navigation = arrowOf(key) || key == Key::Tab || key == Key::ShiftTab ||
                            key == Key::Return || key == Key::Space;
    if (navigation && !shown_) {
        // The first key after the pointer only shows where focus is.
        shown_ = true;
        follow();
        return;
    }
    if (const auto direction = arrowOf(key)) {
        moveByArrow(key);
    } else if (key == Key::Tab || key == Key::ShiftTab) {
        moveByTab(key == Key::Tab);
    } else if (key == Key::Return || key == Key::Space) {
        if (Element* target = target_.get()) deliverTap(scene(), target->worldPosition().xy());
        return;
    } else {
        tapShortcut(key);
        return;
    }
    follow();
}

bool KeyboardFocus::focusOn(Element& element) {
    // Brings scope_ up to date first; otherwise the next refresh would see a change of scope and
    // discard the target set here.
    refresh(/*tapTest=*/true);
    if (!canFocus(element)) return false;
    target_ = &element;
    follow();
    return true;
}

void KeyboardFocus::moveByArrow(Key key) {
    Element* target = target_.get();
    if (!target) return;
    auto* scope = topmostScope();
    collectCandidates(scope);
    const bool anyCell =
        std::any_of(candidates_.begin(), candidates_.end(),
                    [](const Candidate& c) { return c.kind == Focusable::Kind::Cell; });
    // Arrows move over the cells; a panel without cells gets them for its buttons.
    const Focusable::Kind kind = anyCell ? Focusable::Kind::Cell : Focusable::Kind::Button;
    points_.clear();
    order_.clear();
    bool onOne = false;
    for (int i = 0; i < static_cast<int>(candidates_.size()); ++i) {
        if (candidates_[i].kind != kind) continue;
        points_.push_back(candidates_[i].centre);
        // Maps a place in points_ back to candidates_: if the matching candidates are 2 and 5,
        // step 1 means candidate 5.
        order_.push_back(i);
        onOne = onOne || candidates_[i].element == target;
    }
    const Vec2 from = target->worldPosition().xy();
    // The key must be an arrow, as the direction is read unchecked. With no step from an element
    // of the same kind, focus stays put.
    std::optional<int> step = focus::stepFrom(points_, from, *arrowOf(key));
    // Coming from a button: the nearest cell when there is none that way.
    if (!step && !onOne) step = focus::nearestTo(points_, from);
    if (step) target_ = candidates_[order_[*step]].element;
}

void KeyboardFocus::moveByTab(bool forward) {
    collectCandidates(topmostScope());
    if (order_.empty()) return;
    const auto count = static_cast<int>(order_.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (candidates_[order_[i]].element == target_.get()) at = i;
    }
    int next = 0;
    // Focus is on a cell or nowhere, so Tab enters at the first button and Shift+Tab at the last.
    if (at < 0) {
        next = forward ? 0 : count - 1;
    } else {
        // Adding count - 1 steps back without going negative: with 4 buttons, 0 goes to 3, and
        // forward from 3 wraps to 0.
        next = (at + (forward ? 1 : count - 1)) % count;
    }
    target_ = candidates_[order_[next]].element;
}

void KeyboardFocus::tapShortcut(Key key) {
    FocusScope* scope = topmostScope();
    if (!scope) return;
    for (const KeyShortcut& shortcut : scope->shortcuts) {
        Element* target = shortcut.target.get();
        // A shortcut that can't be tapped now is skipped, so several may share a key and the first
        // reachable one gets the only tap.
        if (shortcut.key != key || !target || !tapReaches(scene(), *target)) continue;
        deliverTap(scene(), target->worldPosition().xy());
        return;
    }
}

}  // namespace engine
