#include "engine/store/settings_store.h"

#include <optional>
#include <system_error>
#include <vector>

#include "engine/store/damaged_file.h"
#include "engine/store/settings_database.h"

namespace engine {

namespace fs = std::filesystem;

struct SettingsStore::Database {
    std::unique_ptr<SettingsDatabase> sql;
    fs::path file;
    bool commitFailing = false;  // the last commit failed; its error line is already logged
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
    store->db_ = std::make_unique<Database>(Database{std::move(opened.database), file, false});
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
    if (pending_.empty()) return false;
    if (!db_) {
        pending_.clear();
        return false;
    }
    std::vector<SettingsDatabase::Entry> entries;
    entries.reserve(pending_.size());
    for (const std::string& key : pending_)
        entries.emplace_back(key, values_.at(key));

    if (auto error = db_->sql->write(entries)) {
        // Keep everything pending so the next commit stores it; say so once, not every frame.
        if (!db_->commitFailing && log_ != nullptr) {
            log_->error("cannot save settings to " + db_->file.string() + ": " + *error +
                        "; keeping the changes and retrying");
        }
        db_->commitFailing = true;
        return false;
    }
    if (db_->commitFailing && log_ != nullptr) {
        log_->info("settings saved to " + db_->file.string() + " again");
    }
    db_->commitFailing = false;
    pending_.clear();
    return true;
}

void SettingsStore::reportRepaired(std::string_view what) {
    const std::string repaired = "stored values out of range (" + std::string(what) + ")";
    std::string line = repaired + " were repaired";
    if (db_) {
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
