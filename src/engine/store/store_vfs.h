// The SQLite VFS the store writes through: the default VFS as it is, but for its sleep, which
// returns at once. SQLite sleeps while it waits on a lock: a busy handler up to its timeout,
// and, when the -shm file's locks are in a state it cannot get past (a failed unlock), retries
// for about ten seconds before it gives up with "locking protocol". One program keeps the data
// folder (DataFolderLock), so nobody else is there to wait for: a lock that fails now fails at
// once, and the store retries later on a fresh connection instead of holding the frame.
#pragma once

namespace engine {

// The name of that VFS for sqlite3_open_v2, registered on first use (not as the default). It
// wraps whatever VFS is the default at the call: each default gets its own copy.
const char* storeVfsName();

}  // namespace engine
