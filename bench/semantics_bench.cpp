// The screen reader's share of a frame: what the browser page asks after every frame it shows
// (the semantics tree, compared with the last one, and the frame's announcement), at rest and
// while a merge's letters fly, next to the session's frame itself. Target: a small fraction of
// the frame, so that a merge frame at 4x CPU throttle stays under 4 ms in the page.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/session/screen_reader.h"
#include "board_fixture.h"

namespace {

using namespace bench_support;

constexpr int kEnglish = 0;

// The reader's work after a frame at rest (both cooldowns counting, the idle prompt done).
void ScreenReaderAtRest(benchmark::State& state) {
    auto s = session(boardStore());
    s->wait(5);
    app::ScreenReader reader;
    reader.update(s->scene(), kEnglish);
    for (auto _ : state) {
        state.PauseTiming();
        s->frames(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reader.update(s->scene(), kEnglish));
    }
}
BENCHMARK(ScreenReaderAtRest)->Unit(benchmark::kMicrosecond);

// The reader's work after each frame of a merge in flight (its landing frame included).
void ScreenReaderWithAMergeInFlight(benchmark::State& state) {
    auto s = session(boardStore());
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    app::ScreenReader reader;
    reader.update(s->scene(), kEnglish);
    long allocations = 0;
    long updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!inFlight()) {
            restoreBoard(*s);
            tapped.Merge();
        }
        s->frames(1);
        state.ResumeTiming();
        const long before = allocationCount();
        benchmark::DoNotOptimize(reader.update(s->scene(), kEnglish));
        allocations += allocationCount() - before;
        ++updates;
    }
    state.counters["allocations_per_update"] =
        static_cast<double>(allocations) / static_cast<double>(updates);
}
BENCHMARK(ScreenReaderWithAMergeInFlight)->Unit(benchmark::kMicrosecond);

// The tree built from scratch with no reader to compare against: the cost the reader saves.
void SemanticsTreeFromScratch(benchmark::State& state) {
    auto s = session(boardStore());
    s->wait(5);
    for (auto _ : state) {
        auto nodes = app::readSemantics(s->scene(), kEnglish);
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(SemanticsTreeFromScratch)->Unit(benchmark::kMicrosecond);

// The session's frame with a merge in flight, for the reader's share of it.
void SessionFrameWithAMergeInFlight(benchmark::State& state) {
    auto s = session(boardStore());
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    for (auto _ : state) {
        if (!inFlight()) {
            state.PauseTiming();
            restoreBoard(*s);
            tapped.Merge();
            state.ResumeTiming();
        }
        s->frames(1);
    }
}
BENCHMARK(SessionFrameWithAMergeInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
