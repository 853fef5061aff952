// PageStorage: the browser page's lasting storage as the store sees it (the browser backend
// keeps it in IndexedDB; tests use a fake). SettingsStore::openPage puts the store on it.
//
// The page reads its storage once before the game starts and hands it over with load(). Every
// later request is queued, and the page carries out all the requests queued in one task of the
// page in one storage transaction, in order: a frame's writes are stored together or not at
// all, and a batch that fails stays queued in front of later ones, so that what lasts is always
// the store as it was after some frame. The page says when it cannot keep what was queued, and
// when it keeps it again (SettingsStore::reportNotKept, reportKeptAgain).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/store_medium.h"

namespace engine {

class PageStorage {
public:
    struct Loaded {
        // False when the page could not read its storage at all: nothing is written then, so
        // that a store that is there but unreadable for now is not overwritten.
        bool readable = true;
        std::string failure;  // why, when not readable
        std::vector<std::pair<std::string, std::int32_t>> records;
        // Records the page could not read (a key that is not text, a value that is not a 32-bit
        // integer), named for the log.
        std::vector<std::string> unreadable;
        // The SQLite database file an older page kept, byte for byte, when it is still there.
        std::optional<std::string> olderDatabase;
    };

    virtual ~PageStorage() = default;

    virtual Loaded load() = 0;
    // Stores the entries (one batch).
    virtual void write(const std::vector<StoreMedium::Entry>& entries) = 0;
    // Keeps a copy of the records as stored before this request under `name` beside the store,
    // and removes the records load() could not read.
    virtual void keepAside(std::string_view name) = 0;
    // Removes the older page's database file; when `keptAs` is not empty, it is kept aside
    // under that name first.
    virtual void retireOlderDatabase(std::string_view keptAs) = 0;
    // Where the store lives, for the log lines.
    virtual std::string where() const = 0;
};

}  // namespace engine
