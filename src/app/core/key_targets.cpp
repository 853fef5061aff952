/*
 * Turns a key target into a canvas box by looking its element up in the scene. The returned
 * targets hold a function that keeps a reference to the scene and repeats the lookup on each call,
 * so no element pointer is kept between calls.
 */
#include "app/core/key_targets.h"

#include <string>

#include "engine/core/element.h"
#include "game/board/board_constants.h"

namespace app {

namespace {

std::string pathOf(backend::KeyTarget target) {
    if (target.kind == backend::KeyTarget::Kind::Next) return "Buttons/Next";
    return "Board/Cell" + std::to_string(target.cell);
}

}  // namespace

backend::KeyTargets keyTargetsFor(engine::Scene& scene) {
    backend::KeyTargets targets;
    targets.cellCount = board::kBoardCells;
    targets.locate = [&scene](backend::KeyTarget target) -> std::optional<backend::TargetBox> {
        if (target.kind == backend::KeyTarget::Kind::Cell &&
            (target.cell < 0 || target.cell >= board::kBoardCells)) {
            return std::nullopt;
        }
        const engine::Element* element = scene.find(pathOf(target));
        // The null test comes first because the other two read the element. A hidden parent also
        // makes the target unavailable.
        if (!element || !element->activeInHierarchy() || element->isDestroyed()) {
            return std::nullopt;
        }
        const engine::Vec3 scale = element->worldScale();
        return backend::TargetBox{element->worldPosition().xy(),
                                  {element->size.x * scale.x, element->size.y * scale.y}};
    };
    return targets;
}

}  // namespace app
