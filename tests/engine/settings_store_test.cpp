/*
 * Drives a key-to-integer store through real SQLite files: most tests open it in a fresh temporary
 * folder, write, commit, close it and open it again, because a second open is what shows which
 * values reached the disk. Log lines are captured, so a test can check both that a fault was
 * reported and that it was reported once. Damaged files must be kept under a name built from a
 * fixed time, while places that cannot be written must still give a store that works in memory.
 * Kills and file size limits would hit the test process itself, so they happen in a forked child,
 * which the parent judges by its exit status and the files it leaves. Inner scopes matter
 * throughout: they close a store, or end a change of user, before the next step looks at the
 * files.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/store/data_dir.h"
#include "engine/store/settings_database.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using Values = std::map<std::string, std::int32_t, std::less<>>;

// Passed to every open, so the name of a kept file is known in advance:
// settings.db.damaged-1700000000. Since the time stands still, two faults in one test fall in the
// same second, which is how the tests reach the ".1" suffix.
constexpr std::int64_t kNow = 1700000000;

// A fresh folder per test, removed with everything in it afterwards.
using TempDir = support::TempDir;

// Splits log lines by level: Error goes to one list and every other level to the other, so most
// tests need only look at the size of errors.
struct RecordedLog {
    RecordedLog() {
        // The lambda holds this object's address, so the object has to outlive any store that logs
        // through it. The tests declare the log before the store, which makes the store go first.
        log.addListener([this](engine::LogLevel level, std::string_view text) {
            (level == engine::LogLevel::Error ? errors : infos).emplace_back(text);
        });
    }
    // A copy would come with lists that the listener does not write to. Deleting these also
    // suppresses the implicit moves, so the captured address stays right.
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    engine::Log log;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

// The sequence of std::mt19937 is fixed by the standard, so one seed gives the same bytes on every
// run and a failure can be repeated. Where two files must differ, the test passes two seeds.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A direct SQLite connection, to build fixtures and look at what the store wrote.
class RawDatabase {
public:
    // Creates the file when it is missing. A failed open is recorded as a test failure but does
    // not end the test. SQLite normally hands back a handle even then, which is what
    // sqlite3_errmsg reads and the destructor closes.
    explicit RawDatabase(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
    }
    // Closing the last connection to a WAL database normally copies the -wal back into the main
    // file and removes it; keepWalOnClose turns that off for a fixture that needs the -wal.
    ~RawDatabase() { sqlite3_close_v2(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Takes several statements in one string and stops at the first that fails, with those before
    // it already carried out. A failure is recorded, and the test goes on.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        // SQLite allocated the message, so SQLite has to free it; on null, the case without an
        // error, this does nothing.
        sqlite3_free(error);
    }
    // The first column of the first row, as text ("" when there is no row).
    std::string text(const std::string& sql) {
        // Just the first statement of the string is compiled and run, unlike in exec, so a query
        // must not be put behind another statement.
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        } else if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(statement, 0);
            // The pointer is null for an SQL NULL, which therefore reads as "" just as a missing
            // row does. The text belongs to the statement, so it is copied before the finalize
            // below.
            if (value) result = reinterpret_cast<const char*>(value);
        }
        // Reached after a failed prepare too, when the statement is null and finalizing it does
        // nothing.
        sqlite3_finalize(statement);
        return result;
    }
    // Close without the final checkpoint, so committed data stays in the -wal file.
    void keepWalOnClose() {
        // Must be called before the connection closes, as it changes what the close does. The
        // function is variadic, so the unused output argument is given its exact pointer type.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    }

private:
    sqlite3* db_ = nullptr;
};

fs::path settingsFile(const fs::path& dir) {
    return dir / "settings.db";
}

// Gives back a store even when the folder is unusable, so a test that needs a file behind it
// checks isPersistent. The log must outlive the store, which also reports through it after
// opening.
std::unique_ptr<SettingsStore> open(const fs::path& dir, RecordedLog& log) {
    return SettingsStore::openDirectory(dir, log.log, kNow);
}

// Reads back what the next start of the program would see. It is a full open and not a passive
// look: a missing file would be created and a damaged one moved aside, and the latter fails the
// check on the log.
Values reopenValues(const fs::path& dir) {
    RecordedLog log;
    auto store = open(dir, log);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    return store->values();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

TEST(SettingsStore, CommittedValuesSurviveReopen) {
    TempDir tmp;
    const Values written = {{"score", 1234},
                            {"bestScore", 99999},
                            {"0", 7},
                            {"24", 1},
                            {"willLoadPosition2", 99},
                            {"min", std::numeric_limits<std::int32_t>::min()},
                            {"max", std::numeric_limits<std::int32_t>::max()},
                            {"zero", 0},
                            {"negative", -5}};
    {
        // This scope closes the store before the second open, so the values compared below come
        // from the file and not from the first store's memory.
        RecordedLog log;
        auto store = open(tmp.path(), log);
        ASSERT_TRUE(store->isPersistent());
        for (const auto& [key, value] : written)
            store->setInt(key, value);
        store->setInt("score", 1);  // the last write of a key wins
        // Score goes from 1234 to 1 and back, ending where the list has it; a store that wrote the
        // middle value last would reopen with 1.
        store->setInt("score", 1234);
        store->commit();
        EXPECT_TRUE(log.errors.empty());
    }
    RecordedLog log;
    auto store = open(tmp.path(), log);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(store->values(), written);
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<std::int32_t>::min());
    // A stored 0 and an absent key both read as 0 through getInt, so hasKey is the way to tell
    // them apart.
    EXPECT_TRUE(store->hasKey("zero"));
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_FALSE(store->hasKey("absent"));
}

TEST(SettingsStore, LaterCommitsOverwriteEarlierValues) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("score", 10);
        // Equal to what an absent key reads as, yet it has to become a row: the reopened map is
        // expected to hold it.
        store->setInt("teached", 0);
        store->commit();
        // Score alone is pending for the second commit, so teached must survive from the first
        // one.
        store->setInt("score", 20);
        store->commit();
        store->commit();  // nothing pending
    }
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 20}, {"teached", 0}}));
}

// The answer tells a backend whose file needs a flush (the page's IndexedDB) when to flush it.
TEST(SettingsStore, CommitSaysWhetherItWroteTheFile) {
    TempDir tmp;
    RecordedLog log;
    auto onDisk = open(tmp.path(), log);
    EXPECT_FALSE(onDisk->commit()) << "nothing pending";
    onDisk->setInt("score", 10);
    // Writing the same value twice before a commit still leaves one write for that commit: it
    // answers true once, and the next one answers false.
    onDisk->setInt("score", 10);
    EXPECT_TRUE(onDisk->commit());
    EXPECT_FALSE(onDisk->commit()) << "already written";
    auto inMemory = SettingsStore::inMemory();
    inMemory->setInt("score", 10);
    EXPECT_FALSE(inMemory->commit()) << "no file";
}

TEST(SettingsStore, KeysOfAnyTextAreStoredAsGiven) {
    TempDir tmp;
    // Texts that would go wrong if a key were pasted into SQL, taken for a parameter or a format
    // string, or cut at a nul. The explicit length 10 counts three letters, the nul and six more
    // letters; a plain literal would end at the nul. The 5000-letter key is longer than a
    // 4096-byte page.
    const std::vector<std::string> keys = {"",
                                           "'",
                                           "\"",
                                           "score'); DROP TABLE settings; --",
                                           "?1",
                                           "%s%n",
                                           "ключ 分数 🎮",
                                           std::string("nul\0inside", 10),
                                           std::string(5000, 'k')};
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The keys get 1 to 9 in order, so two keys mixed up show as a wrong number, and none
            // has the 0 that an absent key reads as.
            store->setInt(keys[i], static_cast<std::int32_t>(i + 1));
        }
        store->commit();
        EXPECT_TRUE(log.errors.empty());
    }
    const Values stored = reopenValues(tmp.path());
    ASSERT_EQ(stored.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        ASSERT_TRUE(stored.contains(keys[i]));
        EXPECT_EQ(stored.at(keys[i]), static_cast<std::int32_t>(i + 1));
    }
    // Counted past the store's own reading: the table must still be there after the DROP TABLE
    // key, with one row per key.
    RawDatabase raw(settingsFile(tmp.path()));
    EXPECT_EQ(raw.text("SELECT count(*) FROM settings;"), std::to_string(keys.size()));
}

TEST(SettingsStore, OnlyCommittedFramesAreStored) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("score", 5);
        store->setInt("0", 1);
        store->commit();
        // A frame that never reaches its commit: the store reads it, the disk never sees it.
        store->setInt("score", 6);
        store->setInt("1", 2);
        EXPECT_EQ(store->getInt("score"), 6);
        EXPECT_EQ(store->getInt("1"), 2);
    }
    // Closing the store must not commit what is pending, so score is back at 5 and key "1" is
    // missing.
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 5}, {"0", 1}}));
}

TEST(SettingsStore, WriteListenerHearsEveryWrite) {
    TempDir tmp;
    RecordedLog log;
    // One list for both kinds of store, so that the listener is held to the same rules with and
    // without a file.
    std::vector<std::unique_ptr<SettingsStore>> stores;
    stores.push_back(SettingsStore::inMemory());
    stores.push_back(open(tmp.path(), log));
    for (auto& store : stores) {
        std::vector<std::pair<std::string, std::int32_t>> heard;
        // The listener refers to a vector that ends with this round of the loop while its store
        // lives on in the outer list, so a store must not be written to after its round.
        store->setWriteListener(
            [&](std::string_view key, std::int32_t value) { heard.emplace_back(key, value); });
        store->setInt("teached", 0);  // unchanged from the absent value: still a write
        store->setInt("score", 3);
        store->setInt("score", 3);
        store->commit();
        store->commit();
        // Three calls of setInt give three entries, the repeated score among them, and the two
        // commits add none.
        const std::vector<std::pair<std::string, std::int32_t>> expected = {
            {"teached", 0}, {"score", 3}, {"score", 3}};
        EXPECT_EQ(heard, expected);
    }
}

TEST(SettingsStore, InMemoryStoreKeepsValuesWithoutFiles) {
    auto store = SettingsStore::inMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("score"), 0);
    store->setInt("score", 42);
    // With no file behind the store a commit has nothing to write, but it must not drop the values
    // either.
    store->commit();
    EXPECT_EQ(store->getInt("score"), 42);
    EXPECT_TRUE(store->hasKey("score"));
}

TEST(SettingsStore, DatabaseHasTheSettingsSchemaInWalMode) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("version", 1);
        store->commit();
    }
    RawDatabase raw(settingsFile(tmp.path()));
    // sqlite_master holds the text of the statement, so this fixes the wording of the schema and
    // not merely an equivalent table.
    EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'settings';"),
              "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
              "WITHOUT ROWID");
    // A rowid table with a TEXT primary key would bring an automatic index as a second entry;
    // WITHOUT ROWID keeps the key in the table itself, so the count is 1.
    EXPECT_EQ(raw.text("SELECT count(*) FROM sqlite_master;"), "1");
    // WAL mode is recorded in the file, so a new connection reports it although the store that
    // chose it is closed.
    EXPECT_EQ(raw.text("PRAGMA journal_mode;"), "wal");
    EXPECT_EQ(raw.text("SELECT typeof(value) FROM settings WHERE key = 'version';"), "integer");
}

TEST(SettingsStore, CreatesMissingDataDirectories) {
    TempDir tmp;
    // None of the three levels exists yet, so the store has to make the whole path and not just
    // the last folder.
    const fs::path dir = tmp.path() / "a" / "b" / "lexifuse";
    {
        RecordedLog log;
        auto store = open(dir, log);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(log.errors.empty());
        store->setInt("score", 8);
        store->commit();
    }
    EXPECT_TRUE(fs::is_regular_file(settingsFile(dir)));
    EXPECT_EQ(reopenValues(dir), (Values{{"score", 8}}));
}

// ---------------------------------------------------------------------------------------------
// Damaged files

void makeRandomBytes(const fs::path& file) {
    support::writeFile(file, randomBytes(8192, 7));
}

// Builds a fixture with plain SQLite. The connection closes on return, so the file is complete
// when the caller reads or changes its bytes.
void makeTable(const fs::path& file, const std::string& sql) {
    RawDatabase raw(file);
    raw.exec(sql);
}

// The table the store accepts. The cases that add a bad row, a trigger or a changed byte start
// from it, so that the table's shape is not what gets them refused.
const char* kGoodTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

// Makes a valid database of several pages and overwrites one in the middle with noise. The header
// and the schema at the start stay whole, so the damage does not show until the table's pages are
// looked at.
void makeCorruptPage(const fs::path& file) {
    {
        RawDatabase raw(file);
        // One transaction around the 3000 inserts; without it each insert would be a commit of its
        // own, with its own wait for the disk.
        raw.exec(std::string(kGoodTable) + "BEGIN;");
        for (int i = 0; i < 3000; ++i) {
            raw.exec("INSERT INTO settings VALUES ('key number " + std::to_string(i) + "', " +
                     std::to_string(i) + ");");
        }
        raw.exec("COMMIT;");
    }
    std::string bytes = support::readFile(file);
    const std::size_t page = 4096;
    // More than 24576 bytes are needed, so that the replaced range, 12288 to 16383 or the fourth
    // page, lies well inside the file. On failure this leaves the helper alone, and the calling
    // test goes on.
    ASSERT_GT(bytes.size(), 6 * page);
    bytes.replace(3 * page, page, randomBytes(page, 11));
    support::writeFile(file, bytes);
}

// The value is one above the 32-bit maximum, and its row is committed but sits in the -wal alone.
// Looking at the main file by itself would miss it.
void makeOutOfRangeValueInWal(const fs::path& file) {
    RawDatabase raw(file);
    // The journal mode comes first, so the table and its row are written to the -wal and not
    // straight into the main file.
    raw.exec(std::string("PRAGMA journal_mode=WAL;") + kGoodTable +
             "INSERT INTO settings VALUES ('score', 2147483648);");
    raw.keepWalOnClose();
}

// A store_fuzz input from the seed corpus as the files it stands for: two bytes of database
// length, the database, then its -wal file (with an -shm beside, as a killed run leaves it).
void writeFuzzInput(const char* name, const fs::path& file) {
    const std::string input =
        support::readFile(fs::path(LEXIFUSE_SOURCE_DIR) / "fuzz/corpus/store" / name);
    // The high byte comes first: bytes 0x10 0x00 give 0x10 << 8 | 0 = 4096. Without the casts, a
    // byte from 0x80 up could be negative where char is signed and spoil the length.
    const std::size_t length = std::size_t{static_cast<unsigned char>(input[0])} << 8 |
                               static_cast<unsigned char>(input[1]);
    support::writeFile(file, input.substr(2, length));
    // Takes all that follows the database, which may be nothing. An input shorter than its stated
    // length makes substr throw here.
    support::writeFile(file.string() + "-wal", input.substr(2 + length));
    // Empty, but its presence lets the test see that a third file is moved along with the other
    // two.
    support::writeFile(file.string() + "-shm", "");
}

// `make` gets the path of settings.db in an empty folder and must leave a file there, as the test
// reads it right afterwards.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Files the store must refuse as a whole: unreadable bytes, tables of the wrong shape, well-shaped
// tables with values that do not fit, and files that cannot be written as they are. One test runs
// them all, so a new entry needs nothing but a name and a maker.
const DamagedCase kDamagedCases[] = {
    {"random bytes", makeRandomBytes},
    {"a damaged page", makeCorruptPage},
    {"text value column",
     [](const fs::path& f) {
         // Refused although the text '12' could be converted to a number.
         makeTable(f,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                   "WITHOUT ROWID; INSERT INTO settings VALUES ('score', '12');");
     }},
    {"missing value column",
     [](const fs::path& f) {
         makeTable(f, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;");
     }},
    {"extra column",
     [](const fs::path& f) {
         makeTable(f,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, "
                   "extra INTEGER NOT NULL) WITHOUT ROWID;");
     }},
    {"rowid table",
     [](const fs::path& f) {
         // The columns match the good table exactly; only WITHOUT ROWID is lacking.
         makeTable(f,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                   "INSERT INTO settings VALUES ('score', 3);");
     }},
    {"a view named settings",
     [](const fs::path& f) {
         // Selecting from this view gives the expected column names and even a fitting row, but
         // SQLite does not let a plain view be written to.
         makeTable(f, "CREATE VIEW settings AS SELECT 'score' AS key, 1 AS value;");
     }},
    {"a trigger that rejects writes",
     [](const fs::path& f) {
         // Everything in this file can be read; each insert is aborted. A check of columns and
         // values alone would let it pass and leave the fault for the first commit.
         makeTable(f, std::string(kGoodTable) +
                          "CREATE TRIGGER no_writes BEFORE INSERT ON settings "
                          "BEGIN SELECT RAISE(ABORT, 'no'); END;");
     }},
    {"text value",
     [](const fs::path& f) {
         // SQLite's column types convert what they can and do not reject the rest, so an INTEGER
         // column keeps this text as text.
         makeTable(f, std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', 'abc');");
     }},
    {"real value",
     [](const fs::path& f) {
         // 1.5 has no exact integer form, so it stays a real number in the INTEGER column; 1.0
         // would have been stored as the integer 1.
         makeTable(f, std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', 1.5);");
     }},
    {"blob key",
     [](const fs::path& f) {
         // SQLite does not convert blobs to suit a column, so this key remains a blob under a TEXT
         // declaration.
         makeTable(f, std::string(kGoodTable) + "INSERT INTO settings VALUES (x'00ff', 1);");
     }},
    {"value above 32 bits",
     [](const fs::path& f) {
         // SQLite integers have up to 64 bits, so this is stored without complaint. Narrowed to 32
         // bits it would turn into -2147483648.
         makeTable(f,
                   std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', 2147483648);");
     }},
    {"value below 32 bits",
     [](const fs::path& f) {
         // One below the 32-bit minimum; narrowed, it would turn into 2147483647.
         makeTable(f,
                   std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', -2147483649);");
     }},
    {"value out of range in the -wal file", makeOutOfRangeValueInWal},
    {"one byte", [](const fs::path& f) { support::writeFile(f, "x"); }},
    {"a page so damaged that the check runs out of memory (found by fuzz_store)",
     [](const fs::path& f) { writeFuzzInput("check_runs_out_of_memory.bin", f); }},
    {"a schema so damaged that reading it runs out of memory (found by fuzz_store)",
     [](const fs::path& f) { writeFuzzInput("schema_runs_out_of_memory.bin", f); }},
    {"a write format that SQLite opens read-only (found by fuzz_store)",
     [](const fs::path& f) { writeFuzzInput("write_format_17.bin", f); }},
    {"a schema format no SQLite knows",
     [](const fs::path& f) {
         makeTable(f, std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', 5);");
         std::string bytes = support::readFile(f);
         // The number is stored high byte first, so this changes its lowest byte and makes it 127,
         // while SQLite's schema formats run from 1 to 4.
         bytes[47] = '\x7f';  // the schema format number, bytes 44 to 47 of the header
         support::writeFile(f, bytes);
     }},
    {"the first 511 bytes of a store",
     [](const fs::path& f) {
         makeTable(f, std::string(kGoodTable) + "INSERT INTO settings VALUES ('score', 5);");
         // The smallest SQLite page has 512 bytes, so this file begins with a proper header yet
         // lacks even one whole page.
         support::writeFile(f, support::readFile(f).substr(0, 511));
     }},
};

TEST(SettingsStore, AnEmptyFileIsAFreshStore) {
    TempDir tmp;
    // SQLite takes a file of length zero for a new database, so this must not count as damage,
    // unlike the one-byte file among the damaged cases.
    support::writeFile(settingsFile(tmp.path()), "");
    RecordedLog log;
    auto store = open(tmp.path(), log);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(store->isPersistent());
    // Counted while the store is open, since closing it normally removes the -wal and the -shm.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3)
        << "settings.db with its -wal and -shm, nothing kept aside";
}

TEST(SettingsStore, DamagedDatabaseIsKeptAsideAndAFreshOneStarted) {
    for (const DamagedCase& damagedCase : kDamagedCases) {
        SCOPED_TRACE(damagedCase.name);
        TempDir tmp;
        const fs::path file = settingsFile(tmp.path());
        damagedCase.make(file);
        // Read before the store opens anything, so the kept file can be compared byte for byte
        // with what was there. The -wal is read as well, because the fault may be in it alone.
        const std::string originalDb = support::readFile(file);
        const bool hadWal = fs::exists(tmp.path() / "settings.db-wal");
        const std::string originalWal =
            hadWal ? support::readFile(tmp.path() / "settings.db-wal") : "";
        const bool hadShm = fs::exists(tmp.path() / "settings.db-shm");

        RecordedLog log;
        auto store = open(tmp.path(), log);
        const fs::path kept = tmp.path() / ("settings.db.damaged-" + std::to_string(kNow));
        // Must hold before errors[0] is read. As an ASSERT it leaves the whole test, so the cases
        // after a failing one do not run.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(contains(log.errors[0], kept.string())) << log.errors[0];
        ASSERT_TRUE(fs::exists(kept));
        EXPECT_EQ(support::readFile(kept), originalDb);
        EXPECT_EQ(fs::exists(kept.string() + "-wal"), hadWal);
        if (hadWal) {
            EXPECT_EQ(support::readFile(kept.string() + "-wal"), originalWal);
        }
        // Only its presence is compared: the -shm is an index that SQLite can rebuild from the
        // -wal, so its bytes carry nothing of their own.
        EXPECT_EQ(fs::exists(kept.string() + "-shm"), hadShm);

        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->values().empty());
        store->setInt("score", 77);
        store->commit();
        // The fresh store is closed first, so the reopen shows that it really was written to disk
        // and opens without another error.
        store.reset();
        EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 77}}));
        // Checked a second time, because writing to and reopening the fresh store must not touch
        // the kept file.
        EXPECT_EQ(support::readFile(kept), originalDb);
    }
}

TEST(SettingsStore, KeptWalStillBelongsToItsDatabase) {
    TempDir tmp;
    makeOutOfRangeValueInWal(settingsFile(tmp.path()));
    RecordedLog log;
    auto store = open(tmp.path(), log);
    ASSERT_EQ(log.errors.size(), 1u);
    // Opened under its new name, the kept file finds its -wal and shows what was in it.
    RawDatabase kept(tmp.path() / ("settings.db.damaged-" + std::to_string(kNow)));
    // SQLite looks for the -wal under the database's own name plus "-wal", so both have to be
    // renamed alike. The row was in the -wal alone; had the two been parted, no row would be
    // found.
    EXPECT_EQ(kept.text("SELECT value FROM settings WHERE key = 'score';"), "2147483648");
}

TEST(SettingsStore, SecondDamageInTheSameSecondKeepsBothFiles) {
    TempDir tmp;
    const fs::path file = settingsFile(tmp.path());
    support::writeFile(file, randomBytes(4096, 1));
    const std::string first = support::readFile(file);
    {
        RecordedLog log;
        // The returned store is dropped at once; opening is enough to move the damaged file aside.
        open(tmp.path(), log);
    }
    // Replaces the fresh database that the first open left. Both opens use the same time and so
    // want the same kept name; the later file must take ".1" and not overwrite the earlier one.
    support::writeFile(file, randomBytes(4096, 2));
    const std::string second = support::readFile(file);
    RecordedLog log;
    auto store = open(tmp.path(), log);
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string kept = (tmp.path() / "settings.db.damaged-").string() + std::to_string(kNow);
    EXPECT_EQ(support::readFile(kept), first);
    EXPECT_EQ(support::readFile(kept + ".1"), second);
    EXPECT_TRUE(contains(log.errors[0], kept + ".1")) << log.errors[0];
}

TEST(SettingsStore, HealthyDatabaseWithOtherTablesIsKept) {
    TempDir tmp;
    // A further table is no damage, unlike a further column in the settings table: the settings
    // themselves are as expected, so the file stays in use.
    makeTable(settingsFile(tmp.path()), std::string(kGoodTable) +
                                            "INSERT INTO settings VALUES ('score', 12);"
                                            "CREATE TABLE notes (text TEXT);");
    RecordedLog log;
    auto store = open(tmp.path(), log);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(store->values(), (Values{{"score", 12}}));
    EXPECT_FALSE(fs::exists(tmp.path() / ("settings.db.damaged-" + std::to_string(kNow))));
}

TEST(SettingsStore, RepairedValuesKeepACopyOfTheStoreAsItWas) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("score", -5);
        store->setInt("teached", 2);
        store->commit();
    }
    RecordedLog log;
    auto store = open(tmp.path(), log);
    store->setInt("score", 0);  // the repair, not yet committed
    // The report has to come before the commit: the copy shows the file as it was, with score -5,
    // while the store itself already reads 0.
    store->reportRepaired("score -5");
    store->commit();
    // By now the first repair is on disk, so the second copy is expected to hold score 0 beside
    // the old teached 2.
    store->setInt("teached", 1);
    store->reportRepaired("teached 2");  // a second one in the same second gets its own copy
    store->commit();

    const fs::path first = tmp.path() / ("settings.db.damaged-" + std::to_string(kNow));
    const fs::path second = fs::path(first.string() + ".1");
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(contains(log.errors[0], "score -5")) << log.errors[0];
    EXPECT_TRUE(contains(log.errors[0], first.string())) << log.errors[0];
    EXPECT_TRUE(contains(log.errors[1], second.string())) << log.errors[1];
    store.reset();
    // readOnly takes the path of the file itself, whereas open takes a folder and looks for
    // settings.db in it, so it could not read a copy under another name.
    EXPECT_EQ(engine::SettingsDatabase::readOnly(first), (Values{{"score", -5}, {"teached", 2}}));
    EXPECT_EQ(engine::SettingsDatabase::readOnly(second), (Values{{"score", 0}, {"teached", 2}}));
    EXPECT_FALSE(fs::exists(first.string() + "-wal")) << "a copy is one file";
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 0}, {"teached", 1}}));

    RecordedLog memoryLog;
    auto memory = SettingsStore::inMemory(&memoryLog.log);
    // With no file there is nothing to copy, but the repair must still be logged.
    memory->reportRepaired("score -5");
    ASSERT_EQ(memoryLog.errors.size(), 1u);
    EXPECT_TRUE(contains(memoryLog.errors[0], "score -5")) << memoryLog.errors[0];
}

// ---------------------------------------------------------------------------------------------
// Folders that cannot hold the store

struct UnwritableCase {
    const char* name;
    std::function<fs::path(const fs::path& tmp)> prepare;  // returns the data directory to use
};

const UnwritableCase kUnwritableCases[] = {
    {"a file where a parent folder should be",
     [](const fs::path& tmp) {
         support::writeFile(tmp / "afile", "x");
         // A path cannot lead through a regular file, so this fails for root as well and needs no
         // change of user, unlike the cases made with permissions.
         return tmp / "afile" / "sub";
     }},
    {"the data directory is a file",
     [](const fs::path& tmp) {
         support::writeFile(tmp / "afile", "x");
         return tmp / "afile";
     }},
    {"no data directory known", [](const fs::path&) { return fs::path(); }},
};

// Checks that a store without a usable file plays on in memory after a single error that names the
// folder. It sets score to 9, so a caller that wants to compare loaded values must do so first.
void expectInMemoryFallback(const fs::path& dir, RecordedLog& log, SettingsStore& store) {
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(contains(log.errors[0], "will not be kept")) << log.errors[0];
    EXPECT_TRUE(contains(log.errors[0], dir.string())) << log.errors[0];
    store.setInt("score", 9);
    EXPECT_FALSE(store.commit()) << "no file written";
    // A second try, so that the count of errors below also shows that commits without a file add
    // no lines to the log.
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(store.getInt("score"), 9);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(SettingsStore, UnwritableDataDirectoryGivesAnInMemoryStore) {
    for (const UnwritableCase& unwritable : kUnwritableCases) {
        SCOPED_TRACE(unwritable.name);
        TempDir tmp;
        const fs::path dir = unwritable.prepare(tmp.path());
        RecordedLog log;
        auto store = open(dir, log);
        expectInMemoryFallback(dir, log, *store);
    }
}

// Runs the rest of a scope with the file permissions of an ordinary user, also when the tests
// run as root (who writes into read-only folders): setfsuid changes only the file checks of
// this thread.
class OrdinaryUserFiles {
public:
    // An ordinary user is already bound by the permissions and could not take on another id, so
    // only root is switched.
    OrdinaryUserFiles() : root_(geteuid() == 0) {
        // Leaving file id 0 also makes Linux drop the capabilities that let root pass over
        // permission bits; without this the read-only cases would simply succeed.
        if (root_) setfsuid(kNobody);
    }
    // Root's access has to be back before a test changes permissions again or the temporary folder
    // is removed, which is why these objects sit in inner scopes.
    ~OrdinaryUserFiles() {
        if (root_) setfsuid(0);
    }
    // The destructor of a copy would give root's access back while the first object's scope is
    // still running.
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

private:
    // An id that owns none of the files root has made, so their owner bits do not apply to it.
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

TEST(SettingsStore, ReadOnlyDataDirectoryGivesAnInMemoryStore) {
    TempDir tmp;
    // The ordinary user must be able to pass through the parent, so that the fault met is the
    // read-only folder and not one above it.
    fs::permissions(tmp.path(), fs::perms(0755));
    const fs::path dir = tmp.path() / "readonly";
    fs::create_directories(dir);
    // The folder can be listed and entered, but no file can be created in it.
    fs::permissions(dir, fs::perms(0555));
    {
        OrdinaryUserFiles ordinary;
        RecordedLog log;
        auto store = open(dir, log);
        expectInMemoryFallback(dir, log, *store);
    }
    fs::permissions(dir, fs::perms(0755));
}

TEST(SettingsStore, DamagedDatabaseThatCannotBeMovedIsLeftAlone) {
    TempDir tmp;
    const std::string bytes = randomBytes(4096, 3);
    support::writeFile(settingsFile(tmp.path()), bytes);
    // Renaming a file needs write permission on its folder, so this blocks both keeping the
    // damaged file aside and starting a fresh one.
    fs::permissions(tmp.path(), fs::perms(0555));
    RecordedLog log;
    std::unique_ptr<SettingsStore> store;
    {
        OrdinaryUserFiles ordinary;
        store = open(tmp.path(), log);
    }
    fs::permissions(tmp.path(), fs::perms(0755));
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(contains(log.errors[0], "will not be kept")) << log.errors[0];
    // When the damaged file cannot be kept under another name it must not be overwritten, as these
    // would be its only bytes.
    EXPECT_EQ(support::readFile(settingsFile(tmp.path())), bytes);
}

// A store that can be read but not written: the game in it is still played (in memory, with the
// line that nothing will be kept) and the files stay exactly as they were, to be picked up
// normally once the fault is gone.
struct ReadOnlyCase {
    const char* name;
    // Takes write access away from a store that was saved normally. It gets the folder and not the
    // file, since the fault may lie in either; `mend` undoes it.
    std::function<void(const fs::path& dir)> fault;
    std::function<void(const fs::path& dir)> mend;
};

// Two different faults: in the first the database itself cannot be changed, in the second it could
// be, but SQLite cannot make the -wal and -shm files beside it.
const ReadOnlyCase kReadOnlyCases[] = {
    {"a read-only file",
     [](const fs::path& dir) { fs::permissions(settingsFile(dir), fs::perms(0444)); },
     [](const fs::path& dir) { fs::permissions(settingsFile(dir), fs::perms(0666)); }},
    {"a read-only folder", [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); },
     [](const fs::path& dir) { fs::permissions(dir, fs::perms(0777)); }},
};

TEST(SettingsStore, AStoreThatCannotBeWrittenIsStillPlayedAndLeftAsItWas) {
    const Values saved = {{"score", 1200}, {"bestScore", 5000}, {"0", 3}};
    for (const ReadOnlyCase& c : kReadOnlyCases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        // Open to everyone, because root may make the files while the store is later opened under
        // the ordinary user's id. The fault must then be the only thing in the way.
        fs::permissions(tmp.path(), fs::perms(0777));
        const fs::path dir = tmp.path() / "data";
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms(0777));
        {
            RecordedLog log;
            auto store = open(dir, log);
            for (const auto& [key, value] : saved)
                store->setInt(key, value);
            store->commit();
        }
        fs::permissions(settingsFile(dir), fs::perms(0666));
        // The store that saved the game is closed by now, so these are the settled bytes that must
        // still be there after the faulty open.
        const std::string bytes = support::readFile(settingsFile(dir));
        c.fault(dir);
        {
            OrdinaryUserFiles ordinary;
            RecordedLog log;
            auto store = open(dir, log);
            EXPECT_EQ(store->values(), saved) << "the saved game is read";
            expectInMemoryFallback(dir, log, *store);
        }
        EXPECT_EQ(support::readFile(settingsFile(dir)), bytes) << "nothing was written";
        c.mend(dir);
        // The fallback check set score to 9 in memory; finding 1200 here shows that this never
        // reached the file.
        EXPECT_EQ(reopenValues(dir), saved) << "picked up normally once mended";
    }
}

TEST(SettingsStore, AStoreLockedByAnotherProgramIsStillPlayed) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("score", 700);
        store->commit();
    }
    RawDatabase other(settingsFile(tmp.path()));
    // In WAL mode an exclusive transaction keeps other writers out but lets readers in, so 700 can
    // still be read. The update sets each value to itself, so its commit leaves the stored game
    // unchanged.
    other.exec("BEGIN EXCLUSIVE; UPDATE settings SET value = value;");
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        EXPECT_EQ(store->getInt("score"), 700);
        expectInMemoryFallback(tmp.path(), log, *store);
    }
    // The lock has to go before the reopen, which expects an open without any error.
    other.exec("COMMIT;");
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 700}}));
}

// ---------------------------------------------------------------------------------------------
// Killed processes and failing disks (run in a child process)

// Runs `body` in a child process and returns its exit status, or -signal when it was killed.
int runInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // The child is a copy of the whole test run, so it must end here: _exit skips the exit
    // handlers and buffered output it inherited. Test failures recorded in the child are lost with
    // it, so `body` has to tell its result through the status.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // Negative, so a kill cannot be mistaken for an exit status, which is between 0 and 255;
    // SIGKILL gives -9.
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(SettingsStore, KilledProcessKeepsExactlyTheCommittedFrames) {
    TempDir tmp;
    const int result = runInChild([&] {
        engine::Log log;
        auto store = SettingsStore::openDirectory(tmp.path(), log, kNow);
        if (!store->isPersistent()) return 1;
        store->setInt("score", 10);
        store->setInt("0", 3);
        store->commit();
        store->setInt("score", 20);
        store->setInt("1", 4);
        store->commit();
        store->setInt("score", 30);  // this frame never commits
        store->setInt("2", 5);
        // This signal cannot be caught, so the store is not closed and no destructor runs. The
        // reopen must recover the frames from the files as they lie; a status of 2 would mean that
        // the kill did not happen.
        raise(SIGKILL);
        return 2;
    });
    ASSERT_EQ(result, -SIGKILL);
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 20}, {"0", 3}, {"1", 4}}));
}

// What a frame of a long session writes: the score and one cell, all with the frame's number, so
// that a stored state shows whether its frame was stored whole.
void writeSessionFrame(SettingsStore& store, std::int32_t frame) {
    store.setInt("score", frame);
    // The cells are used in turn, 25 of them: frame 151 writes cell 151 % 25 = 1. After 25 frames
    // each has been written once, and later frames overwrite them.
    store.setInt(std::to_string(frame % 25), frame);
    store.setInt("frame", frame);
    store.commit();
}

// The -wal file's size, 0 when it is not there.
std::uintmax_t walSize(const fs::path& dir) {
    // With an error code, file_size does not throw. Any failure counts as 0, not only a missing
    // file.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(dir / "settings.db-wal", error);
    return error ? 0 : size;
}

// A few pages' worth: the -wal's header and eight frames of 4 KB pages with their headers. Left
// to SQLite's defaults, 150 frames grow it to more than half a megabyte.
constexpr std::uintmax_t kSmallWal = 32 + 8 * (24 + 4096);

TEST(SettingsStore, JournalStaysWithinAFewPagesOverALongSession) {
    TempDir tmp;
    constexpr std::int32_t kFrames = 150;
    std::uintmax_t largest = 0;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        ASSERT_TRUE(store->isPersistent());
        for (std::int32_t frame = 1; frame <= kFrames; ++frame) {
            writeSessionFrame(*store, frame);
            // Measured after every commit, since a peak in between would not show at the end and
            // closing the store normally deletes the file.
            largest = std::max(largest, walSize(tmp.path()));
        }
        EXPECT_TRUE(log.errors.empty());
    }
    // The limit is 32 + 8 * 4120 = 32992 bytes.
    EXPECT_LE(largest, kSmallWal);
    const Values stored = reopenValues(tmp.path());
    EXPECT_EQ(stored.at("score"), kFrames);
    EXPECT_EQ(stored.size(), 27u);  // every cell, the score and the frame
    RawDatabase raw(settingsFile(tmp.path()));
    // The journal has to stay small with WAL still in use, not by a change to another journal
    // mode.
    EXPECT_EQ(raw.text("PRAGMA journal_mode;"), "wal");
}

// A child that stores frame after frame and reports each committed one on `reportFd`, until it
// is killed.
[[noreturn]] void storeFramesUntilKilled(const fs::path& dir, int reportFd) {
    engine::Log log;
    auto store = SettingsStore::openDirectory(dir, log, kNow);
    if (!store->isPersistent()) _exit(1);
    for (std::int32_t frame = 1;; ++frame) {
        writeSessionFrame(*store, frame);
        // Sent only after the commit has returned, so a number the parent reads stands for a
        // stored frame. The reverse does not hold: a frame may be stored and its number not yet
        // read. Four bytes go into a pipe in one piece.
        if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(2);
    }
}

// Killed at an arbitrary moment of a long session (during a commit or a checkpoint as it
// happens), the store comes back with every frame it reported committed and with no frame in
// part; its journal stays small all the while.
TEST(SettingsStore, KilledLongSessionKeepsWholeFramesAndASmallJournal) {
    for (const std::int32_t killAfter : {3, 17, 64, 151}) {
        SCOPED_TRACE("killed after frame " + std::to_string(killAfter));
        TempDir tmp;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            storeFramesUntilKilled(tmp.path(), report[1]);
        }
        // With its own copy of the writing end open, the parent would get no end of file when the
        // child dies early, and the read below would wait forever.
        close(report[1]);
        std::int32_t reported = 0;
        // Takes one number at a time until killAfter arrives. It also stops at end of file or on
        // an error, and the checks after the wait then report a child that ended by itself.
        while (reported < killAfter && read(report[0], &reported, sizeof reported) ==
                                           static_cast<ssize_t>(sizeof reported)) {
        }
        // The child has been storing further frames meanwhile, so the kill lands at no fixed point
        // of a commit.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
        ASSERT_EQ(reported, killAfter);

        // Measured before the reopen, because opening and closing the store would change the file.
        EXPECT_LE(walSize(tmp.path()), kSmallWal);
        const Values stored = reopenValues(tmp.path());
        const std::int32_t frame = stored.at("frame");
        // May well be greater, as frames stored after the last number read count too. What has to
        // match exactly is the score and the cell of that frame: with frame 66 both must be 66,
        // the cell being 66 % 25 = 16.
        EXPECT_GE(frame, killAfter);
        EXPECT_EQ(stored.at("score"), frame);
        EXPECT_EQ(stored.at(std::to_string(frame % 25)), frame);
    }
}

// Error codes of the failing-disk child, one per check, so a failure names its check.
enum DiskFullStep {
    kPassed = 0,
    kOpenFailed,
    kLimitFailed,
    kFailedCommitSaidWritten,
    kNoErrorLogged,
    kErrorLoggedTwice,
    kValueLostFromMemory,
    kRetryFailed,
    kNotStoredAfterRetry,
};

// For a child process only: the ignored signal and the file size limit apply to the whole process
// and would disturb the tests that follow.
int failCommitsThenRecover(const fs::path& dir) {
    signal(SIGXFSZ, SIG_IGN);  // an over-limit write then fails with EFBIG instead of killing
    RecordedLog log;
    auto store = SettingsStore::openDirectory(dir, log.log, kNow);
    if (!store->isPersistent()) return kOpenFailed;
    double steadyNow = 0;
    // The store asks this clock when to try a failed commit again, so the test can move time along
    // without waiting. The variable must live as long as the store may commit.
    store->setRetryClock([&] { return steadyNow; });
    store->setInt("score", 1);
    store->commit();

    // No file may grow any more: every commit now fails like on a full disk.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered below, so the saved one can be put back without special
    // rights.
    const rlimit original = limit;
    limit.rlim_cur = fs::file_size(dir / "settings.db-wal");
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kLimitFailed;
    for (int frame = 0; frame < 5; ++frame) {
        store->setInt("score", 100 + frame);
        // The key of more than 3000 letters makes each frame need new room; a score alone might
        // still fit into the space the -wal already has.
        store->setInt("frame " + std::to_string(frame) + std::string(3000, 'x'), frame);
        if (store->commit()) return kFailedCommitSaidWritten;
        steadyNow += 10;  // past any pause between tries
    }
    if (log.errors.empty()) return kNoErrorLogged;
    // Five commits have failed by now, but the log should hold one line and not one for each try.
    if (log.errors.size() > 1) return kErrorLoggedTwice;
    if (store->getInt("score") != 104) return kValueLostFromMemory;

    // With room again, a single commit has to write everything the five failed frames left
    // pending, and without a further error.
    setrlimit(RLIMIT_FSIZE, &original);
    if (!store->commit() || log.errors.size() != 1) return kRetryFailed;
    store.reset();

    RecordedLog reopenLog;
    auto reopened = SettingsStore::openDirectory(dir, reopenLog.log, kNow);
    // The last score was 100 + 4, and the six keys are the score and one long key from each of the
    // five frames.
    if (reopened->getInt("score") != 104 || reopened->values().size() != 6) {
        return kNotStoredAfterRetry;
    }
    return kPassed;
}

// A full disk at start-up: no file may grow, so the journal's index cannot even be made.
int openOnAFullDisk(const fs::path& dir) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // With a limit of 0 no regular file can be written at all, and it is in force before the store
    // opens, whereas failCommitsThenRecover opens the store first.
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
    RecordedLog log;
    auto store = SettingsStore::openDirectory(dir, log.log, kNow);
    if (store->getInt("score") != 321) return 2;  // the saved game is still played
    if (log.errors.size() != 1 || !contains(log.errors[0], "will not be kept")) return 3;
    return 0;
}

TEST(SettingsStore, AFullDiskAtStartUpStillPlaysTheSavedGame) {
    TempDir tmp;
    {
        RecordedLog log;
        auto store = open(tmp.path(), log);
        store->setInt("score", 321);
        store->commit();
    }
    const std::string bytes = support::readFile(settingsFile(tmp.path()));
    EXPECT_EQ(runInChild([&] { return openOnAFullDisk(tmp.path()); }), 0);
    EXPECT_EQ(support::readFile(settingsFile(tmp.path())), bytes);
    // The limit ended with the child, so the parent opens the same files normally.
    EXPECT_EQ(reopenValues(tmp.path()), (Values{{"score", 321}}));
}

TEST(SettingsStore, FailedCommitKeepsTheWritesAndRetries) {
    TempDir tmp;
    EXPECT_EQ(runInChild([&] { return failCommitsThenRecover(tmp.path()); }), kPassed);
}

// ---------------------------------------------------------------------------------------------
// Data directory

TEST(DataDirectory, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An absolute xdgDataHome wins with or without a home; one that is unset, empty or relative
    // falls back to .local/share under home. With neither, the path is empty, and the store opened
    // on an empty path works in memory.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/lexifuse"},
        {"/data/xdg", nullptr, "/data/xdg/lexifuse"},
        {nullptr, "/home/ann", "/home/ann/.local/share/lexifuse"},
        {"", "/home/ann", "/home/ann/.local/share/lexifuse"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/lexifuse"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Building a std::string from a null pointer is undefined, so an unset variable gets a
        // text of its own.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(engine::defaultDataDirectory(c.xdgDataHome, c.home), fs::path(c.expected));
    }
}

}  // namespace
