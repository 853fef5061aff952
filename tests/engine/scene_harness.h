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

namespace testing_support {

struct SilentAudio : engine::AudioSink {
    void play(const engine::AudioClipPtr&) override {}
};

inline engine::DesktopDevice::Options virtualClock() {
    return {.language = "English", .startEpoch = 1'800'000'000, .virtualClock = true,
            .urlOpener = {}};
}

class SceneHarness {
public:
    explicit SceneHarness(std::uint64_t seed = 1)
        : scene(engine::SceneServices{log, *store, device, audio, seed}) {}

    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::inMemory();
    engine::DesktopDevice device{virtualClock()};
    SilentAudio audio;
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
