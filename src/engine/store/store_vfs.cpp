#include "engine/store/store_vfs.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Tells SQLite that the time has passed without waiting for it.
int sleepNotAtAll(sqlite3_vfs* /*vfs*/, int microseconds) {
    return microseconds;
}

struct StoreVfs {
    std::string name;
    sqlite3_vfs vfs{};
};

}  // namespace

const char* storeVfsName() {
    // SQLite's table of VFSes is the process's own: the copies live as long as it does, one
    // per default VFS they copy (a test may put a VFS of its own first).
    static std::mutex guard;
    static std::map<const sqlite3_vfs*, std::unique_ptr<StoreVfs>> copies;
    const std::scoped_lock lock(guard);
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (base == nullptr) return nullptr;
    std::unique_ptr<StoreVfs>& copy = copies[base];
    if (!copy) {
        copy = std::make_unique<StoreVfs>();
        copy->name = "lexifuse-" + std::string(base->zName) + "-" + std::to_string(copies.size());
        // The copy keeps the base's methods and its own data (pAppData): the files it opens are
        // the base's files.
        copy->vfs = *base;
        copy->vfs.pNext = nullptr;
        copy->vfs.zName = copy->name.c_str();
        copy->vfs.xSleep = sleepNotAtAll;
        sqlite3_vfs_register(&copy->vfs, 0);
    }
    return copy->name.c_str();
}

}  // namespace engine
