#include "engine/store/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/store/damaged_file.h"
#include "engine/store/settings_database.h"

namespace engine {

namespace fs = std::filesystem;

struct SettingsStore::Database {
    std::unique_ptr<SettingsDatabase> sql;  // null after a failure, until it is reopened
    fs::path file;
    bool commitFailing = false;  // the last commit failed
    int failures = 0;            // failed commits in a row, for the pause before the next try
    double nextTry = 0;          // when the next commit may try again (the retry clock)
};

namespace {

constexpr const char* kNotKept = "; this game will not be kept";

// Creates the folder when missing; returns why it cannot hold the store, if it cannot.
std::optional<std::string> prepareDirectory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return error.message();
    if (!fs::is_directory(dir, error)) return "not a directory";
    return std::nullopt;
}

// Why `name` is there but not a regular file (a FIFO, a socket, a device, a folder, a
// symlink); empty when it is one or absent. Such a thing is never opened, not even to read its
// first bytes (a FIFO would hold the start-up for ever): it is kept aside.
std::string notRegularFile(const fs::path& name) {
    {
        std::error_code error;
        const fs::file_type type = fs::symlink_status(name, error).type();
        if (type == fs::file_type::not_found || type == fs::file_type::regular) return {};
        const char* what = type == fs::file_type::directory ? "a folder"
                           : type == fs::file_type::symlink ? "a symbolic link"
                           : type == fs::file_type::fifo    ? "a FIFO"
                           : type == fs::file_type::socket  ? "a socket"
                                                            : "not a regular file";
        return name.filename().string() + " is " + what;
    }
}

// A -wal file whose header SQLite cannot read is dropped by SQLite without a word, and with it
// the steps it held: why, when it is so; empty otherwise.
std::string damagedJournal(const fs::path& file) {
    constexpr std::size_t kHeader = 32;
    const fs::path wal(file.native() + "-wal");
    std::error_code error;
    const std::uintmax_t length = fs::file_size(wal, error);
    if (error || length == 0) return {};
    std::string header(kHeader, '\0');
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(wal.c_str(), "rb"),
                                                           std::fclose);
        header.resize(in ? std::fread(header.data(), 1, kHeader, in.get()) : 0);
    }
    if (header.size() < kHeader) return "its header is cut short";
    return SettingsDatabase::walHeaderIsValid(header) ? std::string() : "its header is damaged";
}

std::string cannotWrite(const fs::path& dir, std::string_view reason) {
    return "cannot write data directory " + dir.string() + ": " + std::string(reason) + kNotKept;
}

double steadySeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// The pause after `failures` failed commits in a row: 50 ms, doubling up to 2 s. A store that
// cannot write then costs a try or two a second, not a try every frame.
double retryPause(int failures) {
    constexpr double kFirst = 0.05;
    constexpr double kLongest = 2.0;
    return std::min(kLongest, kFirst * std::pow(2.0, std::min(failures - 1, 10)));
}

// A -wal or -shm that is not a regular file holds no step SQLite could read: it alone is kept
// aside (settings.db-wal.damaged-<seconds>), with one line, and the store opens as it is.
void keepOddCompanionsAside(const fs::path& file, Log& log, std::int64_t nowEpochSeconds) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion(file.native() + suffix);
        const std::string odd = notRegularFile(companion);
        if (odd.empty()) continue;
        const fs::path kept = freeDamagedName(companion, nowEpochSeconds);
        std::error_code error;
        fs::rename(companion, kept, error);
        log.error("settings journal " + companion.string() + " was damaged (" + odd +
                  (error ? "); it cannot be moved aside: " + error.message()
                         : "); kept it as " + kept.string()));
    }
}

// Opens `file` when the store's names hold regular files; a settings.db that is anything else
// is reported damaged without being opened.
SettingsDatabase::OpenResult openRegularFile(const fs::path& file, Log& log,
                                             std::int64_t nowEpochSeconds) {
    SettingsDatabase::OpenResult opened;
    if (std::string odd = notRegularFile(file); !odd.empty()) {
        opened.problem = SettingsDatabase::Problem::Damaged;
        opened.reason = std::move(odd);
        return opened;
    }
    keepOddCompanionsAside(file, log, nowEpochSeconds);
    const std::string journal = damagedJournal(file);
    opened = SettingsDatabase::open(file);
    // A damaged settings.db is kept aside with its journal: that line says it all.
    if (!journal.empty() && opened.problem != SettingsDatabase::Problem::Damaged) {
        log.error("settings journal " + file.string() + "-wal is damaged (" + journal +
                  ") and was dropped; the last steps may be lost");
    }
    return opened;
}

}  // namespace

SettingsStore::SettingsStore() : retryClock_(steadySeconds) {
    pending_.reserve(64);
}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Log* log) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->log_ = log;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openDirectory(const fs::path& dir, Log& log,
                                                            std::int64_t nowEpochSeconds) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->log_ = &log;
    store->nowEpochSeconds_ = nowEpochSeconds;
    store->dir_ = dir;
    // Every return below but the last is a store that cannot write.
    store->notKeptAtStart_ = true;
    if (dir.empty()) {
        log.error(std::string("no data directory is known (HOME is not set)") + kNotKept);
        return store;
    }
    if (auto problem = prepareDirectory(dir)) {
        log.error(cannotWrite(dir, *problem));
        return store;
    }

    const fs::path file = dir / "settings.db";
    SettingsDatabase::OpenResult opened = openRegularFile(file, log, nowEpochSeconds);
    std::string damageNote;
    if (opened.problem == SettingsDatabase::Problem::Damaged) {
        const std::string damaged =
            "settings database " + file.string() + " is damaged (" + opened.reason + ")";
        const MovedAside moved = moveDamagedAside(file, nowEpochSeconds);
        if (moved.kept.empty()) {
            log.error(damaged + " and cannot be moved aside (" + moved.error + ")" + kNotKept);
            return store;
        }
        damageNote = damaged + "; kept it as " + moved.kept.string();
        opened = SettingsDatabase::open(file);
    }
    if (opened.problem != SettingsDatabase::Problem::None) {
        const std::string failure = cannotWrite(dir, opened.reason);
        log.error(damageNote.empty() ? failure : damageNote + ", but " + failure);
        // What can still be read is played, in memory; the file is left as it is, so the next
        // start picks it up once it can be written again.
        if (auto values = SettingsDatabase::readOnly(file)) store->values_ = std::move(*values);
        return store;
    }
    if (!damageNote.empty()) log.error(damageNote + " and started a fresh one");

    store->values_ = std::move(opened.values);
    store->db_ = std::make_unique<Database>(Database{std::move(opened.database), file});
    store->notKeptAtStart_ = false;
    return store;
}

std::int32_t SettingsStore::getInt(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void SettingsStore::markPending(const std::string& key) {
    if (std::find(pending_.begin(), pending_.end(), &key) == pending_.end()) {
        pending_.push_back(&key);
    }
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
    } else {
        found->second = value;
    }
    markPending(found->first);
    if (writeListener_) writeListener_(key, value);
}

bool SettingsStore::commit() {
    if (pending_.empty()) return false;
    if (!db_) {
        pending_.clear();
        return false;
    }
    if (db_->commitFailing) {
        // A wait longer than the longest pause means that the clock went back: try now.
        const double wait = db_->nextTry - retryClock_();
        if (wait > 0 && wait <= retryPause(db_->failures)) return false;
    }
    return writePending();
}

bool SettingsStore::flush() {
    if (pending_.empty()) return true;
    if (!db_) {
        pending_.clear();
        return true;
    }
    return writePending();
}

// True when the pending keys were written; otherwise they stay pending.
bool SettingsStore::writePending() {
    std::optional<std::string> error;
    if (!db_->sql) {
        // A failed commit can leave the connection's locks in a state no later commit gets
        // past: a fresh connection starts clean. The file may have lost what the old one
        // wrote, so everything is written again.
        SettingsDatabase::OpenResult reopened = SettingsDatabase::open(db_->file);
        if (reopened.database) {
            db_->sql = std::move(reopened.database);
            for (const auto& [key, value] : values_)
                markPending(key);
        } else {
            error = reopened.reason;
        }
    }
    std::vector<SettingsDatabase::Entry> entries;
    if (!error) {
        // Written in key order, as they always were.
        std::sort(pending_.begin(), pending_.end(),
                  [](const std::string* a, const std::string* b) { return *a < *b; });
        entries.reserve(pending_.size());
        for (const std::string* key : pending_)
            entries.emplace_back(*key, values_.at(*key));
        error = db_->sql->write(entries);
    }
    if (error) {
        noteCommitFailed(*error);
        return false;
    }
    pending_.clear();
    noteCommitHealed();
    return true;
}

// Everything stays pending for the next try, after a pause; the player is told once.
void SettingsStore::noteCommitFailed(const std::string& error) {
    if (db_->sql) db_->sql->keepJournalOnClose();
    db_->sql.reset();
    db_->commitFailing = true;
    ++db_->failures;
    db_->nextTry = retryClock_() + retryPause(db_->failures);
    sayNotKept(error);
}

void SettingsStore::noteCommitHealed() {
    const bool wasFailing = db_->commitFailing;
    db_->commitFailing = false;
    db_->failures = 0;
    if (wasFailing && health() == StoreHealth::Kept) {
        notKeptSaid_ = false;
        if (log_ != nullptr) log_->info("settings saved to " + db_->file.string() + " again");
    }
}

void SettingsStore::sayNotKept(const std::string& reason) {
    if (notKeptSaid_ || log_ == nullptr) return;
    notKeptSaid_ = true;
    log_->error(cannotWrite(dir_, reason));
}

std::size_t SettingsStore::unsavedCount() const {
    return db_ ? pending_.size() : 0;
}

StoreHealth SettingsStore::health() const {
    const bool failing = notKeptAtStart_ || backendNotKept_ || (db_ && db_->commitFailing);
    return failing ? StoreHealth::NotKept : StoreHealth::Kept;
}

void SettingsStore::reportNotKept(std::string_view reason) {
    backendNotKept_ = true;
    sayNotKept(std::string(reason));
}

void SettingsStore::reportKeptAgain() {
    if (!backendNotKept_) return;
    backendNotKept_ = false;
    if (health() != StoreHealth::Kept) return;
    notKeptSaid_ = false;
    if (log_ != nullptr) log_->info("settings kept in " + dir_.string() + " again");
}

double SettingsStore::secondsUntilRetry() const {
    if (!db_ || !db_->commitFailing || pending_.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, db_->nextTry - retryClock_());
}

void SettingsStore::reportRepaired(std::string_view what) {
    const std::string repaired = "stored values out of range (" + std::string(what) + ")";
    std::string line = repaired + " were repaired";
    if (db_ && db_->sql) {
        const fs::path kept = freeDamagedName(db_->file, nowEpochSeconds_);
        if (auto error = db_->sql->copyTo(kept)) {
            line = "settings database " + db_->file.string() + " holds " + repaired +
                   "; they were repaired, but no copy could be kept (" + *error + ")";
        } else {
            line = "settings database " + db_->file.string() + " held " + repaired +
                   "; kept it as " + kept.string() + " and repaired them";
        }
    }
    if (log_ != nullptr) log_->error(line);
}

bool SettingsStore::isPersistent() const {
    return db_ != nullptr;
}

}  // namespace engine
