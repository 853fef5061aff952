// The store: the game's settings in IndexedDB, one record a key (the key as the record's key,
// its 32-bit integer value as the record) in the object store 'settings' of the database
// '/lexifuse'. The page reads them before the game starts (loaded()); the game's store
// (engine/store/page_store.h) then queues its requests here: a frame's writes, a copy of the
// store kept aside, the removal of the database file an older page kept.
//
// Every request queued in one task of the page goes into one IndexedDB transaction, in order,
// with strict durability: a frame's writes are stored together or not at all. One transaction
// runs at a time; a transaction that fails (it aborts, say over the quota; a read throws; the
// browser closed the database) or hangs puts its requests back in front of the queue, so what
// lasts is always the store as it was after some frame. It is reported once (the game is told
// that it is not being kept) and tried again after a growing pause, at the next request and when
// the page is hidden; the first that lands tells the game it is kept again. When the database
// was cleared while playing, the next transaction writes every value again.
//
// Older pages kept an SQLite file in the object store FILE_DATA of the same database (as
// emscripten's IDBFS laid it out); its bytes are handed to the game once, which reads them and
// asks for the file to be removed in the transaction that writes what it held.
import { stillHoldsStore } from './lock.js';
import { game, keep, module, stats, withString } from './session.js';

const DATABASE = '/lexifuse';
const DATABASE_VERSION = 22;
const SETTINGS = 'settings';
const ASIDE = 'aside';
const OLDER_FILES = 'FILE_DATA';
const OLDER_DATABASE = '/lexifuse/settings.db';
// A transaction that has not ended by then has failed (its late end changes nothing).
const TRANSACTION_TIMEOUT_MS = 10000;
// The pauses before a failed transaction is tried again without a new request.
const RETRY_PAUSES_MS = [1000, 2000, 4000, 8000, 16000, 30000];

let connection = null; // the open database, or null
let connectionLost = false; // the database was closed under the page: write everything again
let storeRead = false; // the store was read at start (else nothing is overwritten)
let loadedStore = {
  readable: false,
  failure: 'the store was not read',
  records: [],
  unreadable: [],
  older: null,
};
let unreadableKeys = []; // the keys of records the page could not read, removed when kept aside
const mirror = new Map(); // every value as the game last asked to store it
let queue = []; // the requests not yet stored: functions (stores, next) => void
let running = false;
let runAgain = false;
let failures = 0; // transactions failed in a row
let failureReason = ''; // the first one's
let gameTold = false; // the game knows of this run of failures
let retryTimer = 0;

// ---- IndexedDB, as promises ----

const done = (request) =>
  new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

function forgetConnection() {
  if (connection) connection.close();
  connection = null;
  connectionLost = true;
}

function opened(request) {
  request.onupgradeneeded = () => {
    const database = request.result;
    for (const name of [SETTINGS, ASIDE]) {
      if (!database.objectStoreNames.contains(name)) database.createObjectStore(name);
    }
  };
  return done(request);
}

const complete = (database) =>
  database.objectStoreNames.contains(SETTINGS) && database.objectStoreNames.contains(ASIDE);

// The database as it is; one without the store's object stores (an older page's, made afresh
// by someone else, or half cleared) is upgraded to a version that has them.
async function openDatabase() {
  if (connection) return connection;
  let database = await opened(indexedDB.open(DATABASE));
  if (database.version < DATABASE_VERSION || !complete(database)) {
    const version = Math.max(DATABASE_VERSION, database.version + 1);
    database.close();
    database = await opened(indexedDB.open(DATABASE, version));
  }
  // Closed by the browser (site data cleared) or asked to make way for another version.
  database.onclose = () => {
    if (connection === database) {
      connection = null;
      connectionLost = true;
    }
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

// ---- Reading the store at start ----

const isValue = (value) => Number.isInteger(value) && value >= -0x80000000 && value <= 0x7fffffff;

function describe(key, value) {
  if (typeof key !== 'string') return `${String(key)} (a key that is not text)`;
  return `${key} (${typeof value === 'number' ? value : typeof value}, not a 32-bit integer)`;
}

const olderBytes = (entry) =>
  entry && entry.contents instanceof Uint8Array
    ? entry.contents
    : entry && entry.contents instanceof ArrayBuffer
      ? new Uint8Array(entry.contents)
      : new Uint8Array(0); // an entry that holds no bytes reads as a damaged file

function readRecords(database) {
  return new Promise((resolve, reject) => {
    const older = database.objectStoreNames.contains(OLDER_FILES);
    const transaction = database.transaction(older ? [SETTINGS, OLDER_FILES] : [SETTINGS], 'readonly');
    const loaded = { readable: true, failure: '', records: [], unreadable: [], older: null };
    const unreadable = [];
    transaction.oncomplete = () => resolve({ loaded, unreadable });
    transaction.onabort = () => reject(transaction.error || new Error('the read was aborted'));
    const cursor = transaction.objectStore(SETTINGS).openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return;
      if (typeof at.key === 'string' && isValue(at.value)) {
        loaded.records.push([at.key, at.value]);
      } else {
        loaded.unreadable.push(describe(at.key, at.value));
        unreadable.push(at.key);
      }
      at.continue();
    };
    if (older) {
      const file = transaction.objectStore(OLDER_FILES).get(OLDER_DATABASE);
      file.onsuccess = () => {
        if (file.result !== undefined) loaded.older = olderBytes(file.result);
      };
    }
  });
}

async function readStore() {
  let lastError;
  for (let attempt = 0; attempt < 2; ++attempt) {
    try {
      const { loaded, unreadable } = await withDatabase(readRecords);
      loadedStore = loaded;
      unreadableKeys = unreadable;
      for (const [key, value] of loaded.records) mirror.set(key, value);
      connectionLost = false;
      storeRead = true;
      return;
    } catch (error) {
      lastError = error;
    }
  }
  const reason =
    lastError && (lastError.message || lastError.name)
      ? lastError.message || lastError.name
      : String(lastError);
  loadedStore = { readable: false, failure: reason, records: [], unreadable: [], older: null };
  console.error('lexifuse: cannot read the store from IndexedDB; nothing will be kept:', lastError);
}

export function loadStore(onLoaded) {
  readStore().then(onLoaded);
  // Ask the browser not to evict the store under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

// ---- The requests, as steps of one transaction ----

// A name under ASIDE that no record holds yet: `name`, else `name`.1, .2, ...
function freeName(taken, name) {
  const names = new Set(taken.map(String));
  let free = name;
  for (let counter = 1; names.has(free); ++counter) free = `${name}.${counter}`;
  return free;
}

function putAside(stores, name, value, next) {
  const taken = stores(ASIDE).getAllKeys();
  taken.onsuccess = () => {
    const free = freeName(taken.result, name);
    if (free !== name) console.error(`lexifuse: ${name} is taken beside the store; kept it as ${free}`);
    stores(ASIDE).put({ at: new Date(), ...value }, free);
    next();
  };
}

// The values to write, key to value; writes queued one after another share one step.
const writeStep = (entries) => {
  const step = (stores, next) => {
    for (const [key, value] of step.entries) stores(SETTINGS).put(value, key);
    next();
  };
  step.entries = new Map(entries);
  return step;
};

// The records as stored before this step, under `name`; then the unreadable ones go.
const keepAsideStep = (name) => (stores, next) => {
  const keys = stores(SETTINGS).getAllKeys();
  const values = stores(SETTINGS).getAll();
  values.onsuccess = () => {
    const records = keys.result.map((key, index) => [key, values.result[index]]);
    putAside(stores, name, { records }, () => {
      for (const key of unreadableKeys) stores(SETTINGS).delete(key);
      next();
    });
  };
};

// The older page's database file goes (with any journal beside it); the copies it kept aside
// stay where they are. The file is kept under `keptAs` first when named.
const retireOlderStep = (keptAs) => (stores, next) => {
  const files = stores(OLDER_FILES);
  if (!files) return next();
  const remove = () => {
    for (const suffix of ['', '-journal', '-wal', '-shm']) files.delete(OLDER_DATABASE + suffix);
    next();
  };
  if (!keptAs) return remove();
  const file = files.get(OLDER_DATABASE);
  file.onsuccess = () => putAside(stores, keptAs, { database: file.result }, remove);
};

// Everything the game asked to store, for a database that was cleared under the page.
const writeEverythingStep = () => writeStep([...mirror]);

// ---- Running the queue ----

// One transaction of `steps`; resolves when it commits, rejects when it aborts or a step throws.
function runSteps(database, steps) {
  return new Promise((resolve, reject) => {
    const names = [SETTINGS, ASIDE];
    const older = database.objectStoreNames.contains(OLDER_FILES);
    if (older) names.push(OLDER_FILES);
    const transaction = database.transaction(names, 'readwrite', { durability: 'strict' });
    let failure = null;
    transaction.oncomplete = () => resolve();
    transaction.onabort = () =>
      reject(failure || transaction.error || new Error('the transaction was aborted'));
    const stores = (name) => (name === OLDER_FILES && !older ? null : transaction.objectStore(name));
    let index = 0;
    const next = () => {
      try {
        if (index < steps.length) steps[index++](stores, next);
      } catch (error) {
        failure = error;
        transaction.abort();
      }
    };
    next();
  });
}

function withinTimeout(milliseconds, work) {
  let timer = 0;
  const late = new Promise((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`no answer from IndexedDB in ${milliseconds} ms`)),
      milliseconds,
    );
  });
  return Promise.race([work, late]).finally(() => clearTimeout(timer));
}

async function runOnce(steps) {
  if (!storeRead) throw new Error('the stored game could not be read, so it is not overwritten');
  if (!(await stillHoldsStore())) throw new Error('another tab keeps the store now');
  return withDatabase((database) => {
    const all = connectionLost ? [writeEverythingStep(), ...steps] : steps;
    return runSteps(database, all).then(() => {
      connectionLost = false;
    });
  });
}

// Tells the game that its store is not kept (`reason` for its log) or kept again; a failure
// before the game started is told once it has.
function tellGame(kept, reason) {
  if (!game) return false;
  withString(reason, (pointer) => module._lexifuse_store_kept(game, kept ? 1 : 0, pointer));
  return true;
}

function runEnded(error, steps, started) {
  running = false;
  stats.flushes++;
  keep(stats.flushMs, performance.now() - started);
  clearTimeout(retryTimer);
  retryTimer = 0;
  if (error) {
    queue = [...steps, ...queue];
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
  if (runAgain) {
    runAgain = false;
    flushStore();
  }
}

// Stores what is queued, in one transaction. One at a time: a request during a transaction
// starts the next one when it ends, so the last frame's writes always land.
export function flushStore() {
  if (!module || !queue.length) return;
  if (running) {
    runAgain = true;
    return;
  }
  running = true;
  const started = performance.now();
  // Started after the current task, so that every request of this task joins it.
  const steps = queue;
  queue = [];
  setTimeout(() => {
    steps.push(...queue);
    queue = [];
    withinTimeout(TRANSACTION_TIMEOUT_MS, runOnce(steps)).then(
      () => runEnded(null, steps, started),
      (error) => runEnded(error, steps, started),
    );
  }, 0);
}

function request(step) {
  if (!storeRead) return;
  const last = queue[queue.length - 1];
  // While the store cannot be written the queue would grow by a step a frame: the later
  // values of a write join the one before it, which stores the same thing.
  if (last && last.entries && step.entries) {
    for (const [key, value] of step.entries) last.entries.set(key, value);
  } else {
    queue.push(step);
  }
  flushStore();
}

// The module's side (Module.page.store, see indexed_db_storage.cpp).
export const storeRequests = {
  loaded: () => loadedStore,
  write(entries) {
    for (const [key, value] of entries) mirror.set(key, value);
    request(writeStep(entries));
  },
  keepAside: (name) => request(keepAsideStep(name)),
  retireOlder: (keptAs) => request(retireOlderStep(keptAs)),
};

// A hidden page may be closed without another frame: a transaction still owed is tried now.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && failures && !running) flushStore();
});

// True while a transaction runs or another is due.
export function storeFlushing() {
  return running || runAgain;
}
