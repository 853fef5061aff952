// Opening and loading a store from arbitrary bytes: the first two bytes give the length of the
// database file, the rest is its -wal file. Whatever the bytes, opening never crashes, and the
// store it gives keeps what it is told: a value written and committed reads back after a
// reopen, and nothing is lost (a damaged file is kept aside, never deleted).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, in memory when the system has /dev/shm: the store syncs every commit.
const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = (base / "lexifuse_fuzz_store.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t keptAsideCount(const fs::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("settings.db.damaged-")) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t dbLength = size < 2 ? 0 : (std::size_t{data[0]} << 8 | data[1]);
    const std::string_view rest = input.substr(std::min<std::size_t>(size, 2));
    const std::string_view db = rest.substr(0, std::min(dbLength, rest.size()));
    const std::string_view wal = rest.substr(db.size());
    writeBytes(dir / "settings.db", db);
    if (!wal.empty()) writeBytes(dir / "settings.db-wal", wal);

    engine::Log log;
    {
        auto store = engine::SettingsStore::openDirectory(dir, log, 1'800'000'000);
        if (!store->isPersistent()) std::abort();  // a folder that can be written always is
        store->setInt("score", 4321);
        store->commit();
    }
    const std::size_t keptBefore = keptAsideCount(dir);
    auto reopened = engine::SettingsStore::openDirectory(dir, log, 1'800'000'001);
    if (reopened->getInt("score") != 4321) std::abort();
    if (keptAsideCount(dir) != keptBefore) std::abort();  // its own writes are never damaged
    return 0;
}
