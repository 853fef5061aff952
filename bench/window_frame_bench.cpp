// The desktop window's whole frame, as the program runs it: the input, the sponsor overlay, the
// session's frame (its services' pump, the scene, the store commit), the draw list, its comparison
// with the picture on screen and the partial redraw. It runs on SDL's offscreen video driver
// (no display needed) with the default software renderer at the window's default size. Target:
// a frame at rest allocates nothing, nor does the frame in which a merge lands; a frame of a
// merge in flight allocates nothing either except for the game's own work in the frame where
// the merge starts.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "backend/sdl/window_backend.h"
#include "backend/stand_ins/sponsor_videos.h"
#include "board_fixture.h"

namespace {

using namespace bench_support;

constexpr float kFrame = app::GameSession::kFrameTime;

// The window with the session on it, wired as the program wires them.
struct WindowedGame {
    explicit WindowedGame(bool cooldownsCounting = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        window = backend::Window::open(backend::WindowOptions{}, &error);
        if (!window) return;
        Stored stored = boardStore();
        if (!cooldownsCounting) stored["clearATimes"] = stored["swapTimes"] = 0;
        game = session(std::move(stored));
        window->setOverlay(&sponsor);
    }
    explicit operator bool() const { return window != nullptr; }

    // One frame; returns the heap allocations it made.
    long frame() {
        const long before = allocationCount();
        window->runOnce(*game, kFrame);
        return allocationCount() - before;
    }

    backend::SponsorVideos sponsor{false};
    std::unique_ptr<backend::Window> window;
    std::unique_ptr<app::GameSession> game;
};

// The idle prompt has had its time and the buttons breathe; with the argument 1 both item
// cooldowns count on screen too (their texts change once a second and are drawn anew then).
void WindowFrameAtRest(benchmark::State& state) {
    WindowedGame windowed(state.range(0) != 0);
    state.SetLabel(state.range(0) != 0 ? "cooldowns counting" : "nothing counting");
    if (!windowed) {
        state.SkipWithError("no window on SDL's offscreen driver");
        return;
    }
    for (int i = 0; i < 150; ++i)
        windowed.frame();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        allocations += windowed.frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(WindowFrameAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame times of a run, in microseconds, as counters: the median and the worst.
void reportFrameTimes(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_frame_us"] = micros[micros.size() / 2];
    state.counters["p99_frame_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_frame_us"] = micros.back();
}

// A merge flies, lands and is put back, again and again. Frames that start or land the merge
// count apart from the frames in between; the last landing frame's count is the landing as it
// is once every cache has seen the merge (the averages include the first flights). Each frame
// is timed on its own too: the median and the worst frame of the run.
void WindowFrameWithAMergeInFlight(benchmark::State& state) {
    WindowedGame windowed;
    if (!windowed) {
        state.SkipWithError("no window on SDL's offscreen driver");
        return;
    }
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    for (int i = 0; i < 150; ++i)
        windowed.frame();
    long flying = 0, flyingFrames = 0, ends = 0, endFrames = 0, lastEnd = 0;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        if (!inFlight()) {
            state.PauseTiming();
            restoreBoard(*windowed.game);
            tapped.Merge();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const long made = windowed.frame();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (inFlight()) {
            flying += made;
            ++flyingFrames;
        } else {
            ends += made;
            ++endFrames;
            lastEnd = made;
        }
    }
    state.counters["allocations_per_flying_frame"] =
        flyingFrames ? static_cast<double>(flying) / static_cast<double>(flyingFrames) : 0;
    state.counters["allocations_per_landing_frame"] =
        endFrames ? static_cast<double>(ends) / static_cast<double>(endFrames) : 0;
    state.counters["allocations_on_the_last_landing_frame"] = static_cast<double>(lastEnd);
    reportFrameTimes(state, micros);
}
BENCHMARK(WindowFrameWithAMergeInFlight)->Unit(benchmark::kMicrosecond);

// The window's frame in which a merge lands: the flying letters go, the cells get their new
// images, the score popup comes, the new score is laid out and drawn, and the changed regions
// are painted. Target: no allocation once the window's caches are full and the scene has kept
// the images and popups of a few earlier merges (a warm-up of 300 merges, as for the scene's
// own landing frame; each one shows a new score, so the text cache is full and replaces its
// oldest text from then on). A preview that lands a letter on a cell where the window never
// drew that letter before still records its tile, from the shape cache's record memory (an
// allocation only when that memory carves a new chunk).
void WindowLandingFrameAllocatesNothing(benchmark::State& state) {
    WindowedGame windowed;
    if (!windowed) {
        state.SkipWithError("no window on SDL's offscreen driver");
        return;
    }
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    auto landingFrame = [&] {
        restoreBoard(*windowed.game);
        tapped.Merge();
        while (FlyHolder::_instance->tempTime - kFrame > 0)
            windowed.frame();
        return windowed.frame();  // the frame in which the flight's time runs out
    };
    for (int i = 0; i < 300; ++i)
        landingFrame();
    long allocations = 0, landings = 0, allocating = 0;
    for (auto _ : state) {
        const long made = landingFrame();
        allocations += made;
        allocating += made != 0 ? 1 : 0;
        ++landings;
        if (inFlight()) {
            state.SkipWithError("the merge did not land in the frame its flight time ran out");
            return;
        }
    }
    state.counters["allocations_per_landing_frame"] =
        static_cast<double>(allocations) / static_cast<double>(landings);
    if (allocations != 0) {
        const std::string error = std::to_string(allocating) + " of " + std::to_string(landings) +
                                  " landing frames allocate (" + std::to_string(allocations) +
                                  " allocations)";
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(WindowLandingFrameAllocatesNothing)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
