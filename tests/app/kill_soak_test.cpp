// The kill soak: a long seeded game is played once to the end as the reference, with the store
// recorded at every frame boundary; then the same game is played again and again and killed
// with SIGKILL at random instants. Every killed store must pass SQLite's integrity check, hold
// exactly one of the reference states (no step half-stored, no point lost or doubled), and
// resume with exit status 0 and no error line.
//   LEXIFUSE_SOAK_KILLS=N   how many runs to kill (default 30)
//   LEXIFUSE_SOAK_SEED=N    the seed of the script and the kill instants (default: from the clock)
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process_fixture.h"

namespace {

using namespace process_test;

constexpr std::string_view kFrameMark = "element Board/Cell0/Back ";

unsigned long settingFromEnvironment(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoul(value, nullptr, 10) : fallback;
}

// A long random game on the board of gameWithAPairAroundCell12(): cell taps, next steps, item
// uses, restarts after game over; every frame on its own line, followed by a mark on standard
// output so that the reference run shows where each frame ends.
std::string soakScript(std::mt19937& random, int steps) {
    const std::vector<std::string> taps = {"tap Buttons/Next", "tap GameOver/Restart",
                                           "tap Buttons/ClearA", "tap Buttons/Swap"};
    std::ostringstream script;
    const auto frame = [&] { script << "frames 1\ndump Board/Cell0/Back\n"; };
    for (int step = 0; step < steps; ++step) {
        const unsigned choice = random() % 10;
        if (choice < 7) {
            script << "tap-cell " << random() % 25 << "\n";
        } else {
            script << taps[random() % taps.size()] << "\n";
        }
        for (unsigned frames = 1 + random() % 24; frames > 0; --frames)
            frame();
    }
    return script.str();
}

// The reference states, in order: the store before the run, after every frame, and after the
// run's normal end (its teardown commits once more).
std::vector<Values> referenceStates(const Values& start, const std::string& traceOutput) {
    std::vector<Values> states = {start};
    Values current = start;
    for (const std::string& line : linesOf(traceOutput)) {
        if (line.starts_with(kFrameMark)) {
            states.push_back(current);
        } else if (line.starts_with("store ")) {
            std::istringstream words(line.substr(6));
            std::string key;
            std::int32_t value = 0;
            words >> key >> value;
            current[key] = value;
        }
    }
    states.push_back(current);
    return states;
}

struct KilledStore {
    std::string integrity;  // "ok" when sound
    Values values;
};

// What a killed run left, read as the next start reads it (a pending -wal is applied).
KilledStore readKilledStore(const fs::path& dir) {
    KilledStore found;
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto eachRow = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                onRow(statement);
        } else {
            found.integrity = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    };
    eachRow("PRAGMA integrity_check;", [&](sqlite3_stmt* row) {
        found.integrity += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    });
    eachRow("SELECT key, value FROM settings;", [&](sqlite3_stmt* row) {
        found.values[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] =
            sqlite3_column_int(row, 1);
    });
    sqlite3_close(db);
    return found;
}

void sleepFor(std::chrono::nanoseconds delay) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
    timespec wait{static_cast<time_t>(seconds.count()),
                  static_cast<long>((delay - seconds).count())};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

TEST_F(ProcessTest, KilledAtRandomInstantsTheStoreHoldsAWholeFrameAndResumes) {
    const unsigned long kills = settingFromEnvironment("LEXIFUSE_SOAK_KILLS", 30);
    const auto seed = static_cast<unsigned>(settingFromEnvironment(
        "LEXIFUSE_SOAK_SEED",
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count())));
    SCOPED_TRACE("LEXIFUSE_SOAK_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string script = soakScript(random, 800);

    const Values start = gameWithAPairAroundCell12();
    preload(dataDir("template"), start);
    const auto freshCopy = [&](const fs::path& dir) {
        fs::create_directories(dir);
        fs::copy_file(dataDir("template") / "settings.db", dir / "settings.db");
    };

    freshCopy(dataDir("reference"));
    const auto began = std::chrono::steady_clock::now();
    const Finished reference = runScript(script, dataDir("reference"));
    const auto referenceTime = std::chrono::steady_clock::now() - began;
    ASSERT_EQ(reference.status, 0) << reference.err;
    const std::vector<Values> states = referenceStates(start, reference.out);
    ASSERT_EQ(states.back(), storedValues(dataDir("reference")));
    const std::set<Values> known(states.begin(), states.end());
    // 800 random steps change the store about 100 to 180 times, depending on the seed.
    ASSERT_GT(known.size(), 50u) << "the game must change the store many times";

    // Kill instants fall within the run; a run that ended before its instant shortens the span.
    auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(referenceTime);
    int killed = 0;
    int failed = 0;
    std::set<Values> seen;
    for (unsigned long run = 0; run < kills; ++run) {
        const fs::path dir = dataDir("killed" + std::to_string(run));
        freshCopy(dir);
        const Running child = startScript(script, dir);
        ASSERT_TRUE(child.child->started());
        std::uniform_int_distribution<long long> instant(0, span.count());
        sleepFor(std::chrono::nanoseconds(instant(random)));
        child.child->signal(SIGKILL);
        const std::optional<int> status = child.child->waitFor(std::chrono::minutes(1));
        if (status && WIFSIGNALED(*status)) {
            ++killed;
        } else {
            span = span * 9 / 10;
        }

        const KilledStore left = readKilledStore(dir);
        const Finished resumed = runScript("frames 3\n", dir);
        const bool good = left.integrity == "ok" && known.contains(left.values) &&
                          resumed.status == 0 && resumed.err.empty();
        if (!good) ++failed;
        EXPECT_EQ(left.integrity, "ok") << dir;
        EXPECT_TRUE(known.contains(left.values)) << dir << ": a state no frame boundary had";
        EXPECT_EQ(resumed.status, 0) << dir;
        EXPECT_EQ(resumed.err, "") << dir;
        seen.insert(left.values);
        if (good) fs::remove_all(dir);
    }
    std::cout << "kill soak: " << kills << " runs, " << killed << " killed at random instants ("
              << seen.size() << " different states of " << known.size() << "), " << failed
              << " failed\n";
    RecordProperty("kills", killed);
    RecordProperty("failed", failed);
}

}  // namespace
