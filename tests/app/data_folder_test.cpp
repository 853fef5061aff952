// The data folder as outside programs meet it: one copy of the game per folder, a store that can
// be read but not written, values repaired with the store kept aside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/folder_lock.h"
#include "engine/store/settings_database.h"
#include "process_fixture.h"

namespace {

using namespace process_test;

// Every file of a folder by name, with the size and a hash of its bytes (short to print).
std::map<std::string, std::string> folderContents(const fs::path& dir) {
    // The sorted map gives a comparison that does not depend on the order in which the folder
    // lists its entries.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Folders and FIFOs get a fixed marker, since opening a FIFO for reading would wait for a
        // writer. The marker is then measured like file bytes, so such an entry shows as 12 bytes.
        // A live symlink counts as the file it points to.
        const std::string bytes = entry.is_regular_file() ? readFile(entry.path()) : "<not a file>";
        // std::hash need only be stable within one process, which is enough because both snapshots
        // are taken by the same test.
        contents[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " +
            std::to_string(std::hash<std::string>{}(bytes));
    }
    return contents;
}

// The stored value of `key` as another program sees it, read-only; 0 when absent or unreadable.
int peekStored(const fs::path& dir, const char* key) {
    sqlite3* db = nullptr;
    int value = 0;
    // Read-only mode also keeps SQLite from creating the file when it is not there yet, so peeking
    // never changes the folder.
    if (sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // If this fails, for instance because the table does not exist yet, the statement stays
        // null. Bind and step then only return an error, finalize does nothing, and the result
        // remains 0.
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1;", -1, &statement,
                           nullptr);
        // SQLITE_STATIC means SQLite makes no copy of the key, so it has to stay valid until the
        // statement is finalized.
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // The close comes after finalize, because SQLite will not close a connection with an open
    // statement. It also runs after a failed open, which can still leave a handle to release.
    sqlite3_close(db);
    return value;
}

void expectRefusedAsInUse(const Finished& second, const fs::path& dir) {
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "") << "nothing ran, nothing was stored";
    const auto errors = linesOf(second.err);
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_EQ(errors.size(), 1u) << second.err;
    EXPECT_EQ(errors[0],
              "lexifuse: Lexifuse is already running with the data folder " + dir.string());
}

TEST_F(ProcessTest, ASecondCopyOnAFolderInUseExits1AndLeavesTheStoreAlone) {
    preload(dataDir(), gameWithAPairAroundCell12());
    {
        // The test process holds the lock itself in place of a first copy; the inner scope ends
        // before the last run so that the folder is free again.
        const engine::DataFolderLock held = engine::DataFolderLock::take(dataDir());
        ASSERT_EQ(held.state(), engine::DataFolderLock::State::Held);
        // Taken after locking, so that the lock file is in both snapshots and is not seen as a
        // change.
        const auto before = folderContents(dataDir());
        expectRefusedAsInUse(runScript("frames 5\ntap-cell 12\nframes 30\n", dataDir()), dataDir());
        EXPECT_EQ(folderContents(dataDir()), before);
    }
    EXPECT_EQ(runScript("frames 1\n", dataDir()).status, 0) << "free again once released";
}

// A lock file that cannot be locked (a symlink, live or dangling, a folder, a FIFO) is refused
// like a folder in use: without the lock a second copy could play the same store.
TEST_F(ProcessTest, ALockFileThatCannotBeLockedIsRefusedLikeOneInUse) {
    const fs::path lock = dataDir() / engine::DataFolderLock::kFileName;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a live symlink", [&] { fs::create_symlink(dataDir() / "settings.db", lock); }},
        {"a dangling symlink", [&] { fs::create_symlink(dataDir() / "nowhere", lock); }},
        {"a folder", [&] { fs::create_directory(lock); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
    };
    // The store has to be there before the first case links to it, or that symlink would dangle
    // too.
    preload(dataDir(), gameWithAPairAroundCell12());
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        // The snapshot includes the odd lock entry. For the dangling link, the later comparison
        // also shows that its target was not created.
        const auto before = folderContents(dataDir());
        const Finished run = runScript("frames 5\ntap-cell 12\nframes 30\n", dataDir());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        const auto errors = linesOf(run.err);
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_TRUE(
            errors[0].starts_with("lexifuse: cannot lock the data folder " + dataDir().string()))
            << errors[0];
        EXPECT_EQ(folderContents(dataDir()), before) << "nothing touched";
        // Frees the name for the next case. For a symlink this removes the link and leaves its
        // target, the store, in place.
        fs::remove(lock);
    }
}

TEST_F(ProcessTest, TheFirstCopyPlaysOnWhileASecondIsRefused) {
    preload(dataDir(), gameWithAPairAroundCell12());
    // The first copy merges, then plays on until it is ended here.
    const Running first = startScript("frames 5\ntap-cell 12\nframes 2000000000\n", dataDir());
    ASSERT_TRUE(first.child->started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A stored score of 100 is the sign that the merge has been written. If it does not come
    // within 20 seconds the loop gives up and the checks on the stored values fail.
    while (peekStored(dataDir(), "score") != 100 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    expectRefusedAsInUse(runScript("frames 5\ntap-cell 12\nframes 30\n", dataDir()), dataDir());
    // A wait of zero seconds only asks whether the child has ended.
    EXPECT_FALSE(first.child->waitFor(std::chrono::seconds(0))) << "the first copy still plays";
    // SIGKILL cannot be caught, so whatever is read back below was stored during play and not on
    // the way out.
    first.child->signal(SIGKILL);
    first.child->waitFor(std::chrono::seconds(10));
    EXPECT_EQ(readFile(first.errFile), "");
    const Values stored = storedValues(dataDir());
    EXPECT_EQ(stored.at("score"), 100) << "the first copy's merge is kept, and only once";
    EXPECT_EQ(stored.at("12"), 2);
}

TEST_F(ProcessTest, AGameInAReadOnlyFolderIsShownAndPlayedWithoutBeingKept) {
    // Root writes into read-only folders: the run then drops to an ordinary user.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        const auto setpriv = support::findProgram("setpriv");
        if (!setpriv) GTEST_SKIP() << "running as root without setpriv";
        asUser = {setpriv->string(), "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    preload(dataDir(), gameWithAPairAroundCell12());
    // The run may be another user's, who must be able to pass through the parent folder to reach
    // this one.
    fs::permissions(dataDir().parent_path(), fs::perms(0755));
    // Reading and entering stay allowed, but no file can be created in the folder.
    fs::permissions(dataDir(), fs::perms(0555));
    const auto before = folderContents(dataDir());

    // For root the command starts with setpriv and its options, followed by the game and its
    // arguments; otherwise the game comes first. Either way the first item is the program to run
    // and the rest are its arguments.
    std::vector<std::string> command = asUser;
    command.push_back(LEXIFUSE_BINARY);
    const std::vector<std::string> game =
        scriptArguments("frames 5\ntap-cell 12\nframes 30\ndump Board/Cell12\n", dataDir());
    command.insert(command.end(), game.begin(), game.end());
    const Finished finished =
        runWrapped(command.front(), std::vector<std::string>(command.begin() + 1, command.end()));

    EXPECT_EQ(finished.status, 0);
    const auto errors = linesOf(finished.err);
    ASSERT_EQ(errors.size(), 1u) << finished.err;
    EXPECT_NE(errors[0].find("will not be kept"), std::string::npos) << errors[0];
    EXPECT_TRUE(hasLine(finished.out, "store score 100")) << "the saved pair merged";
    EXPECT_TRUE(hasLine(finished.out, "element Board/Cell12/LetterB shown at 0 100"))
        << finished.out;
    EXPECT_EQ(folderContents(dataDir()), before);
    // Write access comes back only after the comparison above, so the store is opened normally for
    // the last check.
    fs::permissions(dataDir(), fs::perms(0755));
    EXPECT_EQ(storedValues(dataDir()), gameWithAPairAroundCell12()) << "kept for the next start";
}

// A value out of range is repaired from what can be trusted, with one error line (with or
// without --trace) and the store as it was kept aside.
TEST_F(ProcessTest, ARepairedValueKeepsTheStoreAsideAndTheGamePlays) {
    struct Case {
        const char* key;
        std::int32_t value;
        const char* mentioned;
    };
    for (const Case& c :
         {Case{"teached", 2, "teached was 2"}, Case{"NumNext1", 9, "NumNext1 was 9"},
          Case{"score", -4, "score was -4"}}) {
        // The error line must appear whether or not tracing is on, so each bad value is run both
        // ways.
        for (const bool traced : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (traced ? " traced" : ""));
            // The key and the trace mode form the folder name, which gives the six runs a fresh
            // store each.
            const fs::path dir = dataDir(std::string(c.key) + (traced ? "traced" : ""));
            Values saved = gameWithAPairAroundCell12();
            saved[c.key] = c.value;
            preload(dir, saved);
            const std::string before = readFile(dir / "settings.db");
            std::vector<std::string> arguments =
                scriptArguments("frames 5\ntap-cell 12\nframes 30\n", dir);
            if (!traced) std::erase(arguments, std::string("--trace"));
            const Finished finished = run(arguments);
            EXPECT_EQ(finished.status, 0);
            const auto errors = linesOf(finished.err);
            ASSERT_EQ(errors.size(), 1u) << finished.err;
            EXPECT_NE(errors[0].find(c.mentioned), std::string::npos) << errors[0];
            // The name ends in kNow and not in the real time, so the test can predict it.
            const fs::path kept = dir / ("settings.db.damaged-" + std::string(kNow));
            EXPECT_NE(errors[0].find(kept.string()), std::string::npos) << errors[0];
            // The copy must hold the bad value as well, not the repaired one.
            EXPECT_EQ(engine::SettingsDatabase::readOnly(kept), saved) << "kept as it was";
            EXPECT_NE(readFile(dir / "settings.db"), before);
            const Values stored = storedValues(dir);
            EXPECT_EQ(stored.at("teached"), 1);
            EXPECT_EQ(stored.at("12"), 2) << "the saved pair merged: the game was played";
            // From a score of -4, a merge worth 100 would give 96 if the value were used as it
            // stood; reset to 0, it gives 100.
            EXPECT_EQ(stored.at("score"), 100) << "a negative score starts again from 0";
        }
    }
}

}  // namespace
