#include "engine/store/settings_database.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/store/store_vfs.h"

namespace engine {

namespace {

using Problem = SettingsDatabase::Problem;

struct Failure {
    Problem problem;
    std::string reason;
};
using Check = std::optional<Failure>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID;";

// SQLite opens a file of random bytes without complaint and reports it only at the first
// statement; these two codes mean the file itself cannot be trusted.
bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Failure sqliteFailure(sqlite3* db, int code) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {isDamageCode(code) ? Problem::Damaged : Problem::Unusable, message};
}

Failure damaged(std::string reason) {
    return {Problem::Damaged, std::move(reason)};
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), int(a.size())) == 0;
}

// Runs `sql` and hands every result row to `onRow`, which may stop the walk with a failure.
template <typename OnRow>
Check forEachRow(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK) return sqliteFailure(db, prepared);
    for (;;) {
        const int stepped = sqlite3_step(statement.get());
        if (stepped == SQLITE_DONE) return std::nullopt;
        if (stepped != SQLITE_ROW) return sqliteFailure(db, stepped);
        if (Check failure = onRow(statement.get())) return failure;
    }
}

Check execute(sqlite3* db, const char* sql) {
    return forEachRow(db, sql, [](sqlite3_stmt*) { return Check{}; });
}

Check quickCheck(sqlite3* db) {
    std::vector<std::string> lines;
    if (Check failure = forEachRow(db, "PRAGMA quick_check;", [&](sqlite3_stmt* row) {
            lines.push_back(columnText(row, 0));
            return Check{};
        })) {
        // The first statement reads the schema: a plain error here ("unsupported file format",
        // a schema that does not parse) or running out of memory (a damaged schema or page asks
        // for absurd sizes; a store of a few hundred bytes needs none) comes from the file, not
        // from the folder or the disk; so does any failure after the check reported a problem.
        const bool reported = !lines.empty() && lines.front() != "ok";
        const int code = sqlite3_extended_errcode(db) & 0xff;
        if (reported || code == SQLITE_ERROR || code == SQLITE_NOMEM) {
            failure->problem = Problem::Damaged;
            if (reported) failure->reason = "quick_check reports " + lines.front();
        }
        return failure;
    }
    if (lines.size() == 1 && lines.front() == "ok") return std::nullopt;
    return damaged("quick_check reports " + (lines.empty() ? std::string("nothing") : lines[0]));
}

// Nothing but the table itself may carry the name or hang on it: an index, trigger or view could
// make the game's writes fail or change what they do.
Check checkSchemaObjects(sqlite3* db, bool& tableExists) {
    tableExists = false;
    return forEachRow(db,
                      "SELECT type, name FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE "
                      "OR tbl_name = 'settings' COLLATE NOCASE;",
                      [&](sqlite3_stmt* row) -> Check {
                          const std::string type = columnText(row, 0);
                          const std::string name = columnText(row, 1);
                          if (type == "table" && equalsIgnoringCase(name, "settings")) {
                              tableExists = true;
                              return std::nullopt;
                          }
                          return damaged("unexpected " + type + " '" + name + "' for settings");
                      });
}

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    bool primaryKey;
};
constexpr ColumnShape kColumns[] = {{"key", "TEXT", true}, {"value", "INTEGER", false}};

Check checkColumns(sqlite3* db) {
    std::size_t index = 0;
    const Failure wrongShape = damaged("the settings table has the wrong columns");
    if (Check failure = forEachRow(
            db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings');",
            [&](sqlite3_stmt* row) -> Check {
                if (index >= std::size(kColumns)) return wrongShape;
                const ColumnShape& expected = kColumns[index++];
                const bool matches = equalsIgnoringCase(columnText(row, 0), expected.name) &&
                                     equalsIgnoringCase(columnText(row, 1), expected.type) &&
                                     sqlite3_column_int(row, 2) == 1 &&
                                     (sqlite3_column_int(row, 3) != 0) == expected.primaryKey;
                return matches ? Check{} : wrongShape;
            })) {
        return failure;
    }
    return index == std::size(kColumns) ? Check{} : wrongShape;
}

Check checkWithoutRowid(sqlite3* db) {
    bool withoutRowid = false;
    if (Check failure = forEachRow(db,
                                   "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND "
                                   "name = 'settings' COLLATE NOCASE;",
                                   [&](sqlite3_stmt* row) {
                                       withoutRowid = sqlite3_column_int(row, 0) == 1;
                                       return Check{};
                                   })) {
        return failure;
    }
    return withoutRowid ? Check{} : damaged("the settings table is not WITHOUT ROWID");
}

// Every key must be text and every value a signed 32-bit integer; the game stores nothing else,
// so anything else means the file was damaged or written by something that is not this game.
Check loadValues(sqlite3* db, SettingsDatabase::Values& values) {
    return forEachRow(db, "SELECT key, value FROM settings;", [&](sqlite3_stmt* row) -> Check {
        // Types first: reading a column as text converts it and changes its reported type.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return damaged("a key is not text");
        const bool isInteger = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        std::string key = columnText(row, 0);
        if (!isInteger) {
            return damaged("the value of '" + key + "' is not an integer");
        }
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return damaged("the value of '" + key + "' is out of range");
        }
        values[std::move(key)] = static_cast<std::int32_t>(value);
        return std::nullopt;
    });
}

Check checkTrustworthy(sqlite3* db, SettingsDatabase::Values& values) {
    if (Check failure = quickCheck(db)) return failure;
    bool tableExists = false;
    if (Check failure = checkSchemaObjects(db, tableExists)) return failure;
    if (!tableExists) return std::nullopt;
    if (Check failure = checkColumns(db)) return failure;
    if (Check failure = checkWithoutRowid(db)) return failure;
    return loadValues(db, values);
}

#if defined(__EMSCRIPTEN__)
// In the browser the file lives in memory and the page copies it whole to IndexedDB after a
// frame's commit, in one IndexedDB transaction: that copy is what survives a closed tab. A
// rollback journal exists only inside a commit, so each copy holds exactly the committed
// database, while a WAL file would grow and be copied whole with every flush.
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

Check enableJournal(sqlite3* db) {
    std::string mode;
    const std::string pragma = std::string("PRAGMA journal_mode=") + kJournalMode + ";";
    if (Check failure = forEachRow(db, pragma.c_str(), [&](sqlite3_stmt* row) {
            mode = columnText(row, 0);
            return Check{};
        })) {
        return failure;
    }
    if (mode == kJournalMode) return std::nullopt;
    return Failure{Problem::Unusable, std::string("cannot use a ") + kJournalMode +
                                          " journal (journal mode is " + mode + ")"};
}

// A store of a few pages commits a page or two a frame. SQLite's own defaults checkpoint only
// after 1000 pages and never shrink the -wal, which then stays at 4 MB beside a database of
// 8 KB; checkpointing after a few pages and cutting the -wal back to its limit when it starts
// over keeps it within a few pages' worth. A checkpoint only copies committed pages into the
// database, so a process killed at any moment still finds every committed frame.
constexpr const char* kEarlyCheckpoint = "PRAGMA wal_autocheckpoint=4;";
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=32768;";  // 8 pages of 4 KB

// Journal mode, durability, the journal's size and the table; the empty write transaction at
// the end makes sure the folder and file really take writes before the store calls itself
// persistent.
Check prepareForWriting(sqlite3* db) {
    if (Check failure = enableJournal(db)) return failure;
    if (Check failure = execute(db, "PRAGMA synchronous=FULL;")) return failure;
    if (Check failure = execute(db, kEarlyCheckpoint)) return failure;
    if (Check failure = execute(db, kJournalLimit)) return failure;
    if (Check failure = execute(db, kCreateTable)) return failure;
    if (Check failure = execute(db, "BEGIN IMMEDIATE;")) return failure;
    return execute(db, "COMMIT;");
}

void setCheckpointOnClose(sqlite3* db, bool enabled) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1,
                      static_cast<int*>(nullptr));
}

// SQLite takes a file of one byte for an empty database; nothing shorter than one page of the
// smallest size (512 bytes) can hold one. An empty file is a fresh store.
Check checkLength(const std::filesystem::path& file) {
    constexpr std::uintmax_t kSmallestPage = 512;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t length = std::filesystem::file_size(file, error);
    if (error || length == 0 || length >= kSmallestPage) return std::nullopt;
    return damaged("the file is too short to be a database (" + std::to_string(length) + " bytes)");
}

// The first `count` bytes of `file`, or fewer when it is shorter. C's stdio rather than
// iostreams, which the browser build leaves out (they would add a tenth to its module).
std::string fileStart(const std::filesystem::path& file, std::size_t count) {
    struct Closer {
        void operator()(std::FILE* opened) const { std::fclose(opened); }
    };
    const std::unique_ptr<std::FILE, Closer> in(std::fopen(file.c_str(), "rb"));
    std::string start(count, '\0');
    start.resize(in ? std::fread(start.data(), 1, count, in.get()) : 0);
    return start;
}

// Bytes 18 and 19 of the header name the file format for writing and reading: 1 (rollback
// journal) or 2 (WAL). SQLite opens a file with a higher write format read-only without a word,
// and one with a higher read format not at all: neither is a store this game wrote.
Check checkFormatBytes(const std::filesystem::path& file) {
    const std::string header = fileStart(file, 20);
    if (header.size() < 20) return std::nullopt;
    if (std::string_view(header.data(), 16) != std::string_view("SQLite format 3\0", 16)) {
        return std::nullopt;  // not SQLite at all: the first statement says so
    }
    const auto known = [](char format) { return format == 1 || format == 2; };
    if (known(header[18]) && known(header[19])) return std::nullopt;
    return damaged("the file format is " + std::to_string(int{header[18]}) + "/" +
                   std::to_string(int{header[19]}) + ", not one this game writes");
}

// A file: URI for `file` with every byte outside the unreserved set percent-encoded, so that no
// character of the path can act as a URI parameter.
std::string fileUri(const std::filesystem::path& file, std::string_view parameters) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.native()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?" + std::string(parameters);
}

// Whether a journal beside `file` may hold committed writes: an immutable open would not see them.
bool hasWalContent(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path wal(file.native() + "-wal");
    return std::filesystem::is_regular_file(wal, error) &&
           std::filesystem::file_size(wal, error) > 0;
}

// Opens `target` read-only and checks and loads its values; nothing on any failure.
std::optional<SettingsDatabase::Values> loadReadOnly(const std::string& target, int flags) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) return std::nullopt;
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 100);
    SettingsDatabase::Values values;
    if (checkTrustworthy(raw, values)) return std::nullopt;
    return values;
}

}  // namespace

namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

// The header's checksum runs over its first 24 bytes as 32-bit words, in the byte order that the
// magic number's last bit names (SQLite's walChecksumBytes).
bool SettingsDatabase::walHeaderIsValid(std::string_view header) {
    constexpr std::uint32_t kMagic = 0x377f0682;
    constexpr std::uint32_t kVersion = 3007000;
    if (header.size() < 32) return false;
    const std::uint32_t magic = bigEndian32(header, 0);
    if ((magic & ~1u) != kMagic || bigEndian32(header, 4) != kVersion) return false;
    const bool bigEndianSums = (magic & 1u) != 0;
    auto word = [&](std::size_t at) {
        const std::uint32_t big = bigEndian32(header, at);
        if (bigEndianSums) return big;
        return ((big & 0xffu) << 24) | ((big & 0xff00u) << 8) | ((big >> 8) & 0xff00u) |
               (big >> 24);
    };
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (std::size_t at = 0; at < 24; at += 8) {
        s1 += word(at) + s2;
        s2 += word(at + 4) + s1;
    }
    return s1 == bigEndian32(header, 24) && s2 == bigEndian32(header, 28);
}

std::optional<SettingsDatabase::Values> SettingsDatabase::readOnly(
    const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    if (auto values = loadReadOnly(file.string(), 0)) return values;
    // A WAL database in a folder where its -shm file cannot be made (or with a -wal that is not
    // a file) opens only as immutable, which is exact as long as no journal holds writes.
    if (hasWalContent(file)) return std::nullopt;
    return loadReadOnly(fileUri(file, "immutable=1"), SQLITE_OPEN_URI);
}

SettingsDatabase::OpenResult SettingsDatabase::open(const std::filesystem::path& file) {
    OpenResult result;
    auto fail = [&](Failure failure) {
        result.problem = failure.problem;
        result.reason = std::move(failure.reason);
        result.values.clear();
        return std::move(result);
    };

    if (Check failure = checkLength(file)) return fail(std::move(*failure));
    if (Check failure = checkFormatBytes(file)) return fail(std::move(*failure));
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, storeVfsName());
    Connection connection(raw);
    if (opened != SQLITE_OK) return fail(sqliteFailure(raw, opened));
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return fail({Problem::Unusable, "file is read-only"});
    }
    sqlite3_busy_timeout(raw, 100);
    // Until the file is trusted, closing it must not checkpoint: a damaged database is moved
    // aside together with its -wal file exactly as found.
    setCheckpointOnClose(raw, false);

    if (Check failure = checkTrustworthy(raw, result.values)) return fail(std::move(*failure));
    if (Check failure = prepareForWriting(raw)) return fail(std::move(*failure));

    // The write statements are prepared by the first write: a start reads, and the empty write
    // transaction above has shown that the file takes writes.
    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(std::move(connection)));
    setCheckpointOnClose(raw, true);
    result.database = std::move(database);
    return result;
}

SettingsDatabase::~SettingsDatabase() = default;

std::optional<std::string> SettingsDatabase::prepareStatements() {
    auto prepare = [&](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v3(connection_.get(), sql, -1,
                                                SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return prepared == SQLITE_OK;
    };
    // All four or none: a failed preparation is tried again by the next write.
    if (prepare("BEGIN IMMEDIATE;", begin_) &&
        prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value;",
                upsert_) &&
        prepare("COMMIT;", commit_) && prepare("ROLLBACK;", rollback_)) {
        return std::nullopt;
    }
    std::string error = lastError();
    upsert_.reset();
    return error;
}

std::optional<std::string> SettingsDatabase::copyTo(const std::filesystem::path& target) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection copy(raw);
    if (opened != SQLITE_OK) return std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", connection_.get(), "main");
    if (backup == nullptr) return std::string(sqlite3_errmsg(raw));
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return std::string(sqlite3_errstr(stepped));
    // The copy took the WAL mode with the pages; a rollback journal keeps it one file even while
    // someone reads it.
    if (Check failure =
            forEachRow(raw, "PRAGMA journal_mode=DELETE;", [](sqlite3_stmt*) { return Check{}; })) {
        return failure->reason;
    }
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::write(const std::vector<Entry>& entries) {
    if (!upsert_) {
        if (auto error = prepareStatements()) return error;
    }
    std::optional<std::string> error = runInTransaction(entries);
    if (error && sqlite3_get_autocommit(connection_.get()) == 0) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    // The bound key texts belong to the caller; drop them before it lets go of them.
    sqlite3_clear_bindings(upsert_.get());
    return error;
}

std::optional<std::string> SettingsDatabase::runInTransaction(const std::vector<Entry>& entries) {
    // Steps a statement to its end and makes it ready for the next use.
    auto run = [&](sqlite3_stmt* statement) -> std::optional<std::string> {
        std::optional<std::string> error;
        if (sqlite3_step(statement) != SQLITE_DONE) error = lastError();
        sqlite3_reset(statement);
        return error;
    };
    if (auto error = run(begin_.get())) return error;
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text64(upsert_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_.get(), 2, value);
        if (auto error = run(upsert_.get())) return error;
    }
    return run(commit_.get());
}

void SettingsDatabase::keepJournalOnClose() {
    setCheckpointOnClose(connection_.get(), false);
}

std::string SettingsDatabase::lastError() const {
    return sqlite3_errmsg(connection_.get());
}

}  // namespace engine
