// Start-up time of the headless program: from starting the process to the end of a run of one
// frame (`--headless --script` with `frames 1`), on a store made by an earlier run.
// This bounds the time to the first frame from above: it also counts the teardown and exit.
// Target: under 50 ms (compare the median).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the binary with `arguments`, its output thrown away; returns its exit status or -1.
int runQuietly(std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, LEXIFUSE_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void HeadlessStartToFirstFrame(benchmark::State& state) {
    support::TempDir folder{"lexifuse_startup."};
    const fs::path script = folder.path() / "one_frame.txt";
    std::ofstream(script) << "frames 1\n";
    const std::vector<std::string> arguments = {LEXIFUSE_BINARY, "--headless",
                                                "--data-dir",    (folder.path() / "data").string(),
                                                "--seed",        "1",
                                                "--lang",        "English",
                                                "--script",      script.string()};
    // The first run creates the store; the measured runs open an existing one.
    if (runQuietly(arguments) != 0) {
        state.SkipWithError("lexifuse did not run");
        return;
    }
    for (auto _ : state) {
        if (runQuietly(arguments) != 0) {
            state.SkipWithError("lexifuse failed");
            return;
        }
    }
}

BENCHMARK(HeadlessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// In the process: the session built on a stored game in progress (scene, store in memory,
// services) and its first frame, without the process start and exit around them. Whatever the
// first frame does not need (the sound clips) must not be made before it.
void SessionStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        app::SessionOptions options;
        options.stored = bench_support::boardStore();
        options.nowEpoch = bench_support::kNow;
        options.keepTrace = false;
        auto s = std::make_unique<app::GameSession>(std::move(options));
        s->scene().tick(app::GameSession::kFrameTime);  // the first frame alone
        benchmark::DoNotOptimize(s.get());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SessionStartToFirstFrame)->Unit(benchmark::kMillisecond);

// The desktop store of a game in progress opened from its folder, as every start opens it
// (the lock, the checks that the file can be trusted, the journal, the statements), and closed.
void StoreOpenAtStart(benchmark::State& state) {
    support::TempDir folder{"lexifuse_store."};
    const fs::path data = folder.path() / "data";
    engine::Log log;
    {
        auto store = engine::SettingsStore::openDirectory(data, log, bench_support::kNow);
        for (int key = 0; key < 40; ++key)
            store->setInt("key" + std::to_string(key), key);
        store->commit();
    }
    for (auto _ : state) {
        auto store = engine::SettingsStore::openDirectory(data, log, bench_support::kNow);
        benchmark::DoNotOptimize(store.get());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StoreOpenAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
