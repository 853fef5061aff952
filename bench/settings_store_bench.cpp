// Cost of the end-of-frame commit, written durably (WAL, synchronous=FULL) into a store that
// holds about as many keys as the game keeps (the 25 cells and a few more).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"
#include "support/faulty_vfs.h"
#include "support/temp_dir.h"

namespace {

// A store of about 30 keys in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        store_ = engine::SettingsStore::openDirectory(dir_.path(), log_, 0);
        for (int cell = 0; cell < 25; ++cell)
            keys_.push_back(std::to_string(cell));
        for (const char* key : {"score", "bestScore", "NumNext1", "NumNext2", "willCount"}) {
            keys_.emplace_back(key);
        }
        for (const std::string& key : keys_)
            store_->setInt(key, 0);
        store_->commit();
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    bool ready() const { return store_ != nullptr && store_->isPersistent(); }
    engine::SettingsStore& store() { return *store_; }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    engine::Log log_;
    support::TempDir dir_{"settings_store_bench."};  // outlives the store
    std::unique_ptr<engine::SettingsStore> store_;
    std::vector<std::string> keys_;
};

// A typical frame: one key changes.
void BM_SetIntAndCommit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.ready()) {
        state.SkipWithError("cannot open a persistent store in the temp folder");
        return;
    }
    std::int32_t score = 0;
    for (auto _ : state) {
        bench.store().setInt("score", ++score);
        bench.store().commit();
    }
}
BENCHMARK(BM_SetIntAndCommit)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The heaviest frame: a new board rewrites every key.
void BM_CommitEveryKey(benchmark::State& state) {
    BenchStore bench;
    if (!bench.ready()) {
        state.SkipWithError("cannot open a persistent store in the temp folder");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : bench.keys())
            bench.store().setInt(key, value);
        bench.store().commit();
    }
}
BENCHMARK(BM_CommitEveryKey)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame whose commit fails: a -shm unlock failed for good (SQLite would retry its locks for
// about ten seconds before saying "locking protocol"), each frame past the pause between tries,
// so that every commit reopens the connection and fails again. What one such frame costs.
void BM_FailingCommit(benchmark::State& state) {
    support::FaultyVfs& vfs = support::FaultyVfs::instance();
    vfs.install();
    {
        BenchStore bench;
        if (!bench.ready()) {
            state.SkipWithError("cannot open a persistent store in the temp folder");
            vfs.clear();
            return;
        }
        double steady = 0;
        bench.store().setRetryClock([&] { return steady; });
        vfs.failAt(support::FaultyVfs::Call::ShmUnlock, 1,
                   support::FaultyVfs::Lasting::UntilCleared);
        std::int32_t score = 0;
        for (auto _ : state) {
            steady += 10;
            bench.store().setInt("score", ++score);
            bench.store().commit();
        }
        if (bench.store().health() != engine::StoreHealth::NotKept) {
            state.SkipWithError("the fault never struck");
        }
        vfs.clear();
    }
}
BENCHMARK(BM_FailingCommit)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
