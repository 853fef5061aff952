#include "game/presentation/text_backdrop.h"

#include <algorithm>

#include "engine/ui/graphics.h"

void TextBackdrop::update() {
    if (!backdrop || !text) return;
    const std::string& shown = text->text();
    const bool readable = std::any_of(shown.begin(), shown.end(),
                                      [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
    if (backdrop->enabled() != readable) backdrop->setEnabled(readable);
}
