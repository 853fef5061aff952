// The browser's store on a fake page storage that records the requests in order: what the
// store reads at start, what it asks the page to store, what it keeps aside and what it says.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/page_store.h"
#include "engine/store/settings_store.h"
#include "support/temp_dir.h"

namespace {

using engine::PageStorage;
using engine::SettingsStore;
using engine::StoreHealth;
using Values = std::map<std::string, std::int32_t, std::less<>>;

// Passed to openPage as the current time. It is fixed because the names of kept copies are built
// from it, so the tests can spell out "settings.damaged-1700000000" in full.
constexpr std::int64_t kNow = 1700000000;

// What the page was asked to do, one line a request: "write k=v k=v", "aside NAME",
// "retire" or "retire NAME". `stored` is what a page that carries out every request holds.
struct PageLog {
    std::vector<std::string> requests;
    Values stored;
};

// The store takes ownership of this object, so a test cannot look into it afterwards. Everything
// worth checking therefore goes into a PageLog held by reference, which has to outlive the store.
class FakePage : public PageStorage {
public:
    FakePage(PageLog& log, Loaded loaded) : log_(log), loaded_(std::move(loaded)) {}

    // Hands out a copy of the prepared answer. Later writes do not change it; they show in the
    // log's `stored` only.
    Loaded load() override { return loaded_; }
    void write(const std::vector<engine::StoreMedium::Entry>& entries) override {
        std::string line = "write";
        for (const auto& [key, value] : entries) {
            line += " " + std::string(key) + "=" + std::to_string(value);
            // A later write of the same key replaces the earlier value. The aside and retire
            // requests leave `stored` alone, so it shows the effect of writes and nothing else.
            log_.stored[std::string(key)] = value;
        }
        // One line is added for each call, even for an empty batch, which would appear as a bare
        // "write" and fail the comparisons of requests.
        log_.requests.push_back(line);
    }
    void keepAside(std::string_view name) override {
        log_.requests.push_back("aside " + std::string(name));
    }
    void retireOlderDatabase(std::string_view keptAs) override {
        // An empty name asks for the removal alone; otherwise the line also carries the name under
        // which the old database is to be kept.
        log_.requests.push_back(keptAs.empty() ? "retire" : "retire " + std::string(keptAs));
    }
    std::string where() const override { return "the page's store"; }

private:
    PageLog& log_;
    Loaded loaded_;
};

// Members are destroyed in reverse order, so `store` goes first, while the log, the page and both
// lists still exist. The listener holds `this` and the fake page refers to `page`, so an Opened
// has to stay where it was built.
struct Opened {
    PageLog page;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    engine::Log log;
    std::unique_ptr<SettingsStore> store;

    explicit Opened(PageStorage::Loaded loaded) {
        // The listener is added before the store is opened because opening already reports, for
        // example about damaged records. Any level other than Error ends up in `infos`.
        log.addListener([this](engine::LogLevel level, std::string_view text) {
            (level == engine::LogLevel::Error ? errors : infos).emplace_back(text);
        });
        store =
            SettingsStore::openPage(std::make_unique<FakePage>(page, std::move(loaded)), log, kNow);
    }
};

PageStorage::Loaded records(std::vector<std::pair<std::string, std::int32_t>> list) {
    PageStorage::Loaded loaded;
    loaded.records = std::move(list);
    return loaded;
}

// An older page's database file, as SQLite wrote it.
std::string olderDatabase(const Values& values) {
    support::TempDir dir;
    const auto file = dir.path() / "settings.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
        "ROWID;";
    for (const auto& [key, value] : values)
        sql += "INSERT INTO settings VALUES ('" + key + "', " + std::to_string(value) + ");";
    // sqlite3_exec runs the statements one after another and stops at the first error, so this
    // single check covers the table and each insert.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Read as binary, and into the string through iterators, so zero bytes and line endings inside
    // the database survive unchanged.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageStore, PlaysWhatThePageReadAndAsksForEachFramesWritesAsOneBatch) {
    Opened opened(records({{"score", 40}, {"teached", 1}}));
    SettingsStore& store = *opened.store;
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.values(), (Values{{"score", 40}, {"teached", 1}}));
    // Values the page has just handed over are not pending, so opening alone asks for no write.
    EXPECT_TRUE(opened.page.requests.empty());

    store.setInt("score", 100);
    store.setInt("1", 2);
    store.setInt("score", 140);  // the last write of a key in a frame is the one stored
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.commit());  // nothing new: no request
    // The value is already 1, yet it is written again below: setting a key makes it pending
    // without comparing it with what is held.
    store.setInt("teached", 1);
    EXPECT_TRUE(store.commit());
    // A batch lists its keys in sorted order, not in the order they were set: "1" comes before
    // "score" although "score" was set first. The 100 never reaches the page.
    EXPECT_EQ(opened.page.requests,
              (std::vector<std::string>{"write 1=2 score=140", "write teached=1"}));
    EXPECT_EQ(store.health(), StoreHealth::Kept);
    EXPECT_TRUE(opened.errors.empty());
}

TEST(PageStore, ThePagesReportOfAStoreItCannotKeepIsTheStoresHealthAndSaidOnce) {
    Opened opened(records({}));
    SettingsStore& store = *opened.store;
    store.reportNotKept("cannot keep the store in IndexedDB: the quota is exceeded");
    store.setInt("score", 5);
    EXPECT_TRUE(store.commit());  // still asked for: the page keeps it queued and retries
    store.reportNotKept("again");
    EXPECT_EQ(store.health(), StoreHealth::NotKept);
    // Two reports were made, but only the first is logged, with its own reason; "again" leaves no
    // line.
    ASSERT_EQ(opened.errors.size(), 1u);
    EXPECT_EQ(opened.errors[0],
              "cannot write the page's store: cannot keep the store in IndexedDB: "
              "the quota is exceeded; this game will not be kept");
    store.reportKeptAgain();
    EXPECT_EQ(store.health(), StoreHealth::Kept);
    EXPECT_EQ(opened.infos.back(), "settings kept in the page's store again");
}

TEST(PageStore, UnreadableRecordsAreKeptAsideWithOneLineAndTheRestIsPlayed) {
    PageStorage::Loaded loaded = records({{"score", 40}});
    loaded.unreadable = {"bestScore (string, not a 32-bit integer)", "7 (a key that is not text)"};
    Opened opened(std::move(loaded));
    EXPECT_EQ(opened.store->values(), (Values{{"score", 40}}));
    // The copy is the only request: the readable score of 40 is played without being written back.
    EXPECT_EQ(opened.page.requests, std::vector<std::string>{"aside settings.damaged-1700000000"});
    ASSERT_EQ(opened.errors.size(), 1u);
    EXPECT_EQ(opened.errors[0],
              "the page's store held records it cannot read (bestScore (string, not a 32-bit "
              "integer), 7 (a key that is not text)); kept it as settings.damaged-1700000000 and "
              "started from the rest");
    // A repair later in the same run keeps another copy under a name of its own.
    opened.store->reportRepaired("score");
    // The time is still kNow, so the plain name is already taken; the ".1" keeps the second copy
    // from replacing the first.
    EXPECT_EQ(opened.page.requests.back(), "aside settings.damaged-1700000000.1");
    EXPECT_EQ(opened.errors.back(),
              "the page's store held stored values out of range (score); kept it as "
              "settings.damaged-1700000000.1 and repaired them");
}

TEST(PageStore, AStoreThePageCannotReadIsPlayedInMemoryAndNeverWritten) {
    PageStorage::Loaded loaded;
    loaded.readable = false;
    loaded.failure = "UnknownError";
    Opened opened(std::move(loaded));
    SettingsStore& store = *opened.store;
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.health(), StoreHealth::NotKept);
    store.setInt("score", 5);
    // The value set above is pending, but with an unreadable store commit returns false and sends
    // nothing, so what the page holds is not overwritten.
    EXPECT_FALSE(store.commit());
    store.reportRepaired("score");
    EXPECT_TRUE(opened.page.requests.empty());
    ASSERT_EQ(opened.errors.size(), 2u);
    EXPECT_EQ(opened.errors[0],
              "cannot write the page's store: it cannot be read: UnknownError; "
              "this game will not be kept");
}

TEST(PageStore, TheDatabaseOfAnOlderPageIsMovedInOnceInTheTransactionThatRemovesIt) {
    // Values is a sorted map, so the expected write lists 1, bestScore, score, teached, whatever
    // the order here.
    const Values game = {{"teached", 1}, {"score", 140}, {"1", 2}, {"bestScore", 1234}};
    PageStorage::Loaded loaded;
    // The records stay empty, which is what lets the old values move in. With a record present the
    // old database is only retired, as the next test shows.
    loaded.olderDatabase = olderDatabase(game);
    Opened opened(std::move(loaded));
    EXPECT_EQ(opened.store->values(), game);
    // Both requests of the start-up go into the page's one transaction, the values first.
    EXPECT_EQ(opened.page.requests,
              (std::vector<std::string>{"write 1=2 bestScore=1234 score=140 teached=1", "retire"}));
    EXPECT_EQ(opened.page.stored, game);
    EXPECT_TRUE(opened.errors.empty());
    ASSERT_EQ(opened.infos.size(), 1u);
    EXPECT_EQ(opened.infos[0],
              "moved 4 settings from the database an older version of the page "
              "kept into the page's store");
    EXPECT_FALSE(opened.store->commit());  // nothing left pending
}

TEST(PageStore, AnOlderDatabaseBesideAStoreIsRemovedWithoutTouchingTheStore) {
    PageStorage::Loaded loaded = records({{"score", 7}});
    loaded.olderDatabase = olderDatabase({{"score", 140}});
    Opened opened(std::move(loaded));
    // The store's own 7 wins over the old database's 140, and the missing name after "retire"
    // shows that no copy is kept.
    EXPECT_EQ(opened.store->values(), (Values{{"score", 7}}));
    EXPECT_EQ(opened.page.requests, std::vector<std::string>{"retire"});
}

TEST(PageStore, ADamagedOlderDatabaseIsKeptAsideWithOneLineAndTheGameStartsAfresh) {
    // The last file is a real database cut to 1500 bytes. It still begins with SQLite's 100-byte
    // header, so the damage lies behind a valid start.
    for (const std::string& file : {std::string("not a database"), std::string(),
                                    olderDatabase({{"score", 140}}).substr(0, 1500)}) {
        PageStorage::Loaded loaded;
        loaded.olderDatabase = file;
        Opened opened(std::move(loaded));
        EXPECT_TRUE(opened.store->values().empty());
        // Keeping the copy and removing the old database are one request here, with no separate
        // "aside" and no write, since no value was recovered.
        EXPECT_EQ(opened.page.requests,
                  std::vector<std::string>{"retire settings.damaged-1700000000"});
        ASSERT_EQ(opened.errors.size(), 1u);
        // Only the two ends of the message are compared, because the reason in parentheses may
        // differ between the three files.
        EXPECT_TRUE(opened.errors[0].starts_with(
            "the settings database an older version of the page kept is damaged ("))
            << opened.errors[0];
        EXPECT_TRUE(opened.errors[0].ends_with(
            "); kept it as settings.damaged-1700000000 and started a fresh one"))
            << opened.errors[0];
    }
}

}  // namespace
