// The session tells its backend which frames wrote to the store's file (the page flushes its
// IndexedDB copy after those and only those), from the store's commits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/session/game_session.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "process_fixture.h"
#include "support/temp_dir.h"

namespace {

using process_test::gameWithAPairAroundCell12;

constexpr std::int64_t kNow = 1'800'000'000;

long storeLines(const app::GameSession& session) {
    const std::vector<std::string>& trace = session.trace();
    return std::count_if(trace.begin(), trace.end(),
                         [](const std::string& line) { return line.starts_with("store "); });
}

class StoreWrites : public ::testing::Test {
protected:
    // A session holding a pair around cell 12, on a store in the test's folder or in memory.
    std::unique_ptr<app::GameSession> start(bool onDisk) {
        app::SessionOptions options;
        options.nowEpoch = static_cast<double>(kNow);
        if (onDisk) {
            process_test::preload(temp_.path(), gameWithAPairAroundCell12());
            options.store = engine::SettingsStore::openDirectory(temp_.path(), log_, kNow);
        } else {
            const auto stored = gameWithAPairAroundCell12();
            options.stored = {stored.begin(), stored.end()};
        }
        auto session = std::make_unique<app::GameSession>(std::move(options));
        session->commitStore();  // the set-up's writes
        session->takeStoreWrites();
        return session;
    }

    // Whether the step since the last call stored anything (its trace's "store" lines), after
    // checking that the session says it wrote to the file exactly then, and says it once.
    bool expectToldOnce(app::GameSession& session, bool onDisk, const std::string& step) {
        const long lines = storeLines(session);
        const bool stored = lines > linesSeen_;
        linesSeen_ = lines;
        EXPECT_EQ(session.takeStoreWrites(), onDisk && stored) << step;
        EXPECT_FALSE(session.takeStoreWrites()) << step << ": told once";
        return stored;
    }

    // Plays a merge frame by frame, then pauses and resumes.
    void play(app::GameSession& session, bool onDisk) {
        linesSeen_ = storeLines(session);
        int framesThatStored = 0;
        session.tapCell(12);
        for (int frame = 0; frame < 60; ++frame) {
            session.frames(1);
            if (expectToldOnce(session, onDisk, "frame " + std::to_string(frame))) {
                ++framesThatStored;
            }
        }
        EXPECT_GT(framesThatStored, 0) << "the merge was stored";
        EXPECT_LT(framesThatStored, 60) << "and some frames stored nothing";
        session.pause();
        expectToldOnce(session, onDisk, "pause");
        session.resume();
        expectToldOnce(session, onDisk, "resume");
        EXPECT_EQ(session.store().getInt("score"), 100);
    }

    engine::Log log_;
    support::TempDir temp_{"lexifuse-store-writes-"};
    long linesSeen_ = 0;
};

TEST_F(StoreWrites, FramesThatStoreSomethingWriteTheFile) {
    auto session = start(true);
    play(*session, true);
    session.reset();
    EXPECT_EQ(process_test::storedValues(temp_.path()).at("score"), 100) << "and it is kept";
}

TEST_F(StoreWrites, AnInMemoryStoreNeverWritesAFile) {
    auto session = start(false);
    play(*session, false);
}

}  // namespace
