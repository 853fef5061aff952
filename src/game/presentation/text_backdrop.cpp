/*
 * Matches the backdrop's enabled state to whether the text holds anything besides spaces, newlines
 * and tabs, writing it only on a difference.
 */
#include "game/presentation/text_backdrop.h"

#include <algorithm>

#include "engine/ui/graphics.h"

// Dereferences text, so callers check it for null first.
bool TextBackdrop::readable() const {
    const std::string& shown = text->text();
    return std::any_of(shown.begin(), shown.end(),
                       [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
}

void TextBackdrop::update() {
    if (!backdrop || !text) return;
    const bool wanted = readable();
    if (backdrop->enabled() != wanted) backdrop->setEnabled(wanted);
}

float TextBackdrop::secondsUntilChange() const {
    if (!backdrop || !text) return kNoChange;
    return backdrop->enabled() != readable() ? 0 : kNoChange;
}
