// The platform services of a scene without a game, for tests and benchmarks that build their
// own elements: a log, an in-memory store, a device on a virtual clock and a silent sound sink.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"

namespace support {

// Plays nothing.
struct SilentAudio : engine::AudioSink {
    void play(const engine::AudioClipPtr&) override {}
};

// A device whose wall clock starts at 2027-01-15 08:00 UTC and moves only when told to; its
// language is English.
inline engine::DesktopDevice::Options virtualClock() {
    return {
        .language = "English", .startEpoch = 1'800'000'000, .virtualClock = true, .urlOpener = {}};
}

struct BareServices {
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::inMemory();
    engine::DesktopDevice device{virtualClock()};
    SilentAudio audio;

    // The services for a scene with random seed `seed`; they must outlive the scene.
    engine::SceneServices sceneServices(std::uint64_t seed) {
        return engine::SceneServices{log, *store, device, audio, seed};
    }
};

}  // namespace support
