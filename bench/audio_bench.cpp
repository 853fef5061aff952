// Start-up cost of synthesising the cue clips, and the audio thread's cost of mixing one buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "backend/sdl/audio_mixer.h"
#include "scene/sounds.h"

namespace {

// Runs once at start-up; should stay well under 50 ms for all twelve clips.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        scene::SoundSet sounds = scene::synthesizeSounds();
        benchmark::DoNotOptimize(sounds);
    }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

// One 512-frame device buffer with every voice slot busy; a buffer lasts 11.6 ms at 44.1 kHz.
void BM_MixFullPool(benchmark::State& state) {
    const scene::SoundSet sounds = scene::synthesizeSounds();
    const auto clips = scene::allSounds(sounds);
    backend::VoicePool pool;
    std::vector<float> out(512);
    int next = 0;
    for (auto _ : state) {
        while (pool.activeCount() < backend::VoicePool::kCapacity) {
            pool.start(clips[next++ % clips.size()], 44100);
        }
        pool.mix(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixFullPool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
