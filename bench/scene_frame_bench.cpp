// One frame of the real scene: a game in progress (18 letters, two previews, the item bar
// cooling down, the tip line shown), its draw list built from the scene tree and drawn by the
// software renderer at 1080 x 1920. The frame budget at 30 frames per second is 33 ms; the
// draw list should take well under a millisecond and the whole software frame a few.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "app/session/game_session.h"
#include "backend/render/screenshot.h"
#include "engine/render/draw_builder.h"

namespace {

constexpr double kNow = 1'800'000'000;

std::unique_ptr<app::GameSession> gameInProgress() {
    app::SessionOptions options;
    options.nowEpoch = kNow;
    options.stored = {{"teached", 1},
                      {"version", 1},
                      {"isGameOver", 0},
                      {"score", 12800},
                      {"bestScore", 40200},
                      {"willCount", 2},
                      {"willLoadPosition1", 12},
                      {"NumNext1", 4},
                      {"willLoadPosition2", 18},
                      {"NumNext2", 2},
                      {"startTime", static_cast<std::int32_t>(kNow) - 60},
                      {"swapStartTime", static_cast<std::int32_t>(kNow) - 60},
                      {"clearATimes", 1},
                      {"swapTimes", 1}};
    const int levels[25] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 0,
                            6, 7, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    for (int cell = 0; cell < 25; ++cell)
        options.stored[std::to_string(cell)] = levels[cell];
    auto session = std::make_unique<app::GameSession>(std::move(options));
    session->frames(30);
    return session;
}

void BM_SceneDrawList(benchmark::State& state) {
    auto session = gameInProgress();
    engine::DrawList list;
    for (auto _ : state) {
        engine::buildDrawList(session->scene(), list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_SceneDrawList)->Unit(benchmark::kMicrosecond);

void BM_SceneSoftwareFrame(benchmark::State& state) {
    auto session = gameInProgress();
    std::string error;
    auto canvas = backend::SoftwareCanvas::create(1080, 1920, engine::Language::English, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::DrawList list;
    engine::buildDrawList(session->scene(), list);
    canvas->draw(list);  // fills the text and glyph caches, as the first frame of a game does
    for (auto _ : state) {
        engine::buildDrawList(session->scene(), list);
        canvas->draw(list);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneSoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
