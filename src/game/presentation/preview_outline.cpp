/*
 * Keeps the outline enabled while the letter's alpha is below 0.999; secondsUntilChange() and
 * update() must share this threshold, or a needed frame is missed.
 */
#include "game/presentation/preview_outline.h"

#include "engine/ui/graphics.h"

float PreviewOutline::secondsUntilChange() const {
    if (!letter || !outline) return kNoChange;
    return outline->enabled() != (letter->color().a < 0.999f) ? 0 : kNoChange;
}

void PreviewOutline::update() {
    if (!letter || !outline) return;
    const bool faded = letter->color().a < 0.999f;
    if (outline->enabled() != faded) outline->setEnabled(faded);
}
