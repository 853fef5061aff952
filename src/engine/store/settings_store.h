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
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

class SettingsStore {
public:
    // Called on every write, committed or not (the trace's "store KEY VALUE" lines).
    using WriteListener = std::function<void(std::string_view key, std::int32_t value)>;

    // A store that keeps nothing between runs; its error lines go to `log` when given.
    static std::unique_ptr<SettingsStore> inMemory(Log* log = nullptr);
    // Opens (or creates) DIR/settings.db, creating DIR when missing. Never throws for bad
    // files or unwritable folders: it falls back as described above and logs one error line.
    // `nowEpochSeconds` names a damaged file that is moved aside.
    static std::unique_ptr<SettingsStore> openDirectory(const std::filesystem::path& dir, Log& log,
                                                        std::int64_t nowEpochSeconds);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::int32_t getInt(std::string_view key) const;  // 0 when absent
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t value);
    // Writes every key set since the last commit in one transaction. Nothing to do: no I/O.
    // True when it wrote to the file (false for nothing to write, an in-memory store or a
    // failed write, whose keys stay pending for the next commit).
    bool commit();
    bool isPersistent() const;
    // The game found stored values out of range and repaired them (`what` names them). A store on
    // disk first keeps a copy of itself as it was, settings.db.damaged-<epoch seconds>, beside
    // it; either way one error line says so. Call it before the repairs are committed.
    void reportRepaired(
        std::string_view what);  // false for in-memory stores and the unwritable-folder fallback
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

private:
    struct Database;  // the SQLite connection, absent for in-memory stores
    SettingsStore();

    std::map<std::string, std::int32_t, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;
    std::unique_ptr<Database> db_;
    WriteListener writeListener_;
    Log* log_ = nullptr;
    std::int64_t nowEpochSeconds_ = 0;  // names the copy that reportRepaired() keeps
};

}  // namespace engine
