// A test VFS that makes SQLite's file calls fail on purpose, as SQLite's own tests do: it wraps
// the default VFS and fails the Nth call of one kind (open, write, sync, lock, -shm unlock),
// once (a transient fault) or from then on until it is cleared (a persistent one). While armed it
// is SQLite's default VFS, so the store's own VFS (store_vfs.h) wraps it; it is one object for
// the whole test program, because SQLite keeps pointers to every VFS it has seen.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace support {

class FaultyVfs {
public:
    // Lock: the database file's locks and the -shm file's (taking them, not letting go).
    enum class Call { Open, Write, Sync, Lock, ShmUnlock };
    enum class Lasting { Once, UntilCleared };

    static FaultyVfs& instance() {
        static FaultyVfs vfs;
        return vfs;
    }

    // Becomes the default VFS without a fault yet, so that a store opened now goes through it
    // (the store's own VFS wraps the default of the moment it opens).
    void install() {
        countdown_ = 0;
        failing_ = false;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // From now on, the `nth` call of `call` (1: the next one) fails, and with UntilCleared every
    // one after it too. The VFS becomes the default until clear().
    void failAt(Call call, int nth, Lasting lasting) {
        call_ = call;
        countdown_ = nth;
        lasting_ = lasting;
        failing_ = false;
        failures_ = 0;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // No more faults; the wrapped VFS is the default again.
    void clear() {
        countdown_ = 0;
        failing_ = false;
        sqlite3_vfs_register(base_, 1);
    }
    int failures() const { return failures_; }  // the calls failed since failAt()
    int sleeps() const { return sleeps_; }      // the sleeps asked of this VFS, ever

private:
    struct File {
        sqlite3_file base;  // first: SQLite sees a File as an sqlite3_file
        sqlite3_file* real;
        FaultyVfs* owner;
    };

    FaultyVfs() : base_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *base_;
        vfs_.zName = "lexifuse-test-faulty";
        vfs_.pNext = nullptr;
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(sizeof(File));
        vfs_.xOpen = open;
        vfs_.xSleep = sleep;
        makeMethods();
    }

    static FaultyVfs& of(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

    // Whether this call of `call` is to fail.
    bool fails(Call call) {
        if (call != call_) return false;
        if (!failing_) {
            if (countdown_ == 0 || --countdown_ > 0) return false;
            failing_ = lasting_ == Lasting::UntilCleared;
        }
        ++failures_;
        return true;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        FaultyVfs& self = of(vfs);
        File& wrapper = of(file);
        std::memset(&wrapper, 0, sizeof wrapper);
        if (self.fails(Call::Open)) return SQLITE_CANTOPEN;
        wrapper.owner = &self;
        wrapper.real = static_cast<sqlite3_file*>(sqlite3_malloc(self.base_->szOsFile));
        if (wrapper.real == nullptr) return SQLITE_NOMEM;
        std::memset(wrapper.real, 0, static_cast<std::size_t>(self.base_->szOsFile));
        const int opened = self.base_->xOpen(self.base_, name, wrapper.real, flags, outFlags);
        if (opened != SQLITE_OK || wrapper.real->pMethods == nullptr) {
            if (wrapper.real->pMethods) wrapper.real->pMethods->xClose(wrapper.real);
            sqlite3_free(wrapper.real);
            wrapper.real = nullptr;
            return opened != SQLITE_OK ? opened : SQLITE_CANTOPEN;
        }
        wrapper.base.pMethods = &self.methods_;
        return SQLITE_OK;
    }
    static int sleep(sqlite3_vfs* vfs, int microseconds) {
        FaultyVfs& self = of(vfs);
        ++self.sleeps_;
        return self.base_->xSleep(self.base_, microseconds);
    }

    static const sqlite3_io_methods& real(sqlite3_file* file) { return *of(file).real->pMethods; }

    void makeMethods() {
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* file) {
            File& wrapper = of(file);
            const int closed = wrapper.real->pMethods->xClose(wrapper.real);
            sqlite3_free(wrapper.real);
            wrapper.real = nullptr;
            return closed;
        };
        methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return real(f).xRead(of(f).real, data, amount, offset);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            if (of(f).owner->fails(Call::Write)) return SQLITE_IOERR_WRITE;
            return real(f).xWrite(of(f).real, data, amount, offset);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f).xTruncate(of(f).real, size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            if (of(f).owner->fails(Call::Sync)) return SQLITE_IOERR_FSYNC;
            return real(f).xSync(of(f).real, flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f).xFileSize(of(f).real, size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) {
            if (of(f).owner->fails(Call::Lock)) return SQLITE_IOERR_LOCK;
            return real(f).xLock(of(f).real, level);
        };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return real(f).xUnlock(of(f).real, level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f).xCheckReservedLock(of(f).real, out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f).xFileControl(of(f).real, op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f).xSectorSize(of(f).real); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f).xDeviceCharacteristics(of(f).real);
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return real(f).xShmMap(of(f).real, page, size, extend, p);
        };
        // A failed unlock leaves the lock held, as the system call that failed would.
        methods_.xShmLock = [](sqlite3_file* f, int offset, int count, int flags) {
            const bool unlock = (flags & SQLITE_SHM_UNLOCK) != 0;
            if (of(f).owner->fails(unlock ? Call::ShmUnlock : Call::Lock)) {
                return SQLITE_IOERR_SHMLOCK;
            }
            return real(f).xShmLock(of(f).real, offset, count, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f).xShmBarrier(of(f).real); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return real(f).xShmUnmap(of(f).real, deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
            return real(f).xFetch(of(f).real, offset, amount, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
            return real(f).xUnfetch(of(f).real, offset, p);
        };
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    Call call_ = Call::Open;
    int countdown_ = 0;
    Lasting lasting_ = Lasting::Once;
    bool failing_ = false;
    int failures_ = 0;
    int sleeps_ = 0;
};

}  // namespace support
