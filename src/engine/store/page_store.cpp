// The browser's store: SettingsStore on the page's storage (page_store.h).
#include "engine/store/page_store.h"

#include <functional>
#include <map>
#include <memory>

#include "engine/store/settings_image.h"
#include "engine/store/settings_store.h"
#include "engine/store/store_lines.h"

namespace engine {

namespace {

// The page's storage as the store's medium. Writes are queued by the page, so they do not fail
// here: the page reports a batch it cannot keep through the store's health.
class PageMedium : public StoreMedium {
public:
    PageMedium(std::unique_ptr<PageStorage> storage, std::int64_t nowEpochSeconds)
        : storage_(std::move(storage)), nowEpochSeconds_(nowEpochSeconds) {}

    PageStorage& storage() { return *storage_; }

    // settings.damaged-<epoch seconds>, with a counter after the first of a run.
    std::string freeAsideName() {
        std::string name = "settings.damaged-" + std::to_string(nowEpochSeconds_);
        if (keptAside_++ > 0) name += "." + std::to_string(keptAside_ - 1);
        return name;
    }

    std::optional<std::string> write(const std::vector<Entry>& entries) override {
        storage_->write(entries);
        return std::nullopt;
    }

    std::string keepRepairedCopy(std::string_view repaired, std::int64_t) override {
        const std::string name = freeAsideName();
        storage_->keepAside(name);
        return storage_->where() + " held " + std::string(repaired) + "; kept it as " + name +
               " and repaired them";
    }

    std::string savedAgainLine() const override {
        return "settings saved to " + storage_->where() + " again";
    }

private:
    std::unique_ptr<PageStorage> storage_;
    std::int64_t nowEpochSeconds_;
    int keptAside_ = 0;
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The database an older page kept is read once: its values become the store's, written in the
// same transaction that removes the file. A file that cannot be read is kept aside instead.
void moveInOlderDatabase(std::string_view file,
                         std::map<std::string, std::int32_t, std::less<>>& values,
                         PageMedium& medium, Log& log) {
    PageStorage& storage = medium.storage();
    if (!values.empty()) {
        // Moved in before (the page was closed before the file was removed): the store wins.
        storage.retireOlderDatabase({});
        return;
    }
    SettingsImage image = readSettingsImage(file);
    if (!image.problem.empty()) {
        const std::string name = medium.freeAsideName();
        storage.retireOlderDatabase(name);
        log.error("the settings database an older version of the page kept is damaged (" +
                  image.problem + "); kept it as " + name + " and started a fresh one");
        return;
    }
    values = std::move(image.values);
    std::vector<StoreMedium::Entry> entries(values.begin(), values.end());
    storage.write(entries);
    storage.retireOlderDatabase({});
    log.info("moved " + std::to_string(values.size()) +
             " settings from the database an older version of the page kept into " +
             storage.where());
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::openPage(std::unique_ptr<PageStorage> storage,
                                                       Log& log, std::int64_t nowEpochSeconds) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->log_ = &log;
    store->nowEpochSeconds_ = nowEpochSeconds;
    store->where_ = storage->where();
    store->keptIn_ = storage->where();
    PageStorage::Loaded loaded = storage->load();
    if (!loaded.readable) {
        store->notKeptAtStart_ = true;
        log.error(cannotWriteLine(store->where_, "it cannot be read: " + loaded.failure));
        return store;
    }
    for (auto& [key, value] : loaded.records)
        store->values_[key] = value;

    auto medium = std::make_unique<PageMedium>(std::move(storage), nowEpochSeconds);
    if (!loaded.unreadable.empty()) {
        const std::string name = medium->freeAsideName();
        medium->storage().keepAside(name);
        log.error(store->where_ + " held records it cannot read (" + joined(loaded.unreadable) +
                  "); kept it as " + name + " and started from the rest");
    }
    if (loaded.olderDatabase)
        moveInOlderDatabase(*loaded.olderDatabase, store->values_, *medium, log);
    store->keepOn(std::move(medium));
    return store;
}

}  // namespace engine
