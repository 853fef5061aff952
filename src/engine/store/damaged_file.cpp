/*
 * Renames a database and its companion files as one set to a name that is free for all of them.
 * One suffix list drives both the name search and the moves, so the files still match by name
 * afterwards.
 */
#include "engine/store/damaged_file.h"

#include <array>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kCompanionSuffixes = {"", "-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.native() + suffix);
}

// Links are not followed, so a dangling link counts as present, and so does a path whose status
// cannot be read.
bool isPresent(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

bool isFreeName(const fs::path& base) {
    for (const char* suffix : kCompanionSuffixes) {
        if (isPresent(withSuffix(base, suffix))) return false;
    }
    return true;
}

}  // namespace

fs::path freeDamagedName(const fs::path& file, std::int64_t nowEpochSeconds) {
    const std::string stem = file.native() + ".damaged-" + std::to_string(nowEpochSeconds);
    fs::path candidate(stem);
    // For time 100 it tries .damaged-100, then .damaged-100.1, then .damaged-100.2.
    for (int counter = 1; !isFreeName(candidate); ++counter) {
        candidate = fs::path(stem + "." + std::to_string(counter));
    }
    return candidate;
}

MovedAside moveDamagedAside(const fs::path& file, std::int64_t nowEpochSeconds) {
    const fs::path kept = freeDamagedName(file, nowEpochSeconds);
    std::vector<std::pair<fs::path, fs::path>> done;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path from = withSuffix(file, suffix);
        // Missing files are skipped, so with nothing to move the result still carries a name and
        // no error.
        if (!isPresent(from)) continue;
        const fs::path to = withSuffix(kept, suffix);
        std::error_code error;
        fs::rename(from, to, error);
        if (error) {
            // Undone newest first; the error returned stays the one that stopped the move.
            for (auto it = done.rbegin(); it != done.rend(); ++it) {
                std::error_code ignored;
                fs::rename(it->second, it->first, ignored);
            }
            return {{}, "cannot rename " + from.string() + ": " + error.message()};
        }
        done.emplace_back(from, to);
    }
    return {kept, {}};
}

}  // namespace engine
