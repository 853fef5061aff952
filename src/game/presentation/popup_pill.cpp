/*
 * Measures a popup's text and sizes, colours and places the popup to match. awake() saves the
 * size, sprite, visibility and text that asBuilt() later restores, so it has to run first. start()
 * does the fitting, so the text must be written before it; with no text or no pill it changes
 * nothing. The position is not saved: asBuilt() leaves the popup where start() moved it.
 */
#include "game/presentation/popup_pill.h"

#include <algorithm>
#include <string>

#include "engine/core/element.h"
#include "engine/ui/contrast.h"
#include "engine/ui/graphics.h"
#include "engine/ui/markup.h"

namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
int codePoints(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Light text gets the dark pill; the threshold is where white and black read equally well.
constexpr float kLightText = 0.18f;

}  // namespace

// Treats the runs as one line and estimates its width. With the default fields, "+20" at size 50
// gives 3 * 0.62 * 50 + 72 = 165 by 50 + 32 = 82.
engine::Vec2 PopupPill::pillSize(const std::string& markedUp, float fontSize) const {
    float width = 0;
    float tallest = 0;
    for (const engine::TextRun& run : engine::parseMarkup(markedUp, {}, fontSize)) {
        width += static_cast<float>(codePoints(run.text)) * glyphWidth * run.size;
        tallest = std::max(tallest, run.size);
    }
    return {width + 2 * padding.x, tallest + 2 * padding.y};
}

float PopupPill::shiftOntoCanvas(float x, float width, float margin) {
    // World x is 0 at the canvas centre. On a canvas 1000 wide, a box of 200 with margin 12 has
    // limit 388, so x = 450 returns -62.
    const float limit = engine::kCanvasWidth / 2 - margin - width / 2;
    if (limit < 0) return -x;  // wider than the canvas: centred
    return std::clamp(x, -limit, limit) - x;
}

void PopupPill::awake() {
    builtSize_ = element().size;
    if (pill) {
        builtSprite_ = pill->sprite;
        builtPillShown_ = pill->enabled();
    }
    if (text) builtText_ = text->text();
}

void PopupPill::asBuilt() {
    element().size = builtSize_;
    if (pill) {
        pill->setSprite(builtSprite_);
        pill->setEnabled(builtPillShown_);
    }
    if (text) text->setText(builtText_);
}

void PopupPill::start() {
    if (!pill || !text || text->text().empty()) return;
    engine::Element& popup = element();
    const auto runs = engine::parseMarkup(text->text(), text->color(), text->fontSize);
    const bool light = !runs.empty() && engine::relativeLuminance(runs.front().color) > kLightText;
    pill->setSprite(light ? forLightText : forDarkText);
    popup.size = pillSize(text->text(), text->fontSize);
    const engine::Vec3 at = popup.worldPosition();
    // The size is local, so the world scale brings it into the units of at.x.
    const float shift = shiftOntoCanvas(at.x, popup.size.x * popup.worldScale().x, canvasMargin);
    popup.setWorldPosition({at.x + shift, at.y, at.z});
    pill->setEnabled(true);
}
