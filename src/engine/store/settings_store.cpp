#include "engine/store/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

}  // namespace

SettingsStore::SettingsStore() = default;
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
    SettingsDatabase::OpenResult opened = SettingsDatabase::open(file);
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

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
    } else {
        found->second = value;
    }
    pending_.insert(found->first);
    if (writeListener_) writeListener_(key, value);
}

bool SettingsStore::commit() {
    if (db_ && db_->commitFailing && retryClock()() < db_->nextTry) return false;
    return flush();
}

bool SettingsStore::flush() {
    if (pending_.empty()) return true;
    if (!db_) {
        pending_.clear();
        return true;
    }
    return writePending();
}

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
                pending_.insert(key);
        } else {
            error = reopened.reason;
        }
    }
    std::vector<SettingsDatabase::Entry> entries;
    if (!error) {
        entries.reserve(pending_.size());
        for (const std::string& key : pending_)
            entries.emplace_back(key, values_.at(key));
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
    db_->nextTry = retryClock()() + retryPause(db_->failures);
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

const SettingsStore::RetryClock& SettingsStore::retryClock() {
    if (!retryClock_) retryClock_ = steadySeconds;
    return retryClock_;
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
