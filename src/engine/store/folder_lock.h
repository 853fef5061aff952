// One program per data folder: an advisory lock (flock) on a lock file in the folder, held for
// as long as the lock object lives. A second program on the same folder finds it held.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class State {
        Held,         // this program holds the folder
        InUse,        // another program holds it
        Refused,      // the lock file is there but cannot be locked (not a regular file, ...)
        Unavailable,  // no lock file can be made (the folder cannot be created or written)
    };

    // The name of the lock file inside the data folder.
    static constexpr const char* kFileName = "lexifuse.lock";

    // Takes the lock of `dir` without waiting, creating the folder and the lock file when missing.
    // An empty `dir` is Unavailable. A lock file that is a symlink, a folder or anything but a
    // regular file is Refused: it is never followed or opened for waiting.
    static DataFolderLock take(const std::filesystem::path& dir);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State state() const { return state_; }
    const std::string& reason() const { return reason_; }  // why it is not Held

private:
    DataFolderLock(int descriptor, State state, std::string reason);
    void release();

    int descriptor_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
};

}  // namespace engine
