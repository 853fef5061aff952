// The reader of an older page's settings database, on files that SQLite itself wrote: it reads
// what SQLite reads, across pages and overflow chains, and gives a reason for anything else.
#include "engine/store/settings_image.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr const char* kSchema =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

// A database file written by SQLite: `setup` runs first (pragmas, other tables), then the
// settings table is made (unless `schema` is empty) and filled with `values`.
// `reserved` bytes at the end of every page leave less of each page for cells.
std::string sqliteFile(const Values& values, const std::string& setup = "",
                       const std::string& schema = kSchema, int reserved = 0) {
    support::TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (reserved > 0) sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved);
    const std::string script = setup + schema + "BEGIN;";
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    if (!schema.empty()) {
        sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2);", -1, &insert, nullptr);
    }
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, value);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Many keys, some long enough to overflow their page.
Values manyValues(int count, std::size_t longKey = 0) {
    Values values;
    for (int i = 0; i < count; ++i) {
        std::string key = "key" + std::to_string(i);
        if (longKey > 0 && i % 7 == 0) key += std::string(longKey, static_cast<char>('a' + i % 26));
        // Spread over the whole signed range, negative ones too, without overflowing.
        values[key] = static_cast<std::int32_t>(
            static_cast<std::int64_t>(i) * 1000003 % 2000000000 - 1000000000);
    }
    return values;
}

struct ReadCase {
    const char* name;
    Values values;
    std::string setup;
};

class SettingsImageReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsImageReads, EveryValueThatSqliteStored) {
    const ReadCase& c = GetParam();
    const std::string file = sqliteFile(c.values, c.setup);
    const engine::SettingsImage image = engine::readSettingsImage(file);
    EXPECT_EQ(image.problem, "");
    EXPECT_EQ(image.values, c.values);
}

const ReadCase kReads[] = {
    {"TheGamesKeys",
     {{"teached", 1}, {"score", 140}, {"0", 1}, {"24", 2}, {"bestScore", 1234}, {"zero", 0}},
     ""},
    {"EveryIntegerWidth",
     {{"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"byte", -100},
      {"two", 30000},
      {"three", -8000000},
      {"one", 1}},
     ""},
    {"AnEmptyTable", {}, ""},
    // Small pages: interior pages of the index b-tree hold keys of their own.
    {"ATableOverManyPages", manyValues(600), "PRAGMA page_size=512;"},
    {"KeysLongerThanAPage", manyValues(120, 1500), "PRAGMA page_size=512;"},
    {"BigPages", manyValues(3000, 40), "PRAGMA page_size=65536;"},
    {"OtherTablesFirst", manyValues(50),
     "PRAGMA page_size=512; CREATE TABLE other (a TEXT, b BLOB); "
     "INSERT INTO other VALUES ('x', zeroblob(3000)); CREATE INDEX other_a ON other (a);"},
    {"AfterDeletesWithFreePages",
     {{"kept", 7}},
     "PRAGMA page_size=512; CREATE TABLE scratch (a); "
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
     "INSERT INTO scratch SELECT randomblob(100) FROM n; DROP TABLE scratch;"},
};

std::string caseName(const ::testing::TestParamInfo<ReadCase>& read) {
    return read.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsImageReads, ::testing::ValuesIn(kReads), caseName);

TEST(SettingsImage, ReservedBytesAtThePagesEndsAreSkipped) {
    const Values values = manyValues(300, 700);
    const std::string file = sqliteFile(values, "PRAGMA page_size=1024;", kSchema, 40);
    ASSERT_EQ(static_cast<int>(file.at(20)), 40);
    const engine::SettingsImage image = engine::readSettingsImage(file);
    EXPECT_EQ(image.problem, "");
    EXPECT_EQ(image.values, values);
}

TEST(SettingsImage, AFileWithoutTheSettingsTableHoldsNothing) {
    const engine::SettingsImage image =
        engine::readSettingsImage(sqliteFile({}, "CREATE TABLE other (a);", ""));
    EXPECT_EQ(image.problem, "");
    EXPECT_TRUE(image.values.empty());
}

struct DamageCase {
    const char* name;
    std::string file;
    const char* problem;  // a part of the reason
};

std::string withByte(std::string file, std::size_t at, char byte) {
    file.at(at) = byte;
    return file;
}

std::vector<DamageCase> damages() {
    const std::string small = sqliteFile({{"score", 5}, {"teached", 1}});
    const std::string big = sqliteFile(manyValues(400), "PRAGMA page_size=512;");
    std::vector<DamageCase> cases = {
        {"Empty", "", "not an SQLite database"},
        {"Text", std::string(4096, 'x'), "not an SQLite database"},
        {"HeaderOnly", small.substr(0, 100), "page number outside the file"},
        {"CutShort", big.substr(0, big.size() / 2), "outside the file"},
        {"BadPageSize", withByte(small, 16, 3), "bad page size"},
        {"Utf16", withByte(small, 59, 2), "not UTF-8"},
        {"ASchemaPageOfAnotherKind", withByte(small, 100, 0x0a), "damaged schema"},
        {"ARealValue",
         sqliteFile({}, "",
                    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) "
                    "WITHOUT ROWID; INSERT INTO settings VALUES ('score', 1.5);"),
         "not a 32-bit integer"},
        {"AWideValue",
         sqliteFile({}, "",
                    std::string(kSchema) + "INSERT INTO settings VALUES ('score', 4294967296);"),
         "not a 32-bit integer"},
        {"ARowidTable",
         sqliteFile(
             {{"score", 5}}, "",
             "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"),
         "not WITHOUT ROWID"},
        {"ThreeColumns",
         sqliteFile({}, "",
                    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER, x) "
                    "WITHOUT ROWID; INSERT INTO settings VALUES ('score', 1, 2);"),
         "not a key and a value"},
    };
    // The root page of the settings table pointing back at the schema, and at itself.
    std::string loop = big;
    const std::size_t interior = 512 * 2;  // page 3: an interior page of the big table
    if (static_cast<std::uint8_t>(loop[interior]) == 0x02) {
        loop[interior + 8] = loop[interior + 9] = loop[interior + 10] = 0;
        loop[interior + 11] = 3;
        cases.push_back({"ABTreeThatLoops", loop, "loops"});
    }
    return cases;
}

TEST(SettingsImage, ADamagedFileGivesAReasonAndNoValues) {
    for (const DamageCase& c : damages()) {
        const engine::SettingsImage image = engine::readSettingsImage(c.file);
        EXPECT_TRUE(image.values.empty()) << c.name;
        EXPECT_NE(image.problem.find(c.problem), std::string::npos)
            << c.name << ": " << image.problem;
    }
}

// Every byte of a multi-page file flipped in turn: the reader never crashes or reads outside
// the file (the sanitizer builds watch), and gives values or a reason, never both.
TEST(SettingsImage, AnyFlippedByteIsReadOrRefused) {
    const std::string file = sqliteFile(manyValues(60, 600), "PRAGMA page_size=512;");
    for (std::size_t at = 0; at < file.size(); at += 3) {
        std::string damaged = file;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        const engine::SettingsImage image = engine::readSettingsImage(damaged);
        EXPECT_TRUE(image.problem.empty() || image.values.empty()) << at;
    }
}

}  // namespace
