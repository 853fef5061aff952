#include "engine/store/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/store/store_lines.h"
#include "engine/store/store_medium.h"

namespace engine {

struct SettingsStore::Database {
    std::unique_ptr<StoreMedium> medium;
    bool commitFailing = false;  // the last commit failed
    int failures = 0;            // failed commits in a row, for the pause before the next try
    double nextTry = 0;          // when the next commit may try again (the retry clock)
};

namespace {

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

SettingsStore::SettingsStore() : retryClock_(steadySeconds) {
    pending_.reserve(64);
}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Log* log) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->log_ = log;
    return store;
}

void SettingsStore::keepOn(std::unique_ptr<StoreMedium> medium) {
    db_ = std::make_unique<Database>();
    db_->medium = std::move(medium);
    notKeptAtStart_ = false;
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
    if (db_->commitFailing) {
        // A medium that starts afresh after a failure may have lost what it stored before, so
        // everything is written again.
        const StoreMedium::Restart restarted = db_->medium->restart();
        error = restarted.error;
        if (!error && restarted.rewriteAll) {
            for (const auto& [key, value] : values_)
                markPending(key);
        }
    }
    if (!error) {
        // Written in key order, as they always were.
        std::sort(pending_.begin(), pending_.end(),
                  [](const std::string* a, const std::string* b) { return *a < *b; });
        std::vector<StoreMedium::Entry> entries;
        entries.reserve(pending_.size());
        for (const std::string* key : pending_)
            entries.emplace_back(*key, values_.at(*key));
        error = db_->medium->write(entries);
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
    db_->medium->dropAfterFailure();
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
        if (log_ != nullptr) log_->info(db_->medium->savedAgainLine());
    }
}

void SettingsStore::sayNotKept(const std::string& reason) {
    if (notKeptSaid_ || log_ == nullptr) return;
    notKeptSaid_ = true;
    log_->error(cannotWriteLine(where_, reason));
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
    if (log_ != nullptr) log_->info("settings kept in " + keptIn_ + " again");
}

double SettingsStore::secondsUntilRetry() const {
    if (!db_ || !db_->commitFailing || pending_.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, db_->nextTry - retryClock_());
}

void SettingsStore::reportRepaired(std::string_view what) {
    const std::string repaired = "stored values out of range (" + std::string(what) + ")";
    // A medium that failed keeps no copy now: its file may not even open.
    const std::string line = db_ && !db_->commitFailing
                                 ? db_->medium->keepRepairedCopy(repaired, nowEpochSeconds_)
                                 : repaired + " were repaired";
    if (log_ != nullptr) log_->error(line);
}

bool SettingsStore::isPersistent() const {
    return db_ != nullptr;
}

}  // namespace engine
