// Keeping a damaged database aside instead of throwing it away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct MovedAside {
    std::filesystem::path kept;  // the new name of the database file; empty when the move failed
    std::string error;           // why the move failed
};

// FILE.damaged-<epoch seconds>, or with a counter (FILE.damaged-<seconds>.1, ...) when that name or
// one of its -wal and -shm companions is taken.
std::filesystem::path freeDamagedName(const std::filesystem::path& file,
                                      std::int64_t nowEpochSeconds);

// Renames FILE to FILE.damaged-<epoch seconds> and its FILE-wal and FILE-shm companions to
// FILE.damaged-<epoch seconds>-wal and -shm, so the kept set still opens as one database.
// A name already taken gets a counter (FILE.damaged-<seconds>.1, ...): nothing is overwritten.
// All or nothing: when one rename fails the others are undone, and nothing is ever deleted.
MovedAside moveDamagedAside(const std::filesystem::path& file, std::int64_t nowEpochSeconds);

}  // namespace engine
