// Board play: merge resolution for one tap, frames with a merge in flight, a frame at rest
// with both item cooldowns counting (target: no allocation), the frame in which a merge lands
// (target: no allocation), and whole bot games from the deal
// to the game over (target: at least 20000 simulated frames per second).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/session/game_session.h"
#include "board_fixture.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/merge_rules.h"
#include "game/presentation/fly_holder.h"

namespace {

using namespace bench_support;

void PureMergeDecision(benchmark::State& state) {
    board::Board cells{};
    for (const auto& [cell, level] : kLetters)
        cells[cell] = level;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cells);
        const board::SlotLetters letters = board::nearestLettersBySlot(cells, 12);
        benchmark::DoNotOptimize(board::decideMerge(letters));
    }
}
BENCHMARK(PureMergeDecision);

// Grid::Merge on a running session: the decision, the merge record, the source images taken
// off the board and sent flying.
void MergeOnASession(benchmark::State& state) {
    auto s = session(boardStore());
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // Timed by hand around the merge alone: PauseTiming would add a microsecond of its own.
        const Clock::time_point start = Clock::now();
        tapped.Merge();
        const Clock::duration took = Clock::now() - start;
        if (!inFlight()) {
            state.SkipWithError("the prepared tap did not merge");
            return;
        }
        restoreBoard(*s);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
}
BENCHMARK(MergeOnASession)->UseManualTime();

// One frame of the whole scene while a merge flies (its landing frame included).
void FrameWithAMergeInFlight(benchmark::State& state) {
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
BENCHMARK(FrameWithAMergeInFlight);

// The session's frame in which a merge lands: the flying letters go, the cells get their new
// images, the score popup comes and the next previews are shown. Target: no allocation once the
// scene has kept the images and popups of a few earlier merges (a warm-up of 300 merges, so that
// the random previews have shown each letter they draw).
void LandingFrameAllocatesNothing(benchmark::State& state) {
    auto s = session(boardStore());
    Grid& tapped = *board::gridOf(*Game::_instance, 12);
    auto landingFrame = [&] {
        restoreBoard(*s);
        tapped.Merge();
        while (FlyHolder::_instance->tempTime - app::GameSession::kFrameTime > 0)
            s->frames(1);
        const long before = allocationCount();
        s->frames(1);  // the frame in which the flight's time runs out
        return allocationCount() - before;
    };
    for (int i = 0; i < 300; ++i)
        landingFrame();
    long allocations = 0, landings = 0;
    for (auto _ : state) {
        allocations += landingFrame();
        ++landings;
        if (inFlight()) {
            state.SkipWithError("the merge did not land in the frame its flight time ran out");
            return;
        }
    }
    state.counters["allocations_per_landing_frame"] =
        static_cast<double>(allocations) / static_cast<double>(landings);
    if (allocations != 0) state.SkipWithError("a landing frame allocates");
}
BENCHMARK(LandingFrameAllocatesNothing)->Iterations(200);

// A frame with nothing moving: both cooldowns count and show their time, the idle prompt has
// found its merge and stopped. The scene's frame (tick and store commit) alone; target: no
// allocation.
void SceneFrameAtRestWithCooldownsCounting(benchmark::State& state) {
    auto s = session(boardStore());
    s->wait(5);  // the idle prompt has run
    long frames = 0;
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        s->scene().tick(app::GameSession::kFrameTime);
        s->moveClock(app::GameSession::kFrameTime);
        s->store().commit();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench_support::allocationCount() - before) /
        static_cast<double>(frames);
}
BENCHMARK(SceneFrameAtRestWithCooldownsCounting);

// The same frame through the session, with the stand-in services' pumps.
void SessionFrameAtRestWithCooldownsCounting(benchmark::State& state) {
    auto s = session(boardStore());
    s->wait(5);
    long frames = 0;
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        s->frames(1);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench_support::allocationCount() - before) /
        static_cast<double>(frames);
}
BENCHMARK(SessionFrameAtRestWithCooldownsCounting);

// A bot plays from the deal to the game over: it taps a random mergeable cell, or skips a step
// when there is none, waiting for each move to land and the tap lock to end.
long playBotGame(app::GameSession& s, std::mt19937& choose) {
    Game& game = *Game::_instance;
    long frames = 0;
    std::vector<int> mergeable;
    while (!game.gameOver->activeSelf() && frames < 200000) {
        if (inFlight() || game.dontClick) {
            s.frames(1);
            ++frames;
            continue;
        }
        mergeable.clear();
        for (int cell = 0; cell < 25; ++cell) {
            if (board::isMergeable(game.gridAll, cell)) mergeable.push_back(cell);
        }
        if (mergeable.empty()) {
            game.Next();
        } else {
            s.tapCell(mergeable[std::uniform_int_distribution<std::size_t>(
                0, mergeable.size() - 1)(choose)]);
        }
        s.frames(1);
        ++frames;
    }
    return frames;
}

void BotGameFromDealToGameOver(benchmark::State& state) {
    std::mt19937 choose(7);
    std::uint64_t seed = 1;
    long frames = 0;
    long games = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = session({{"teached", 1}, {"isGameOver", 1}}, seed++);
        state.ResumeTiming();
        frames += playBotGame(*s, choose);
        ++games;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(games);
}
BENCHMARK(BotGameFromDealToGameOver)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
