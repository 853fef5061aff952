// A bare scene on in-memory services, for engine tests that drive frames with exact delta times.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "support/bare_scene.h"

namespace testing_support {

// A scene on bare services: `log`, `store`, `device` and `audio` come from BareServices.
class SceneHarness : public support::BareServices {
public:
    explicit SceneHarness(std::uint64_t seed = 1) : scene(sceneServices(seed)) {}

    engine::Scene scene;
};

// A component that writes "name:step" into a shared journal for every lifecycle call, and runs
// optional hooks in its start and update steps.
class Probe : public engine::Component {
public:
    Probe(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;
    int updates = 0;
    int awakeCount = 0;
    int marker = 0;  // a field that builders set; awake() records what it saw
    int markerAtAwake = -1;

    void awake() override {
        ++awakeCount;
        markerAtAwake = marker;
        note("awake");
    }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        ++updates;
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

    const std::string& name() const { return name_; }
    void note(const std::string& step) { journal_.push_back(name_ + ":" + step); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace testing_support
