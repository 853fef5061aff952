// Path and Move: components that send their element through the movement service at their
// start step. Path follows a chain of waypoints; Move goes to a fixed point and back forever,
// logging the service's start, update and completion notifications.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Element;
}

namespace CommonCode {

class Path : public engine::Component {
public:
    std::vector<engine::Element*> paths;  // the waypoints, in order

    void start() override;
};

class Move : public engine::Component {
public:
    void start() override;
    // The movement service's callbacks, by name: AnimationStart (a float), AnimationUpdate (a
    // bool) and AnimationEnd (a string); each writes one debug-log line.
    void onMessage(std::string_view name, const engine::MessageArg& arg) override;

    void AnimationStart(float value);
    void AnimationUpdate(bool value);
    void AnimationEnd(std::string_view value);
};

}  // namespace CommonCode
