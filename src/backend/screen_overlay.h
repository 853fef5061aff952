// Something a backend draws over the game that takes every tap and key while it is open (the
// sponsor panel of the rewarded-video stand-ins); backend/input/input_routing.h routes to it.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace backend {

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual bool isOpen() const = 0;
    // Real time passing while the game runs (not while it is paused).
    virtual void advance(float seconds) = 0;
    // A tap at a canvas point while the overlay is open.
    virtual void tap(engine::Vec2 canvasPoint) = 0;
    // The Escape key while the overlay is open.
    virtual void dismiss() = 0;
    // Adds the overlay's drawing on top of the game's, while it is open.
    virtual void appendTo(engine::DrawList& list) const = 0;
    // The button that Return, Space and Escape press (dismiss()), where the keyboard's focus
    // ring goes: its centre and size on the canvas.
    virtual engine::Vec2 focusCentre() const = 0;
    virtual engine::Vec2 focusSize() const = 0;
};

// The look of the keyboard's focus ring for a box of the given size (the scene's).
using FocusRingLook = std::function<engine::SpritePtr(engine::Vec2 box)>;

// Adds the keyboard's focus ring around the open overlay's button, 8 units clear of its edge.
// `ring` keeps the sprite between frames: it is made by `look` the first time.
inline void appendOverlayFocusRing(const ScreenOverlay& overlay, const FocusRingLook& look,
                                   engine::SpritePtr& ring, engine::DrawList& list) {
    const engine::Vec2 size = overlay.focusSize() + engine::Vec2{16, 16};
    if (!ring) ring = look(size);
    list.commands.emplace_back(
        engine::DrawImage{ring, overlay.focusCentre(), size, 0, engine::Color{}});
}

}  // namespace backend
