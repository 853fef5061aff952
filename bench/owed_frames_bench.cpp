// What a long rest costs when it ends: the frame pacer runs the frames it owes back to back,
// one period of 1/30 s each, on a game at rest (calm motion, the hint and the cooldowns over).
// A ten-minute rest owes 18,000 frames; they run in one go when the rest ends or a tap comes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "app/session/game_session.h"
#include "support/saved_games.h"

namespace {

constexpr std::int32_t kNow = 1'800'000'000;

std::unique_ptr<app::GameSession> gameAtRest() {
    app::SessionOptions options;
    options.nowEpoch = kNow;
    options.stored = support::gameWithItemsCoolingDown(kNow - 100'000);
    options.stored["calmMotion"] = 1;
    options.stored["itemsHint"] = 1;
    auto session = std::make_unique<app::GameSession>(std::move(options));
    session->wait(5);  // past the idle prompt: nothing left to change but by input
    return session;
}

void BM_OwedFramesOfATenMinuteRest(benchmark::State& state) {
    auto session = gameAtRest();
    for (auto _ : state) {
        for (int frame = 0; frame < 18'000; ++frame)
            session->frame(app::GameSession::kFrameTime);
    }
    state.SetLabel("18,000 frames of 1/30 s");
}
BENCHMARK(BM_OwedFramesOfATenMinuteRest)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
