#include "screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <variant>
#include <vector>

#include "app/session/game_session.h"
#include "backend/render/fonts.h"
#include "backend/render/text_layout.h"
#include "backend/text/line_breaker.h"
#include "draw_probe.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/graphics.h"
#include "engine/ui/markup.h"
#include "engine/ui/pointer.h"
#include "scene/element_builders.h"

namespace layout_test {
namespace {

using engine::DrawText;
using engine::Element;
using engine::Vec2;

std::string describe(const Box& box) {
    std::ostringstream out;
    out << "(" << box.centre.x << ", " << box.centre.y << ") " << box.size.x << " x " << box.size.y;
    return out.str();
}

bool hasVisibleCharacters(const std::string& text) {
    return text.find_first_not_of(" \n") != std::string::npos;
}

// One font library for the whole test program: opening the faces is the slow part.
backend::FontLibrary& fonts() {
    static backend::FontLibrary library;
    return library;
}

// The text as read: what it says without its mark-up, for the failure messages.
std::string plain(const DrawText& text) {
    std::string out;
    for (const engine::TextRun& run : engine::parseMarkup(text.text, text.color, text.fontSize))
        out += run.text;
    return out;
}

// The letters that sprites draw (on tiles, in examples and the game-over row) read at the size
// of a text whose capitals are as tall.
void expectLegibleGlyphs(const engine::DrawImage& image, engine::Language language,
                         const std::string& where) {
    const float capHeight = fonts().capHeightRatio(language, /*bold=*/true);
    for (const engine::SpritePart& part : image.sprite->parts) {
        if (part.kind != engine::SpritePart::Kind::Glyph || !hasVisibleCharacters(part.text) ||
            part.color.a * image.tint.a <= 0) {
            continue;
        }
        EXPECT_GE(std::fabs(part.size.y * image.size.y) / capHeight, kMinTextUnits)
            << where << ": the letter \"" << part.text << "\" of " << image.sprite->name
            << " is too small to read on a phone";
    }
}

struct ShownText {
    const DrawText* text;
    Box box;
};

bool receivesPointer(const Element& element) {
    for (const auto& component : element.components()) {
        if (component->enabled() && dynamic_cast<const engine::PointerReceiver*>(component.get())) {
            return true;
        }
    }
    return false;
}

Element* receiverOf(Element* element) {
    for (; element; element = element->parent()) {
        if (receivesPointer(*element)) return element;
    }
    return nullptr;
}

// Whether a tap on the receiver does something: a button with handlers, or any other receiver
// of pointer notifications. A card that only keeps taps from the veil below does nothing.
bool actsOnTaps(const Element& receiver) {
    for (const auto& component : receiver.components()) {
        if (!component->enabled()) continue;
        if (const auto* button = dynamic_cast<const engine::Button*>(component.get())) {
            if (button->interactable && !button->onClick.empty()) return true;
        } else if (dynamic_cast<const engine::PointerReceiver*>(component.get())) {
            return true;
        }
    }
    return false;
}

bool passesTaps(const Element& element) {
    const auto* group = element.getComponent<engine::CanvasGroup>();
    return group && group->enabled() && !group->blocksRaycasts;
}

struct Target {
    Element* graphic;
    Element* receiver;
    Box box;
    bool wholeCanvas;  // a veil that takes the taps that miss a panel
};

void collectTargets(engine::Scene& scene, Element& element, std::vector<Target>& out) {
    if (!element.activeSelf() || element.isDestroyed() || passesTaps(element)) return;
    if (engine::takesTaps(element)) {
        const engine::HitArea area = engine::hitArea(element);
        Element* receiver = receiverOf(&element);
        const bool wholeCanvas =
            area.size.x >= engine::kCanvasWidth && area.size.y >= engine::kCanvasHeight;
        // Reached: a tap at its centre goes to its receiver, not to a panel drawn above it.
        if (receiver && actsOnTaps(*receiver) &&
            engine::tapReceiver(scene, area.centre) == receiver) {
            out.push_back({&element, receiver, {area.centre, area.size}, wholeCanvas});
        }
    }
    for (const auto& child : element.children())
        collectTargets(scene, *child, out);
}

}  // namespace

bool Box::overlaps(const Box& other) const {
    // Boxes that only touch, or cross by less than a unit of rounding, do not overlap.
    const float dx = (size.x + other.size.x) / 2 - std::fabs(centre.x - other.centre.x);
    const float dy = (size.y + other.size.y) / 2 - std::fabs(centre.y - other.centre.y);
    return dx > 1 && dy > 1;
}

Box textBox(const DrawText& text, engine::Language language) {
    const float scale = std::fabs(text.scale);
    const std::vector<engine::TextRun> runs =
        engine::parseMarkup(text.text, text.color, text.fontSize);
    backend::TextBlockStyle style;
    style.language = language;
    style.pixelsPerUnit = scale;
    style.wrapWidth = text.wrap ? std::fabs(text.size.x) : 0;
    style.align = text.align;
    style.bold = text.bold;
    style.balance = text.balance;
    const backend::TextBlock block = backend::renderTextBlock(fonts(), runs, style);
    Vec2 centre = text.centre;
    const float boxHalf = std::fabs(text.size.x) / 2;
    if (text.align == engine::TextAlign::Left) centre.x += -boxHalf + block.layoutWidth / 2;
    if (text.align == engine::TextAlign::Right) centre.x += boxHalf - block.layoutWidth / 2;
    return {centre, {block.layoutWidth, block.layoutHeight}};
}

void expectLegibleTexts(const engine::DrawList& list, engine::Language language,
                        const std::string& where) {
    std::vector<ShownText> shown;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        if (const auto* image = std::get_if<engine::DrawImage>(&list.commands[i])) {
            expectLegibleGlyphs(*image, language, where);
        }
        const auto* text = std::get_if<DrawText>(&list.commands[i]);
        if (!text || text->color.a <= 0 || !hasVisibleCharacters(text->text)) continue;
        for (const engine::TextRun& run :
             engine::parseMarkup(text->text, text->color, text->fontSize)) {
            if (!hasVisibleCharacters(run.text)) continue;
            EXPECT_GE(run.size * std::fabs(text->scale), kMinTextUnits)
                << where << ": \"" << run.text << "\" is too small to read on a phone";
        }
        if (text->color.a < 0.99f || draw_probe::coveredLater(list, i, text->centre)) continue;
        const Box box = textBox(*text, language);
        // A line wider than its box runs over the plate or button it was given.
        EXPECT_LE(box.size.x, std::fabs(text->size.x) + 1)
            << where << ": \"" << plain(*text) << "\" is wider than its box";
        shown.push_back({text, box});
    }
    ASSERT_FALSE(shown.empty()) << where << ": no text drawn";
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            EXPECT_FALSE(shown[a].box.overlaps(shown[b].box))
                << where << ": \"" << plain(*shown[a].text) << "\" " << describe(shown[a].box)
                << " overlaps \"" << plain(*shown[b].text) << "\" " << describe(shown[b].box);
        }
    }
}

void expectThumbTargets(engine::Scene& scene, const std::string& where) {
    std::vector<Target> targets;
    collectTargets(scene, scene.root(), targets);
    ASSERT_FALSE(targets.empty()) << where << ": nothing takes taps";
    std::erase_if(targets, [](const Target& target) { return target.wholeCanvas; });
    // A part of a target that lies inside another of its parts (a label, a clock on a face) is
    // reached through that one; every other part is aimed at on its own, a thumb's size.
    const auto inside = [](const Box& inner, const Box& outer) {
        return std::fabs(inner.centre.x - outer.centre.x) + inner.size.x / 2 <= outer.size.x / 2 &&
               std::fabs(inner.centre.y - outer.centre.y) + inner.size.y / 2 <= outer.size.y / 2;
    };
    for (const Target& target : targets) {
        const bool within = std::any_of(targets.begin(), targets.end(), [&](const Target& other) {
            return &other != &target && other.receiver == target.receiver &&
                   inside(target.box, other.box);
        });
        if (within) continue;
        EXPECT_GE(target.box.size.x, kMinTargetUnits - 0.5f)
            << where << ": " << target.graphic->path() << " " << describe(target.box);
        EXPECT_GE(target.box.size.y, kMinTargetUnits - 0.5f)
            << where << ": " << target.graphic->path() << " " << describe(target.box);
    }
    for (std::size_t a = 0; a < targets.size(); ++a) {
        for (std::size_t b = a + 1; b < targets.size(); ++b) {
            if (targets[a].receiver == targets[b].receiver) continue;
            EXPECT_FALSE(targets[a].box.overlaps(targets[b].box))
                << where << ": " << targets[a].graphic->path() << " " << describe(targets[a].box)
                << " overlaps " << targets[b].graphic->path() << " " << describe(targets[b].box);
        }
    }
}

void expectLegibleScreen(app::GameSession& session, const std::string& where) {
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    expectLegibleTexts(list, scene::sceneLanguage(session.scene()), where);
    expectThumbTargets(session.scene(), where);
}

}  // namespace layout_test
