// Keyboard focus: one ring that the arrow keys and Tab move over what can be tapped, and that
// Return or Space taps through the normal tap path. Shared by every backend: a backend only
// queues key presses (Scene::queueKey).
//
// What focus may rest on is marked in the scene: a Focusable on each cell or button. A
// FocusScope marks a panel that covers what lies below it: while it shows, focus moves only over
// the focusables inside it (the topmost shown scope in draw order wins; focusables inside no
// scope belong to the scene root's scope, or to none). A focusable counts only while it is
// shown, its centre lies on the canvas, and a tap at its centre reaches it, one of its children
// or one of its parents (so something drawn over it that takes taps hides it from focus).
//
// Keys: the arrows move over the cells of the scope (over its buttons when it has no cells);
// Tab and Shift+Tab cycle over its buttons in reading order; Return and Space tap the focused
// target; every other key taps the scope's shortcut for it (Escape: the panel's closer, say).
// The ring hides when a pointer tap arrives and shows again, where it was, at the next
// navigation key, which then only shows it. While hidden it still follows its target, so that
// its position tells where the keyboard would start.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/keys.h"
#include "engine/ui/pointer.h"

namespace engine {

class Image;

// Marks an element that focus can rest on.
class Focusable : public Component {
public:
    enum class Kind {
        Cell,    // a cell of a board: reached with the arrow keys
        Button,  // reached with Tab and Shift+Tab
    };
    Kind kind = Kind::Button;
};

// A key that taps an element while its scope is the topmost one.
struct KeyShortcut {
    Key key = Key::Escape;
    ElementRef target;  // tapped at its centre when it is shown and a tap there reaches it
};

// Marks a panel (or the scene root) whose focusables are the only ones while it shows.
class FocusScope : public Component {
public:
    // Where focus goes when the scope comes on top, when it can; otherwise the middle cell, or
    // else the first button.
    ElementRef preferred;
    std::vector<KeyShortcut> shortcuts;
};

// The navigator. `ring` is the element that shows the focus (drawn right after the target, so
// it is covered by whatever covers the target); `ringSprite` draws a ring around a box of the
// given size. The ring element is shown only while the keyboard is in use.
class KeyboardFocus : public Component, public KeyReceiver {
public:
    Element* ring = nullptr;
    std::function<SpritePtr(Vec2 boxSize)> ringSprite;
    float margin = 8;  // canvas units between the target's edge and the ring's centre line

    void start() override;
    void update() override;
    // No change while the ring is hidden (a key refreshes the focus before it moves it); every
    // frame while it is shown, so that it follows what it is on.
    float secondsUntilChange() const override { return shown_ ? 0 : kNoChange; }
    void onKey(Key key) override;

    // The element focus is on (null when nothing can be focused).
    Element* target() const { return target_.get(); }
    bool ringShown() const { return shown_; }
    // The panels shown that Escape closes (a scope other than the scene root's with an Escape
    // shortcut), counted from the bottom up to the topmost one: what the platform's Back closes.
    int closablePanelsShown() const;
    // The scope whose focusables are the only ones now (null: none in the scene).
    FocusScope* currentScope() { return topmostScope(); }
    // Whether focus could rest on `element` now: a focusable of the current scope that a tap at
    // its centre reaches.
    bool canFocus(const Element& element) { return isCandidate(&element, topmostScope(), true); }
    // The same answer, with the tap test read from `taps` taken of the scene as it is now.
    bool canFocus(const Element& element, const TapPicture& taps);
    // Puts focus on `element` when it can rest there (another part of the page moved its own
    // focus there); the ring stays shown or hidden as it was. False when it cannot.
    bool focusOn(Element& element);

private:
    struct Candidate {
        Element* element;
        Focusable::Kind kind;
        Vec2 centre;
    };

    FocusScope* topmostScope();
    void refresh(bool tapTest);
    void collectCandidates(FocusScope* scope);
    // With `tapTest`, also whether a tap at its centre reaches it (a walk of the whole tree).
    bool isCandidate(const Element* element, FocusScope* scope, bool tapTest);
    void chooseDefault(FocusScope* scope);
    void follow();
    void moveByArrow(Key key);
    void moveByTab(bool forward);
    void tapShortcut(Key key);

    ElementRef target_;
    ElementRef scope_;       // the scope the target was chosen in
    ElementRef baseTarget_;  // the root scope's target, kept while a panel is on top
    bool shown_ = false;
    long pointerTapsSeen_ = 0;
    Vec2 ringSize_{-1, -1};
    std::vector<FocusScope*> scopes_;    // every scope of the scene, in draw order
    std::vector<Candidate> candidates_;  // reused: no allocation once it has grown
    std::vector<Vec2> points_;
    std::vector<int> order_;
};

}  // namespace engine
