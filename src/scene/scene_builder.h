// The scene: builds the element tree of the game, places the components and sets their fields,
// as a scene file would. It is the only place that knows layout, colours, sprites and sounds.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace scene {

// Values of the scene that are settings rather than layout.
struct SceneOptions {
    std::string downloadUrl = "https://lexifuse.example.org/download";
    std::string rateUrl = "https://lexifuse.example.org/rate";
    // Ad unit identifiers of the second rewarded-video service.
    std::string adUnitIdAndroid = "lexifuse-rewarded-android";
    std::string adUnitIdIos = "lexifuse-rewarded-ios";
};

// Sets the execution-order table and builds the whole scene in one build, so that every
// component's set-up runs after the tree is complete and before any start step.
void buildScene(engine::Scene& scene, const SceneOptions& options = {});

}  // namespace scene
