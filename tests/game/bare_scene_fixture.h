// A bare scene (no game) with silent services, for tests of the UI toolkit's components.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "support/bare_scene.h"

namespace toolkit_test {

class BareSceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    engine::Log log_;
    std::unique_ptr<engine::SettingsStore> store_ = engine::SettingsStore::inMemory();
    engine::DesktopDevice device_{support::virtualClock()};
    support::SilentAudio audio_;
    engine::Scene scene_{engine::SceneServices{log_, *store_, device_, audio_, 5}};

    // Runs `build` inside one build, so that fields it sets are in place before the set-ups.
    template <class Build>
    void built(Build build) {
        scene_.beginBuild();
        build();
        scene_.endBuild();
    }

    // An element at `at` that takes taps (a shown image of 100 x 100).
    engine::Element& tappable(const std::string& name, engine::Vec2 at = {0, 0},
                              engine::Element* parent = nullptr) {
        engine::Element& element = scene_.createElement(name, parent);
        element.localPosition = {at.x, at.y, 0};
        element.size = {100, 100};
        element.addComponent<engine::Image>();
        return element;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            scene_.tick(kDt);
    }
};

}  // namespace toolkit_test
