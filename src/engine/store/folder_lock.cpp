#include "engine/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The lock file opened for writing, or for reading only in a folder that cannot be written
// (a read-only descriptor still takes an flock).
// O_NONBLOCK: a FIFO put in its place must not hold the start-up.
int openLockFile(const std::filesystem::path& file) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (descriptor >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) {
        return descriptor;
    }
    return ::open(file.c_str(), O_RDONLY | kFlags);
}

// Whether `file` exists as anything at all (a dangling symlink too).
bool isPresent(const std::filesystem::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0;
}

}  // namespace

DataFolderLock DataFolderLock::take(const std::filesystem::path& dir) {
    if (dir.empty()) return {-1, State::Unavailable, "no data folder is known"};
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path file = dir / kFileName;
    const int descriptor = openLockFile(file);
    if (descriptor < 0) {
        const int cause = errno;
        // Nothing there and nothing can be made: the folder cannot hold a store either.
        if (!isPresent(file)) return {-1, State::Unavailable, std::strerror(cause)};
        return {-1, State::Refused, file.string() + ": " + std::strerror(cause)};
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {-1, State::Refused, file.string() + " is not a regular file"};
    }
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int cause = errno;
        ::close(descriptor);
        if (cause == EWOULDBLOCK) return {-1, State::InUse, "held by another program"};
        return {-1, State::Refused, file.string() + ": " + std::strerror(cause)};
    }
    return {descriptor, State::Held, {}};
}

DataFolderLock::DataFolderLock(int descriptor, State state, std::string reason)
    : descriptor_(descriptor), state_(state), reason_(std::move(reason)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      reason_(std::move(other.reason_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    release();
}

// Closing the descriptor ends the lock; the lock file stays, so that the next program finds
// the same file (removing it could let two programs lock two different files).
void DataFolderLock::release() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace engine
