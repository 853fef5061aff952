// The desktop's store: SettingsStore on an SQLite file in the data folder (settings.db), with
// the checks and fallbacks that settings_store.h describes.
#include <cstdio>
#include <optional>
#include <system_error>

#include "engine/store/damaged_file.h"
#include "engine/store/settings_database.h"
#include "engine/store/settings_store.h"
#include "engine/store/store_lines.h"
#include "engine/store/store_medium.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string cannotWrite(const fs::path& dir, std::string_view reason) {
    return cannotWriteLine("data directory " + dir.string(), reason);
}

// The database file behind the store. A write that failed drops its connection (leaving the
// -wal as it is); the next write opens a fresh one.
class FileMedium : public StoreMedium {
public:
    FileMedium(std::unique_ptr<SettingsDatabase> sql, fs::path file)
        : sql_(std::move(sql)), file_(std::move(file)) {}

    std::optional<std::string> write(const std::vector<Entry>& entries) override {
        return sql_->write(entries);
    }

    void dropAfterFailure() override {
        if (sql_) sql_->keepJournalOnClose();
        sql_.reset();
    }

    // A fresh connection starts clean, but the file may have lost what the old one wrote.
    Restart restart() override {
        if (sql_) return {};
        SettingsDatabase::OpenResult reopened = SettingsDatabase::open(file_);
        if (!reopened.database) return {.error = reopened.reason};
        sql_ = std::move(reopened.database);
        return {.rewriteAll = true, .error = std::nullopt};
    }

    std::string keepRepairedCopy(std::string_view repaired, std::int64_t nowEpochSeconds) override {
        const fs::path kept = freeDamagedName(file_, nowEpochSeconds);
        if (auto error = sql_->copyTo(kept)) {
            return "settings database " + file_.string() + " holds " + std::string(repaired) +
                   "; they were repaired, but no copy could be kept (" + *error + ")";
        }
        return "settings database " + file_.string() + " held " + std::string(repaired) +
               "; kept it as " + kept.string() + " and repaired them";
    }

    std::string savedAgainLine() const override {
        return "settings saved to " + file_.string() + " again";
    }

private:
    std::unique_ptr<SettingsDatabase> sql_;  // null after a failure, until it is reopened
    fs::path file_;
};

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

std::unique_ptr<SettingsStore> SettingsStore::openDirectory(const fs::path& dir, Log& log,
                                                            std::int64_t nowEpochSeconds) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->log_ = &log;
    store->nowEpochSeconds_ = nowEpochSeconds;
    store->where_ = "data directory " + dir.string();
    store->keptIn_ = dir.string();
    // Every return below but the last is a store that cannot write.
    store->notKeptAtStart_ = true;
    if (dir.empty()) {
        log.error("no data directory is known (HOME is not set)" + std::string(kNotKeptEnding));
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
            log.error(damaged + " and cannot be moved aside (" + moved.error + ")" +
                      std::string(kNotKeptEnding));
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
    store->keepOn(std::make_unique<FileMedium>(std::move(opened.database), file));
    return store;
}

}  // namespace engine
