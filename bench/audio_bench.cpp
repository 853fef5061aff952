// The cost of synthesising the cue clips, and the audio thread's cost of mixing one buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "backend/sdl/audio_mixer.h"
#include "scene/sounds.h"

namespace {

// Every clip synthesised, as a session that plays every cue makes them (each when it first
// plays); should stay well under 50 ms for all twelve.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        const scene::SoundSet sounds = scene::synthesizeSounds();
        for (const auto& clip : scene::allSounds(sounds))
            benchmark::DoNotOptimize(clip->samples().data());
    }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

// The one clip every start plays, synthesised when the sound starts after the first frame.
void BM_SynthesizeTheRestartCue(benchmark::State& state) {
    for (auto _ : state) {
        const scene::SoundSet sounds = scene::synthesizeSounds();
        benchmark::DoNotOptimize(sounds.restart->samples().data());
    }
}
BENCHMARK(BM_SynthesizeTheRestartCue)->Unit(benchmark::kMicrosecond);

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
