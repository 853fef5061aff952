// The store under failing file calls: a test VFS (support/faulty_vfs.h) fails the Nth open,
// write, sync, lock or -shm unlock, once or until cleared, at start-up and in mid-game. Whatever
// fails, the store never sleeps on a lock, says once that the game is not kept, keeps every
// write in memory, and once the fault clears stores the whole position of the last frame.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "support/faulty_vfs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::StoreHealth;
using support::FaultyVfs;
using Call = FaultyVfs::Call;
using Lasting = FaultyVfs::Lasting;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::int64_t kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;

struct Lines {
    Lines() {
        log.addListener([this](engine::LogLevel level, std::string_view text) {
            (level == engine::LogLevel::Error ? errors : infos).emplace_back(text);
        });
    }
    engine::Log log;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

struct Fault {
    const char* name;
    Call call;
    int nth;
    Lasting lasting;
};

// Every kind of call, failing at once or a few calls in, once or for good. An open store opens
// no file until a failure makes it reopen: the open faults strike at start-up.
const Fault kMidGameFaults[] = {
    {"first write, once", Call::Write, 1, Lasting::Once},
    {"third write, for good", Call::Write, 3, Lasting::UntilCleared},
    {"first sync, once", Call::Sync, 1, Lasting::Once},
    {"second sync, for good", Call::Sync, 2, Lasting::UntilCleared},
    {"first lock, once", Call::Lock, 1, Lasting::Once},
    {"first lock, for good", Call::Lock, 1, Lasting::UntilCleared},
    {"first -shm unlock, once", Call::ShmUnlock, 1, Lasting::Once},
    {"fourth -shm unlock, for good", Call::ShmUnlock, 4, Lasting::UntilCleared},
};
const Fault kOpenFaults[] = {
    {"first open, once", Call::Open, 1, Lasting::Once},
    {"second open, for good", Call::Open, 2, Lasting::UntilCleared},
};

// One frame of a game: the frame number, a score and one cell, committed together.
void playFrame(SettingsStore& store, int frame) {
    store.setInt("frame", frame);
    store.setInt("score", frame * 10);
    store.setInt(std::to_string(frame % 25), frame);
    store.commit();
}

Values reopen(const fs::path& dir) {
    Lines lines;
    auto store = SettingsStore::openDirectory(dir, lines.log, kNow);
    EXPECT_TRUE(lines.errors.empty()) << lines.errors.front();
    return store->values();
}

// The position of frame `last` after frames 1..last.
void expectWholePosition(const Values& values, int last) {
    ASSERT_TRUE(values.contains("frame"));
    EXPECT_EQ(values.at("frame"), last);
    EXPECT_EQ(values.at("score"), last * 10);
    for (int frame = last; frame > last - 25 && frame > 0; --frame)
        EXPECT_EQ(values.at(std::to_string(frame % 25)), frame) << "cell of frame " << frame;
}

class StoreFault : public ::testing::TestWithParam<Fault> {
protected:
    void TearDown() override { FaultyVfs::instance().clear(); }
    support::TempDir tmp_;
};

using StoreFaultMidGame = StoreFault;
using StoreFaultAtStartUp = StoreFault;

TEST_P(StoreFaultMidGame, TheStoreTellsOnceKeepsEveryStepAndWritesThemWhenItHeals) {
    const Fault& fault = GetParam();
    FaultyVfs& vfs = FaultyVfs::instance();
    Lines lines;
    double steady = 0;
    vfs.install();
    auto store = SettingsStore::openDirectory(tmp_.path(), lines.log, kNow);
    ASSERT_TRUE(store->isPersistent());
    store->setRetryClock([&] { return steady; });
    int frame = 0;
    for (; frame < 10; ++frame, steady += kFrame)
        playFrame(*store, frame + 1);
    const int sleepsBefore = vfs.sleeps();

    vfs.failAt(fault.call, fault.nth, fault.lasting);
    bool toldNotKept = false;
    for (int played = 0; played < 40; ++played, steady += kFrame) {
        playFrame(*store, ++frame);
        toldNotKept = toldNotKept || store->health() == StoreHealth::NotKept;
    }
    const int failed = vfs.failures();
    EXPECT_GT(failed, 0) << "the fault never struck";
    EXPECT_EQ(vfs.sleeps(), sleepsBefore) << "the store waited on a lock";
    if (fault.lasting == Lasting::UntilCleared) {
        EXPECT_TRUE(toldNotKept);
        EXPECT_EQ(store->health(), StoreHealth::NotKept);
        EXPECT_GT(store->unsavedCount(), 0u);
        ASSERT_EQ(lines.errors.size(), 1u);
        EXPECT_NE(lines.errors[0].find("will not be kept"), std::string::npos) << lines.errors[0];
    }
    EXPECT_LE(lines.errors.size(), 1u);

    vfs.clear();
    for (int played = 0; played < 90; ++played, steady += kFrame)
        playFrame(*store, ++frame);
    EXPECT_EQ(store->health(), StoreHealth::Kept);
    EXPECT_EQ(store->unsavedCount(), 0u);
    if (!lines.errors.empty()) {
        ASSERT_FALSE(lines.infos.empty());
        EXPECT_NE(lines.infos.back().find("again"), std::string::npos) << lines.infos.back();
    }
    store.reset();
    expectWholePosition(reopen(tmp_.path()), frame);
}

TEST_P(StoreFaultAtStartUp, TheSavedGameIsPlayedAndLeftAsItWasUntilTheFaultClears) {
    const Fault& fault = GetParam();
    FaultyVfs& vfs = FaultyVfs::instance();
    {
        Lines lines;
        auto store = SettingsStore::openDirectory(tmp_.path(), lines.log, kNow);
        for (int frame = 1; frame <= 30; ++frame)
            playFrame(*store, frame);
    }
    Lines lines;
    vfs.failAt(fault.call, fault.nth, fault.lasting);
    auto store = SettingsStore::openDirectory(tmp_.path(), lines.log, kNow);
    EXPECT_LE(lines.errors.size(), 1u);
    if (store->isPersistent()) {
        // The fault struck after the store was open, or not at all: a mid-game fault.
        double steady = 0;
        store->setRetryClock([&] { return steady; });
        for (int frame = 31; frame <= 60; ++frame, steady += kFrame)
            playFrame(*store, frame);
        vfs.clear();
        for (int frame = 61; frame <= 120; ++frame, steady += kFrame)
            playFrame(*store, frame);
        EXPECT_EQ(store->health(), StoreHealth::Kept);
        store.reset();
        expectWholePosition(reopen(tmp_.path()), 120);
        return;
    }
    // The game goes on in memory, told once; what it can read of the file is played.
    EXPECT_EQ(store->health(), StoreHealth::NotKept);
    ASSERT_EQ(lines.errors.size(), 1u);
    EXPECT_NE(lines.errors[0].find("will not be kept"), std::string::npos) << lines.errors[0];
    if (!store->values().empty()) expectWholePosition(store->values(), 30);
    playFrame(*store, 31);
    store.reset();
    vfs.clear();
    expectWholePosition(reopen(tmp_.path()), 30);
}

std::string faultName(const ::testing::TestParamInfo<Fault>& param) {
    std::string name;
    for (const char* c = param.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryCall, StoreFaultMidGame, ::testing::ValuesIn(kMidGameFaults),
                         faultName);
INSTANTIATE_TEST_SUITE_P(EveryCall, StoreFaultAtStartUp,
                         ::testing::Values(kMidGameFaults[0], kMidGameFaults[1], kMidGameFaults[2],
                                           kMidGameFaults[3], kMidGameFaults[4], kMidGameFaults[5],
                                           kMidGameFaults[6], kMidGameFaults[7], kOpenFaults[0],
                                           kOpenFaults[1]),
                         faultName);

// The backend's own persistence (the browser's copy to lasting storage) reports through the
// same health, told once per episode.
TEST(StoreHealth, TheBackendsOwnPersistenceReportsThroughTheSameHealth) {
    support::TempDir tmp;
    Lines lines;
    auto store = SettingsStore::openDirectory(tmp.path(), lines.log, kNow);
    EXPECT_EQ(store->health(), StoreHealth::Kept);
    store->reportNotKept("the copy to lasting storage failed");
    store->reportNotKept("the copy to lasting storage failed again");
    EXPECT_EQ(store->health(), StoreHealth::NotKept);
    ASSERT_EQ(lines.errors.size(), 1u);
    EXPECT_NE(lines.errors[0].find("will not be kept"), std::string::npos);
    store->reportKeptAgain();
    EXPECT_EQ(store->health(), StoreHealth::Kept);
    store->reportNotKept("failed once more");
    EXPECT_EQ(lines.errors.size(), 2u);
    // A test's in-memory store keeps nothing by design: nothing to tell.
    EXPECT_EQ(SettingsStore::inMemory()->health(), StoreHealth::Kept);
}

}  // namespace
