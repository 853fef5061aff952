// The store: the module's folder kept in IndexedDB, read once at start and copied back after
// each frame that wrote to it. The database is laid out as emscripten's IDBFS lays it out (the
// database '/lexifuse', version 21, one entry a file in FILE_DATA: { timestamp, mode,
// contents } under the file's path), so a store kept by an older page loads as it is.
//
// Every copy is one transaction that writes each file that changed or is missing from the
// database (site data cleared while playing comes back whole) and deletes what the folder no
// longer holds. A copy that fails (the transaction aborts, say over the quota; a read throws;
// the browser closed the database) or hangs is reported once: the game is told that it is not
// being kept. The files stay in memory and the copy is tried again on the next frame that
// writes, after a growing pause and when the page is hidden; the first copy that lands tells
// the game it is kept again. A stored entry the page cannot read is kept aside under
// ASIDE_FOLDER and the game starts without it.
import { stillHoldsStore } from './lock.js';
import { game, keep, module, stats, withString } from './session.js';

const STORE_FOLDER = '/lexifuse';
const DATABASE = '/lexifuse';
const DATABASE_VERSION = 21;
const FILES = 'FILE_DATA';
const ASIDE_FOLDER = '/lexifuse.unreadable/';
// A copy that has not ended by then has failed (its late end changes nothing).
const COPY_TIMEOUT_MS = 10000;
// The pauses before a failed copy is tried again without a new write.
const RETRY_PAUSES_MS = [1000, 2000, 4000, 8000, 16000, 30000];

let connection = null; // the open database, or null
let storeRead = false; // the stored entries were read at start (else nothing is overwritten)
// For each file in the database as this page last wrote or read it: its modification time,
// or null when it is to be written again whatever its time.
const copied = new Map();
let flushing = false;
let flushAgain = false;
let failures = 0; // copies failed in a row
let failureReason = ''; // the first one's
let gameTold = false; // the game knows of this run of failures
let retryTimer = 0;

// ---- IndexedDB, as promises ----

const done = (request) =>
  new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

// Forgets the connection: the next copy opens the database afresh (and makes it again when
// the site's data was cleared).
function forgetConnection() {
  if (connection) connection.close();
  connection = null;
  copied.clear();
}

function opened(request) {
  request.onupgradeneeded = () => {
    const files = request.result.objectStoreNames.contains(FILES)
      ? request.transaction.objectStore(FILES)
      : request.result.createObjectStore(FILES);
    if (!files.indexNames.contains('timestamp'))
      files.createIndex('timestamp', 'timestamp', { unique: false });
  };
  return done(request);
}

// The database as it is; one without the files' object store (made afresh by someone else,
// or half cleared) is upgraded to a version that has it.
async function openDatabase() {
  if (connection) return connection;
  let database = await opened(indexedDB.open(DATABASE));
  if (database.version < DATABASE_VERSION || !database.objectStoreNames.contains(FILES)) {
    const version = Math.max(DATABASE_VERSION, database.version + 1);
    database.close();
    database = await opened(indexedDB.open(DATABASE, version));
  }
  // Closed by the browser (site data cleared) or asked to make way for another version.
  database.onclose = () => {
    if (connection === database) connection = null;
    copied.clear();
  };
  database.onversionchange = () => {
    if (connection === database) forgetConnection();
    else database.close();
  };
  connection = database;
  return database;
}

// Runs `use(database)`; a connection the browser closed since it was opened is opened again once.
async function withDatabase(use) {
  try {
    return await use(await openDatabase());
  } catch (error) {
    forgetConnection();
    if (!error || error.name !== 'InvalidStateError') throw error;
    return use(await openDatabase());
  }
}

// The transaction's end: resolves when it commits, rejects when it aborts.
const committed = (transaction) =>
  new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error || new Error('the transaction was aborted'));
  });

const folderKeys = () => IDBKeyRange.bound(STORE_FOLDER + '/', STORE_FOLDER + '/\uffff');

// ---- The folder in the module's file system ----

// The files and folders under the store's folder: path to { mode, mtime }.
function localEntries() {
  const FS = module.FS;
  const entries = new Map();
  const visit = (folder) => {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode) && !FS.isDir(stat.mode)) continue;
      entries.set(path, { mode: stat.mode, mtime: stat.mtime.getTime() });
      if (FS.isDir(stat.mode)) visit(path);
    }
  };
  visit(STORE_FOLDER);
  return entries;
}

function storedValue(path, entry) {
  const value = { timestamp: new Date(entry.mtime), mode: entry.mode };
  if (module.FS.isFile(entry.mode)) value.contents = module.FS.readFile(path);
  return value;
}

// ---- Copying the folder to IndexedDB ----

// One copy in one transaction: what changed or is missing is written, what is gone deleted.
// Resolves when the transaction commits; rejects when it aborts or a step of it throws.
function copyFolder(database) {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction([FILES], 'readwrite');
    const files = transaction.objectStore(FILES);
    const written = new Map();
    const removed = [];
    let failure = null;
    transaction.oncomplete = () => {
      for (const [path, mtime] of written) copied.set(path, mtime);
      for (const path of removed) copied.delete(path);
      resolve();
    };
    transaction.onabort = () => reject(failure || transaction.error || new Error('the copy was aborted'));
    const keys = files.getAllKeys(folderKeys());
    keys.onsuccess = () => {
      try {
        const stored = new Set(keys.result.map(String));
        const local = localEntries();
        const readAt = Date.now();
        for (const [path, entry] of local) {
          if (stored.has(path) && copied.get(path) === entry.mtime) continue;
          files.put(storedValue(path, entry), path);
          // A file changed in this very millisecond may change again with the same time.
          written.set(path, entry.mtime < readAt ? entry.mtime : null);
        }
        for (const path of stored) {
          if (local.has(path)) continue;
          files.delete(path);
          removed.push(path);
        }
      } catch (error) {
        failure = error;
        transaction.abort();
      }
    };
  });
}

function copyWithin(milliseconds, copy) {
  let timer = 0;
  const late = new Promise((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`no answer from IndexedDB in ${milliseconds} ms`)),
      milliseconds,
    );
  });
  return Promise.race([copy, late]).finally(() => clearTimeout(timer));
}

async function copyOnce() {
  if (!storeRead) throw new Error('the stored game could not be read, so it is not overwritten');
  if (!(await stillHoldsStore())) throw new Error('another tab keeps the store now');
  return withDatabase(copyFolder);
}

// Tells the game that its store is not kept (`reason` for its log) or kept again; a failure
// before the game started is told once it has.
function tellGame(kept, reason) {
  if (!game) return false;
  withString(reason, (pointer) => module._lexifuse_store_kept(game, kept ? 1 : 0, pointer));
  return true;
}

function copyEnded(error, started) {
  flushing = false;
  stats.flushes++;
  keep(stats.flushMs, performance.now() - started);
  clearTimeout(retryTimer);
  retryTimer = 0;
  if (error) {
    stats.flushFailures = (stats.flushFailures || 0) + 1;
    if (failures++ === 0) {
      failureReason = 'cannot keep the store in IndexedDB: ' + (error.message || error.name || String(error));
      console.error('lexifuse: ' + failureReason + '; keeping the changes and trying again');
    }
    if (!gameTold) gameTold = tellGame(false, failureReason);
    const pause = RETRY_PAUSES_MS[Math.min(failures - 1, RETRY_PAUSES_MS.length - 1)];
    retryTimer = setTimeout(flushStore, pause);
  } else if (failures) {
    failures = 0;
    if (gameTold) tellGame(true, '');
    gameTold = false;
  }
  stats.storeKept = failures === 0;
  if (flushAgain) {
    flushAgain = false;
    flushStore();
  }
}

// Copies the store's files to IndexedDB. One copy at a time: a request during a copy starts
// the next copy when it ends, so the last frame's writes always land.
export function flushStore() {
  if (!module) return;
  if (flushing) {
    flushAgain = true;
    return;
  }
  flushing = true;
  const started = performance.now();
  copyWithin(COPY_TIMEOUT_MS, copyOnce()).then(
    () => copyEnded(null, started),
    (error) => copyEnded(error, started),
  );
}

// ---- Reading the store at start ----

const SAFE_PATH = /^\/lexifuse(\/(?!\.\.?(\/|$))[^/]+)+$/;

// How a stored entry goes into the folder: 'file', 'folder', or null when the page cannot read it.
function entryKind(path, value) {
  if (!SAFE_PATH.test(path) || !value || typeof value !== 'object' || typeof value.mode !== 'number')
    return null;
  if (module.FS.isDir(value.mode)) return 'folder';
  if (!module.FS.isFile(value.mode)) return null;
  return value.contents instanceof Uint8Array || value.contents instanceof ArrayBuffer ? 'file' : null;
}

const validTime = (value) => value.timestamp instanceof Date && Number.isFinite(value.timestamp.getTime());

function placeEntry(path, value, kind) {
  const FS = module.FS;
  if (kind === 'folder') {
    FS.mkdirTree(path);
  } else {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(value.contents));
  }
  // An entry without a usable time gets one now, and is written again at the next copy.
  const time = validTime(value) ? value.timestamp.getTime() : Date.now();
  FS.utime(path, time, time);
  copied.set(path, validTime(value) ? time : null);
}

function readEntries(database) {
  const transaction = database.transaction([FILES], 'readonly');
  const entries = [];
  const end = committed(transaction);
  const cursor = transaction.objectStore(FILES).openCursor(folderKeys());
  cursor.onsuccess = () => {
    if (!cursor.result) return;
    entries.push([String(cursor.result.primaryKey), cursor.result.value]);
    cursor.result.continue();
  };
  return end.then(() => entries);
}

// Moves entries the page cannot read out of the folder's keys, each in one transaction with
// its copy, and says so once for each.
async function keepAside(unreadable) {
  if (!unreadable.length) return;
  const stamp = Date.now();
  await withDatabase((database) => {
    const transaction = database.transaction([FILES], 'readwrite');
    const files = transaction.objectStore(FILES);
    for (const [path, value] of unreadable) {
      const aside = ASIDE_FOLDER + path.slice(STORE_FOLDER.length + 1).replaceAll('/', '%2F') + '.' + stamp;
      files.put(value, aside);
      files.delete(path);
      console.error(`lexifuse: cannot read ${path} in the browser's store; kept it aside as ${aside}`);
    }
    return committed(transaction);
  });
}

async function readStore() {
  let lastError;
  for (let attempt = 0; attempt < 2; ++attempt) {
    try {
      const entries = await withDatabase(readEntries);
      const unreadable = [];
      for (const [path, value] of entries) {
        const kind = entryKind(path, value);
        if (kind) placeEntry(path, value, kind);
        else unreadable.push([path, value]);
      }
      await keepAside(unreadable).catch((error) =>
        console.error('lexifuse: cannot keep unreadable entries of the store aside:', error),
      );
      storeRead = true;
      return;
    } catch (error) {
      lastError = error;
    }
  }
  console.error('lexifuse: cannot read the store from IndexedDB; nothing will be kept:', lastError);
}

export function loadStore(onLoaded) {
  module.FS.mkdir(STORE_FOLDER);
  readStore().then(onLoaded);
  // Ask the browser not to evict the store under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

// A hidden page may be closed without another frame: a copy still owed is tried now.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && failures && !flushing) flushStore();
});

// True while a copy runs or another is due.
export function storeFlushing() {
  return flushing || flushAgain;
}
