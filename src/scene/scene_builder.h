// The scene: builds the element tree of the game, places the components and sets their fields,
// as a scene file would. It is the only place that knows layout, colours, sprites and sounds.
#pragma once

#include <string>

#include "scene/store_addresses.h"

namespace engine {
class Scene;
}

namespace scene {

// Values of the scene that are settings rather than layout.
struct SceneOptions {
    // Where the QR code and the share button lead (the page's own address in the browser), and
    // the store's rating page; the build's settings by default.
    std::string downloadUrl = store_addresses::kDownload;
    std::string rateUrl = store_addresses::kRate;
    // Ad unit identifiers of the second rewarded-video service.
    std::string adUnitIdAndroid = "lexifuse-rewarded-android";
    std::string adUnitIdIos = "lexifuse-rewarded-ios";
};

// Sets the execution-order table and builds the whole scene in one build, so that every
// component's set-up runs after the tree is complete and before any start step.
void buildScene(engine::Scene& scene, const SceneOptions& options = {});

}  // namespace scene
