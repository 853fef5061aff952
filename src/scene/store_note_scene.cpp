// The note that the game is not being kept: one line across the top of the canvas, above
// everything else, hidden while the store keeps the game.
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/screens/store_note.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"

namespace scene {

namespace {

constexpr engine::Vec3 kNoteAt{0, engine::kCanvasHeight / 2 - 28, 5};
constexpr engine::Vec2 kNoteSize{760, 48};  // clear of the header's buttons at the sides
constexpr float kNoteFont = 36;

}  // namespace

void buildStoreNotePart(SceneParts& parts) {
    // The holder is always shown, so that its component follows the store's health.
    engine::Element& holder = createAt(parts.scene, "StoreHealth", parts.canvas, {0, 0, 0}, {0, 0});
    engine::Element& note = createAt(parts.scene, "NotKept", &holder, kNoteAt, kNoteSize);
    auto& text = addText(note, sceneText(parts.scene, texts::TextId::NotKeptNote), kNoteFont,
                         art::palette::kInkSoft, /*bold=*/true);
    text.wrap = false;
    note.setActive(false);
    holder.addComponent<StoreNote>().note = &note;
}

}  // namespace scene
