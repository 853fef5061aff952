#include "game/presentation/preview_outline.h"

#include "engine/ui/graphics.h"

void PreviewOutline::update() {
    if (!letter || !outline) return;
    const bool faded = letter->color().a < 0.999f;
    if (outline->enabled() != faded) outline->setEnabled(faded);
}
