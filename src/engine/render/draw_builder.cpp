#include "engine/render/draw_builder.h"

#include <algorithm>
#include <array>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/render/colour_scheme.h"
#include "engine/ui/graphics.h"

namespace engine {
namespace {

float saturate(float channel) {
    return std::clamp(channel, 0.0f, 1.0f);
}

// A graphic's colour as drawn: each channel saturates at 0 and 1 (a colour of 255, 255, 255
// draws untinted), then the canvas groups' alpha applies.
Color withAlpha(Color color, float alpha) {
    return {saturate(color.r), saturate(color.g), saturate(color.b), saturate(color.a) * alpha};
}

// The riders of this build (Scene::setDrawnAfter), resolved once: the scene has very few.
struct Riders {
    static constexpr std::size_t kMost = 8;  // further riders are drawn at their own place
    std::array<const Element*, kMost> rider{};
    std::array<const Element*, kMost> host{};
    std::size_t count = 0;

    explicit Riders(const Scene& scene) {
        for (const Scene::DrawRider& entry : scene.drawRiders()) {
            if (count == kMost) break;
            const Element* r = entry.rider.get();
            if (!r) continue;
            rider[count] = r;
            host[count] = entry.host.get();  // null once the host is gone: not drawn at all
            ++count;
        }
    }
    bool isRider(const Element& element) const {
        return std::find(rider.begin(), rider.begin() + count, &element) != rider.begin() + count;
    }
};

// The list being built: commands are written over the ones of the list's last build, so that a
// text keeps its storage and a frame like the last allocates nothing.
struct ListWriter {
    DrawList& list;
    const ColourScheme* scheme = nullptr;  // the colours drawn; null: as built
    std::size_t used = 0;

    template <class Command>
    Command& next() {
        if (used == list.commands.size()) list.commands.emplace_back(Command{});
        DrawCommand& slot = list.commands[used++];
        if (Command* same = std::get_if<Command>(&slot)) return *same;
        return slot.emplace<Command>();
    }
};

void addElement(const Element& element, float alpha, const Riders& riders, ListWriter& out,
                bool asRider = false) {
    if (!element.activeSelf() || element.isDestroyed()) return;
    // A rider is drawn after its host instead.
    if (!asRider && riders.count > 0 && riders.isRider(element)) return;
    const auto* group = element.getComponent<CanvasGroup>();
    if (group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.001f) return;
    const Vec3 position = element.worldPosition();
    const Vec3 scale = element.worldScale();
    const Vec2 size{element.size.x * scale.x, element.size.y * scale.y};
    for (const auto& component : element.components()) {
        if (!component->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            if (!image->sprite) continue;
            DrawImage& command = out.next<DrawImage>();
            command.sprite = out.scheme ? out.scheme->sprite(image->sprite) : image->sprite;
            command.centre = position.xy();
            command.size = size;
            command.rotationDeg = element.worldRotation();
            command.tint = withAlpha(image->color(), alpha);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (text->text().empty()) continue;
            DrawText& command = out.next<DrawText>();
            command.text = text->text();
            command.centre = position.xy();
            command.size = size;
            command.fontSize = text->fontSize;
            command.scale = scale.y;
            command.color = withAlpha(text->color(), alpha);
            if (out.scheme) command.color = out.scheme->textColour(command.color);
            command.align = text->align;
            command.wrap = text->wrap;
            command.bold = text->bold;
            command.balance = text->balance;
        }
    }
    for (const auto& child : element.children())
        addElement(*child, alpha, riders, out);
    for (std::size_t i = 0; i < riders.count; ++i) {
        if (riders.host[i] == &element) addElement(*riders.rider[i], alpha, riders, out, true);
    }
}

}  // namespace

void buildDrawList(const Scene& scene, DrawList& out) {
    const Riders riders(scene);
    ListWriter writer{out, scene.colourScheme()};
    out.background = writer.scheme ? writer.scheme->background() : DrawList::kBuiltBackground;
    addElement(scene.root(), 1.0f, riders, writer);
    out.commands.resize(writer.used);
}

}  // namespace engine
