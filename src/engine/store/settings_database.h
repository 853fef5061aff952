// SettingsDatabase: the SQLite file behind a persistent SettingsStore.
//
// open() checks the file before trusting it (quick_check, the shape of the settings table, every
// stored value a 32-bit integer) and only then switches it to WAL with synchronous=FULL and
// creates the table. write() stores a batch of keys in one transaction through statements that
// are prepared once and reused; keys and values only ever travel as bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SettingsDatabase {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    using Entry = std::pair<std::string_view, std::int32_t>;

    enum class Problem {
        None,
        Damaged,   // not a readable settings database: to be moved aside
        Unusable,  // cannot be opened or written (permissions, I/O): nothing to move aside
    };

    struct OpenResult {
        std::unique_ptr<SettingsDatabase> database;  // set when problem is None
        Values values;                               // what the file holds
        Problem problem = Problem::None;
        std::string reason;  // for the log when problem is not None
    };

    static OpenResult open(const std::filesystem::path& file);

    // Whether `header` (the first 32 bytes of a -wal file) is one SQLite reads: its magic
    // number, version and checksum. SQLite ignores a -wal with any other header.
    static bool walHeaderIsValid(std::string_view header);

    // Reads what `file` holds without writing anything, for a store that can be read but not
    // written (a read-only file or folder, a store another program keeps locked, a full disk).
    // The same checks as open(); nothing when the file is missing, damaged or unreadable.
    static std::optional<Values> readOnly(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Writes a copy of the database as last committed to the new file `target` (one file, no
    // journal beside it). Returns the failure text, or nothing on success.
    std::optional<std::string> copyTo(const std::filesystem::path& target);

    // Stores every entry in one transaction (the first write prepares its statements). Returns
    // the failure text, or nothing on success; a failed batch is rolled back whole.
    std::optional<std::string> write(const std::vector<Entry>& entries);

    // Closing will leave the -wal file as it is (no checkpoint): for a connection that failed,
    // whose next open reads the journal afresh.
    void keepJournalOnClose();

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    explicit SettingsDatabase(Connection connection) : connection_(std::move(connection)) {}
    std::optional<std::string> prepareStatements();
    std::optional<std::string> runInTransaction(const std::vector<Entry>& entries);
    std::string lastError() const;

    // Declared first so that it is closed after the statements are finalized.
    Connection connection_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
};

}  // namespace engine
