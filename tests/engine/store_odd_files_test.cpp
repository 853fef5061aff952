// The store's three names (settings.db and its -wal and -shm) holding something that is not a
// regular file, and a -wal whose header SQLite cannot read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// Passed in as the store's current time. It comes back in the names of files put aside, such as
// settings.db-wal.damaged-1700000000.
constexpr std::int64_t kNow = 1700000000;

// Collects the text of Error lines only; lower levels are ignored. The listener captures this, so
// an instance must stay where it was built: a copy's listener would still fill the original's
// errors. The tests declare it ahead of the store so that the log outlives it.
struct Lines {
    Lines() {
        log.addListener([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    engine::Log log;
    std::vector<std::string> errors;
};

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// name and kind also form the expected error text, "settings.db-wal is a folder" for instance, so
// kind must match the store's wording exactly.
struct OddFile {
    const char* name;  // which of the three names
    const char* kind;
    std::function<void(const fs::path&)> make;
};

// Opening a FIFO for reading normally blocks until a writer appears, so a store that opened it
// could hang the test. The ASSERT leaves only this helper, not the calling test.
void makeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}
void makeFolder(const fs::path& path) {
    fs::create_directory(path);
}
// The target is never created, so a check that follows the link reports that nothing exists.
void makeDanglingLink(const fs::path& path) {
    fs::create_symlink(path.parent_path() / "nowhere", path);
}

TEST(StoreOddFiles, AnythingButARegularFileIsKeptAsideUnopenedAndTheStoreHeals) {
    const OddFile cases[] = {
        {"settings.db", "a FIFO", makeFifo},
        {"settings.db", "a folder", makeFolder},
        {"settings.db", "a symbolic link", makeDanglingLink},
        {"settings.db-wal", "a folder", makeFolder},
        {"settings.db-wal", "a FIFO", makeFifo},
        {"settings.db-wal", "a symbolic link", makeDanglingLink},
        {"settings.db-shm", "a folder", makeFolder},
        {"settings.db-shm", "a FIFO", makeFifo},
    };
    for (const OddFile& odd : cases) {
        SCOPED_TRACE(std::string(odd.name) + " is " + odd.kind);
        support::TempDir tmp;
        const bool companion = std::string(odd.name) != "settings.db";
        // The inner scope destroys this store before the odd file is made, because mkfifo and
        // create_symlink fail on a name already taken.
        if (companion) {
            // A saved game beside the odd companion: it is kept and played.
            Lines saving;
            auto saved = SettingsStore::openDirectory(tmp.path(), saving.log, kNow);
            saved->setInt("bestScore", 700);
            saved->commit();
        }
        odd.make(tmp.path() / odd.name);
        Lines lines;
        auto store = SettingsStore::openDirectory(tmp.path(), lines.log, kNow);
        EXPECT_TRUE(store->isPersistent());
        // Fatal, since the checks below index errors[0].
        ASSERT_EQ(lines.errors.size(), 1u);
        EXPECT_TRUE(contains(lines.errors[0], std::string(odd.name) + " is " + odd.kind))
            << lines.errors[0];
        const fs::path kept =
            companion ? tmp.path() / (std::string(odd.name) + ".damaged-" + std::to_string(kNow))
                      : tmp.path() / ("settings.db.damaged-" + std::to_string(kNow));
        EXPECT_TRUE(contains(lines.errors[0], "kept it as " + kept.string())) << lines.errors[0];
        // symlink_status looks at the link itself; plain exists(kept) would follow the dangling
        // link and return false.
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
        EXPECT_EQ(store->getInt("bestScore"), companion ? 700 : 0);
        store->setInt("score", 5);
        store->commit();
        // The first store must be gone before the directory is reopened, so that the 5 is read
        // back from disk.
        store.reset();

        Lines again;
        auto reopened = SettingsStore::openDirectory(tmp.path(), again.log, kNow + 1);
        // The message is evaluated only on failure, so front() is never called on an empty list.
        EXPECT_TRUE(again.errors.empty()) << "healed: " << again.errors.front();
        EXPECT_EQ(reopened->getInt("score"), 5);
    }
}

// A store left as a killed program leaves it: settings.db with committed steps in its -wal.
void copyAsKilled(const fs::path& from, const fs::path& to) {
    Lines lines;
    auto store = SettingsStore::openDirectory(from, lines.log, kNow);
    store->setInt("score", 1);
    store->commit();
    store->setInt("score", 2);
    store->commit();
    // Copied while the store is still open, because SQLite checkpoints and removes the -wal when
    // the last connection closes. The -shm is left out: SQLite rebuilds it from the -wal.
    for (const char* name : {"settings.db", "settings.db-wal"})
        fs::copy_file(from / name, to / name);
}

TEST(StoreOddFiles, ADamagedJournalIsDroppedWithOneLineAndAnIntactOneSaysNothing) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* line;  // what the error line says; null: no line
        // Compared only where line is null.
        std::int32_t score;
    };
    // A -wal header is 32 bytes: the magic starts at byte 0 and the first checksum fills bytes 24
    // to 27, so byte 25 breaks the checksum alone. Cutting to 20 bytes leaves an incomplete
    // header.
    const Case cases[] = {
        {"intact", [](std::string&) {}, nullptr, 2},
        {"checksum", [](std::string& wal) { wal[25] ^= 0x5a; }, "its header is damaged", 0},
        {"magic", [](std::string& wal) { wal[0] = 0; }, "its header is damaged", 0},
        {"cut short", [](std::string& wal) { wal.resize(20); }, "its header is cut short", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir played;
        support::TempDir tmp;
        copyAsKilled(played.path(), tmp.path());
        std::string wal = support::readFile(tmp.path() / "settings.db-wal");
        // Guarantees a full header plus some content, so the edits at bytes 0 and 25 stay in range
        // and resize(20) really shortens.
        ASSERT_GT(wal.size(), 32u);
        c.damage(wal);
        support::writeFile(tmp.path() / "settings.db-wal", wal);

        Lines lines;
        auto store = SettingsStore::openDirectory(tmp.path(), lines.log, kNow);
        EXPECT_TRUE(store->isPersistent());
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.errors.empty()) << lines.errors.front();
        } else {
            ASSERT_EQ(lines.errors.size(), 1u);
            EXPECT_TRUE(contains(lines.errors[0], c.line)) << lines.errors[0];
            EXPECT_TRUE(contains(lines.errors[0], "the last steps may be lost")) << lines.errors[0];
        }
        // The checkpoint may already have copied the steps into settings.db.
        if (c.line == nullptr) {
            // 2 is the second commit's value, so the intact journal was applied to its end.
            EXPECT_EQ(store->getInt("score"), c.score);
        }
    }
}

}  // namespace
