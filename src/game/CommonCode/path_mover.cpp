/*
 * Hands an element to the scene's motion service once, at the start step, and leaves the movement
 * itself to that service. Path gives it a list of points, while Move gives it one target and three
 * named callbacks. Those callbacks come back through onMessage, which picks a handler by name and
 * argument type, and each handler writes one log line.
 */
#include "game/CommonCode/path_mover.h"

#include <string>

#include "engine/core/element.h"
#include "engine/core/float_text.h"
#include "engine/core/scene.h"
#include "engine/motion/motion_service.h"

namespace CommonCode {

void Path::start() {
    std::vector<engine::Vec3> waypoints;
    waypoints.reserve(paths.size());
    for (const engine::Element* point : paths) {
        // Null entries are skipped, and positions are read once here, so moving a waypoint later
        // does not change the list.
        if (point) waypoints.push_back(point->worldPosition());
    }
    engine::MoveOptions options;
    options.easeType = engine::EaseType::Linear;
    options.speed = 10;
    options.moveToPath = true;
    options.orientToPath = true;
    scene().motion().moveAlong(element(), std::move(waypoints), options);
}

void Move::start() {
    engine::MoveOptions options;
    options.position = engine::Vec3{5, 5, 1};
    options.easeType = engine::EaseType::EaseInOutExpo;
    options.speed = 10;
    options.time = 1;
    options.delay = 0.1f;
    options.lookTarget = engine::Vec3{0, 0, 0};
    options.loopType = engine::LoopType::PingPong;
    const engine::ElementRef self(element());
    // The names and argument types here must match what onMessage tests, hence the explicit
    // std::string below.
    options.onStart = engine::MotionCallback{"AnimationStart", self, 5.0f};
    options.onUpdate = engine::MotionCallback{"AnimationUpdate", self, true};
    options.onComplete = engine::MotionCallback{"AnimationEnd", self, std::string("end")};
    scene().motion().moveTo(element(), options);
}

void Move::onMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "AnimationStart") {
        // get_if gives null for any other type, so a mismatched argument is dropped silently.
        if (const auto* value = std::get_if<float>(&arg)) AnimationStart(*value);
    } else if (name == "AnimationUpdate") {
        if (const auto* value = std::get_if<bool>(&arg)) AnimationUpdate(*value);
    } else if (name == "AnimationEnd") {
        if (const auto* value = std::get_if<std::string>(&arg)) AnimationEnd(*value);
    }
}

void Move::AnimationStart(float value) {
    scene().log().info("start :" + engine::shortestFloatText(value));
}

void Move::AnimationUpdate(bool value) {
    scene().log().info(std::string("update :") + engine::boolText(value));
}

void Move::AnimationEnd(std::string_view value) {
    scene().log().info("end : " + std::string(value));
}

}  // namespace CommonCode
