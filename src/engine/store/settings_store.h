// SettingsStore: the game's persistent store of signed 32-bit integers by string key.
//
// Reads come from memory; writes are kept in memory at once and made durable by commit(),
// which the frame loop calls once at the end of every frame, so that the writes of one frame
// are stored together or not at all. An absent key reads 0.
//
// On disk it is an SQLite database `settings.db` (WAL journal, synchronous=FULL) with the table
//   settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID.
// A file that is not a readable settings database is moved aside with its -wal and -shm files
// as settings.db.damaged-<epoch seconds> and a fresh store is started; a data directory that
// cannot be written gives an in-memory store. Each case writes one error line to the log.
// In the browser it is the page's storage instead (page_store.h): the same rules, another
// medium (store_medium.h).
//
// A commit that fails keeps its writes pending and says once that the game is not being kept;
// later commits retry after a growing pause (never every frame), reopening the connection
// after a lock or I/O error, and the first that succeeds writes everything still pending.
// health() tells whether what the player does is being kept, for a note on the canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// Whether what the player does reaches lasting storage.
enum class StoreHealth {
    Kept,     // every commit is stored (or the store keeps nothing by design: a test's)
    NotKept,  // the store cannot write, or the backend cannot keep what it wrote
};

class PageStorage;
class StoreMedium;

class SettingsStore {
public:
    // Seconds on a steady clock, for the pauses between retries of a failing commit.
    using RetryClock = std::function<double()>;

    // Called on every write, committed or not (the trace's "store KEY VALUE" lines).
    using WriteListener = std::function<void(std::string_view key, std::int32_t value)>;

    // A store that keeps nothing between runs; its error lines go to `log` when given.
    static std::unique_ptr<SettingsStore> inMemory(Log* log = nullptr);
    // Opens (or creates) DIR/settings.db, creating DIR when missing. Never throws for bad
    // files or unwritable folders: it falls back as described above and logs one error line.
    // `nowEpochSeconds` names a damaged file that is moved aside.
    static std::unique_ptr<SettingsStore> openDirectory(const std::filesystem::path& dir, Log& log,
                                                        std::int64_t nowEpochSeconds);
    // Opens the store on the browser page's storage (page_store.h): what it read at start, a
    // store an older page kept moved in once, unreadable records kept aside with one line.
    static std::unique_ptr<SettingsStore> openPage(std::unique_ptr<PageStorage> storage, Log& log,
                                                   std::int64_t nowEpochSeconds);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::int32_t getInt(std::string_view key) const;  // 0 when absent
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t value);
    // Writes every key set since the last commit in one transaction. Nothing to do: no I/O.
    // True when it wrote to the file (false for nothing to write, an in-memory store, a failed
    // write, whose keys stay pending, or a commit inside the growing pause after a failure).
    bool commit();
    // Commits at once, whatever the pause; for the end of a run. True when nothing is left.
    bool flush();
    // Writes set but not stored on disk (a store on disk whose commits fail); 0 otherwise.
    std::size_t unsavedCount() const;
    bool isPersistent() const;

    // Store health, for every backend: NotKept while a store on disk cannot be written (from
    // the start or since a commit failed) or while the backend reported that it cannot keep
    // what was written.
    StoreHealth health() const;
    // A backend's own persistence layer (the browser's copy of the file to lasting storage)
    // reports that it cannot keep what the store wrote (`reason` for the log, said once per
    // episode, in the same line as a store that cannot write), or that it keeps it again.
    void reportNotKept(std::string_view reason);
    void reportKeptAgain();
    // The clock of the retry pauses: a steady clock unless the owner sets one (a session sets
    // its frame time, so that a headless run retries after the same frames every time).
    void setRetryClock(RetryClock clock) { retryClock_ = std::move(clock); }
    // Seconds until a failing commit may try again (0: now); infinity while nothing waits.
    double secondsUntilRetry() const;
    // The game found stored values out of range and repaired them (`what` names them). A store on
    // disk first keeps a copy of itself as it was, settings.db.damaged-<epoch seconds>, beside
    // it; either way one error line says so. Call it before the repairs are committed.
    void reportRepaired(
        std::string_view what);  // false for in-memory stores and the unwritable-folder fallback
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

private:
    struct Database;  // the medium and its failures, absent for in-memory stores
    SettingsStore();
    void keepOn(std::unique_ptr<StoreMedium> medium);
    bool writePending();
    void noteCommitFailed(const std::string& error);
    void noteCommitHealed();
    void sayNotKept(const std::string& reason);

    std::map<std::string, std::int32_t, std::less<>> values_;
    // The keys (in values_, whose nodes stay put) written since the last commit, each once; a
    // vector so that a write allocates nothing once it has grown.
    std::vector<const std::string*> pending_;
    void markPending(const std::string& key);
    std::unique_ptr<Database> db_;
    WriteListener writeListener_;
    Log* log_ = nullptr;
    std::int64_t nowEpochSeconds_ = 0;  // names the copy that reportRepaired() keeps
    std::string where_;                 // "data directory DIR", for the log lines
    std::string keptIn_;                // "DIR", for the line that says it is kept again
    bool notKeptAtStart_ = false;       // a store on disk fell back to memory
    bool backendNotKept_ = false;       // the backend reported that it cannot keep the file
    bool notKeptSaid_ = false;          // the "not kept" line of this episode is in the log
    RetryClock retryClock_;             // set in the constructor
};

}  // namespace engine
