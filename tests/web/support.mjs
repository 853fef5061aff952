// The browser tests' harness: the built site on a local server, Debian's chromium started
// with a profile of its own (so a test can kill it and start it again on the same profile),
// a phone's screen with touch, real touch taps at the positions window.lexifuse.dump()
// reports, and stored values put into the browser's store before the page starts.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from '../../web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.LEXIFUSE_SITE || join(root, 'build', 'web', 'site');

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const CANVAS_WIDTH = 1080;
const CANVAS_HEIGHT = 1920;

// The chromium on PATH (or LEXIFUSE_CHROMIUM).
export function chromiumPath() {
  if (process.env.LEXIFUSE_CHROMIUM) return process.env.LEXIFUSE_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {
    encoding: 'utf8',
  });
  const path = found.stdout.trim();
  if (!path) throw new Error('chromium is not installed (tools/install-deps.sh installs it)');
  return path;
}

export async function startServer() {
  const server = await serveSite(siteDir, 0);
  return {
    server,
    url: (query = '') => `http://127.0.0.1:${server.address().port}/${query}`,
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

// Chromium with its own profile folder, driven over the DevTools protocol. Without the
// background-networking flags it keeps trying to reach outside hosts.
export async function startBrowser(profile = mkdtempSync(join(tmpdir(), 'lexifuse-profile-'))) {
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--no-default-browser-check',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    'about:blank',
  ];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(chromiumPath(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + seen)), 30000);
    child.stderr.on('data', (chunk) => {
      seen += chunk;
      const match = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    child.once('exit', (code) => reject(new Error(`chromium ended (${code}):\n${seen}`)));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    profile,
    browser,
    context,
    // Ends chromium at once, as a crash or a killed browser would: nothing is shut down.
    async kill() {
      child.kill('SIGKILL');
      await exited;
    },
    async close() {
      await browser.close().catch(() => {});
      child.kill('SIGTERM');
      await exited;
    },
    // Best effort: chromium's helper processes may still be writing for a moment.
    removeProfile() {
      try {
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (error) {
        console.error(`cannot remove ${profile}: ${error.message}`);
      }
    },
  };
}

// A page with a phone's screen and touch input.
export async function phonePage(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: PHONE.width,
    height: PHONE.height,
    deviceScaleFactor: PHONE.deviceScaleFactor,
    mobile: true,
  });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  return { page, cdp };
}

// A phone page on an empty store: the site's origin data is cleared before the game loads.
export async function freshPhone(context, server) {
  const phone = await phonePage(context);
  await phone.page.goto(server.url('version.txt'));
  // One kind at a time: clearing 'all' at once now and then never answers while a closed
  // page's writes (the fonts it put in the offline cache, its store) are still settling.
  for (const storageTypes of ['indexeddb', 'local_storage', 'service_workers', 'cache_storage']) {
    await phone.cdp.send('Storage.clearDataForOrigin', {
      origin: new URL(server.url()).origin,
      storageTypes,
    });
  }
  return phone;
}

export async function openGame(phone, url) {
  await phone.page.goto(url);
  await phone.page.waitForFunction(() => window.lexifuse !== undefined);
  await phone.page.evaluate(() => window.lexifuse.ready);
}

export async function dump(page, path = '') {
  return page.evaluate((p) => window.lexifuse.dump(p), path);
}

export async function stored(page) {
  return page.evaluate(() => window.lexifuse.stored());
}

export async function trace(page) {
  return page.evaluate(() => window.lexifuse.trace());
}

// The dump line of the element at `path` itself, parsed.
export async function element(page, path) {
  const lines = (await dump(page, path)).split('\n');
  const line = lines.find((l) => l.startsWith(`element ${path} `));
  if (!line) return null;
  const match = /^element (\S+) (shown|hidden) at (-?[\d.e+-]+) (-?[\d.e+-]+)(?: text (.*))?$/.exec(line);
  return {
    path,
    shown: match[2] === 'shown',
    x: Number(match[3]),
    y: Number(match[4]),
    text: match[5] === undefined ? undefined : JSON.parse(match[5]),
  };
}

// The page point of a canvas point.
export async function screenPoint(phone, x, y) {
  const box = await phone.page.evaluate(() => {
    const r = document.getElementById('game').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return {
    x: box.left + ((x + CANVAS_WIDTH / 2) / CANVAS_WIDTH) * box.width,
    y: box.top + ((CANVAS_HEIGHT / 2 - y) / CANVAS_HEIGHT) * box.height,
  };
}

// A real touch (touch start and end through the browser's input) at a canvas point.
export async function touchAt(phone, x, y) {
  const point = await screenPoint(phone, x, y);
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Taps the centre of the element at `path`, which must be shown.
export async function tap(phone, path) {
  const found = await waitFor(phone.page, path, (e) => e.shown);
  await touchAt(phone, found.x, found.y);
}

// How often a wait looks again at what it waits for.
const POLL_MS = 20;

// Calls `probe` until `test` holds for its answer, and returns that answer; after `timeout` ms
// it fails, naming `what` it waited for and the last answer.
export async function until(probe, test, { timeout = 15000, what = 'a condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const last = await probe();
    if (test(last)) return last;
    if (Date.now() >= deadline) {
      throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Waits until the element at `path` satisfies `test` (and exists); returns it.
export async function waitFor(page, path, test = (e) => e.shown, timeout = 15000) {
  return until(
    () => element(page, path),
    (e) => e !== null && test(e),
    { timeout, what: path },
  );
}

// Waits until the element at `path` satisfies `test` and stands still (the same position in
// two looks a frame or more apart): an entrance or a slide is over. Returns it.
export async function waitForSettled(page, path, test = (e) => e.shown, timeout = 15000) {
  let last = null;
  return until(
    async () => {
      const previous = last;
      last = await element(page, path);
      return { previous, now: last };
    },
    ({ previous, now }) =>
      now !== null && test(now) && previous !== null && now.x === previous.x && now.y === previous.y,
    { timeout, what: `${path} to settle` },
  ).then(({ now }) => now);
}

export async function waitForStored(page, test, timeout = 15000) {
  return until(() => stored(page), test, { timeout, what: 'the store' });
}

export async function stats(page) {
  return page.evaluate(() => window.lexifuse.stats());
}

// Waits until the page's statistics satisfy `test`; returns them.
export async function waitForStats(page, test, what, timeout = 15000) {
  return until(() => stats(page), test, { timeout, what });
}

// Waits until at most `allowed` game frames run within one second of the page's clock (the
// looping animations rest a while after the last input); returns the statistics then.
export async function atRest(page, allowed = 0, timeout = 30000) {
  await page.waitForFunction(
    (most) => {
      const now = performance.now();
      const samples = (window.lexifuseTestRest ??= []);
      samples.push({ at: now, framesRun: window.lexifuse.stats().framesRun });
      // The oldest sample kept is the newest one at least a second old.
      while (samples.length > 1 && now - samples[1].at >= 1000) samples.shift();
      const quiet =
        now - samples[0].at >= 1000 && samples[samples.length - 1].framesRun - samples[0].framesRun <= most;
      if (quiet) delete window.lexifuseTestRest;
      return quiet;
    },
    allowed,
    { polling: 'raf', timeout },
  );
  return stats(page);
}

// Waits until the page has drawn nothing for `frames` animation frames in a row.
export async function drawingStopped(page, frames = 10, timeout = 15000) {
  await page.waitForFunction(
    (count) => {
      const drawn = window.lexifuse.stats().framesDrawn;
      const seen = (window.lexifuseTestDrawn ??= { drawn, frames: 0 });
      if (seen.drawn !== drawn) Object.assign(seen, { drawn, frames: 0 });
      const still = ++seen.frames > count;
      if (still) delete window.lexifuseTestDrawn;
      return still;
    },
    frames,
    { polling: 'raf', timeout },
  );
}

// Lets `ms` of the page's clock pass, for a test of what happens (or does not) over a stretch
// of time: this waits for nothing to happen.
export async function observeFor(page, ms) {
  const end = await page.evaluate((span) => performance.now() + span, ms);
  await page.waitForFunction((at) => performance.now() >= at, end, { polling: 'raf', timeout: ms + 15000 });
}

// Waits until every copy of the store to IndexedDB has finished.
export async function storeFlushed(page) {
  await page.waitForFunction(() => {
    const s = window.lexifuse.stats();
    return s.flushing === false;
  });
}

// A settings database holding `values`, made by Python's sqlite3 module with the game's schema.
export function settingsDatabase(values) {
  const script = `
import sqlite3, sys, json, os
path = sys.argv[1]
db = sqlite3.connect(path)
db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
for key, value in json.loads(sys.argv[2]).items():
    db.execute("INSERT INTO settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
db.close()
`;
  const dir = mkdtempSync(join(tmpdir(), 'lexifuse-db-'));
  const file = join(dir, 'settings.db');
  const made = spawnSync('python3', ['-c', script, file, JSON.stringify(values)], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error('cannot make a settings database: ' + made.stderr);
  const bytes = readFileSync(file);
  rmSync(dir, { recursive: true, force: true });
  return bytes;
}

// Puts files into the browser's store as an older page kept them in IndexedDB (its folder's
// files in FILE_DATA, emscripten's IDBFS layout) before the game starts: `files` maps names in
// that folder to their bytes. The page's own records are cleared, so that the game moves the
// seeded database in, as on a player's first visit after the page changed its store.
export async function seedStore(phone, serverUrl, files) {
  await phone.page.goto(serverUrl('version.txt'));
  const entries = Object.entries(files).map(([name, bytes]) => [name, Array.from(bytes)]);
  await phone.page.evaluate(
    (list) =>
      new Promise((resolve, reject) => {
        const seed = (db) => {
          const names = ['FILE_DATA', ...(db.objectStoreNames.contains('settings') ? ['settings'] : [])];
          const transaction = db.transaction(names, 'readwrite');
          if (names.includes('settings')) transaction.objectStore('settings').clear();
          const store = transaction.objectStore('FILE_DATA');
          for (const [name, bytes] of list) {
            store.put(
              { timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) },
              '/lexifuse/' + name,
            );
          }
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
        // Whatever version the database has, with FILE_DATA added when it lacks it.
        const opening = indexedDB.open('/lexifuse');
        opening.onerror = () => reject(opening.error);
        opening.onupgradeneeded = () => {
          const store = opening.result.createObjectStore('FILE_DATA');
          store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        opening.onsuccess = () => {
          const db = opening.result;
          if (db.objectStoreNames.contains('FILE_DATA')) return seed(db);
          const version = db.version + 1;
          db.close();
          const upgrade = indexedDB.open('/lexifuse', version);
          upgrade.onerror = () => reject(upgrade.error);
          upgrade.onupgradeneeded = () => {
            const store = upgrade.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
          };
          upgrade.onsuccess = () => seed(upgrade.result);
        };
      }),
    entries,
  );
}

// The names of the files in the browser's copy of the store.
export async function storeFiles(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/lexifuse', 21);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => {
            db.close();
            resolve(keys.result.map(String));
          };
        };
      }),
  );
}

// A game in progress after the tutorial, as the game stores it.
export function gameInProgress(extra = {}) {
  const values = {
    teached: 1,
    version: 1,
    isGameOver: 0,
    score: 40,
    bestScore: 1234,
    willCount: 1,
    willLoadPosition1: 6,
    NumNext1: 1,
    willLoadPosition2: 99,
    NumNext2: 1,
    0: 1,
    1: 2,
    12: 3,
    24: 2,
  };
  return { ...values, ...extra };
}

// The letters on the board: cell index to letter, from the dump.
export async function boardLetters(page) {
  const letters = {};
  for (const line of (await dump(page, 'Board')).split('\n')) {
    const match = /^element Board\/Cell(\d+)\/Letter([A-Z]) shown/.exec(line);
    if (match) letters[match[1]] = match[2];
  }
  return letters;
}

// ---- Faults of the browser's store, and the store as IndexedDB holds it ----

// The values in a settings database's bytes, read by Python's sqlite3 module.
export function settingsValues(bytes) {
  const script = `
import sqlite3, sys, json
db = sqlite3.connect(sys.argv[1])
print(json.dumps({key: value for key, value in db.execute("SELECT key, value FROM settings")}))
`;
  const dir = mkdtempSync(join(tmpdir(), 'lexifuse-db-'));
  const file = join(dir, 'settings.db');
  try {
    writeFileSync(file, bytes);
    const read = spawnSync('python3', ['-c', script, file], { encoding: 'utf8' });
    if (read.status !== 0) throw new Error('cannot read a settings database: ' + read.stderr);
    return JSON.parse(read.stdout);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The entries of the browser's copy of the store, key to value (bytes as arrays, a date as its
// milliseconds and timestampIsDate).
export async function storeEntries(page) {
  return page.evaluate(async () => {
    // Nothing is made here: no database, or none with the files' object store, holds nothing.
    if (!(await indexedDB.databases()).some((database) => database.name === '/lexifuse')) return {};
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('/lexifuse');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result;
        const entries = {};
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          resolve(entries);
          return;
        }
        const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
          if (!cursor.result) {
            db.close();
            resolve(entries);
            return;
          }
          const value = cursor.result.value;
          const plain = { ...value };
          if (value.contents instanceof Uint8Array) plain.contents = Array.from(value.contents);
          plain.timestampIsDate = value.timestamp instanceof Date;
          if (plain.timestampIsDate) plain.timestamp = value.timestamp.getTime();
          entries[String(cursor.result.primaryKey)] = plain;
          cursor.result.continue();
        };
      };
    });
  });
}

// The stored values of the settings database that IndexedDB holds now (not the game's memory).
export async function valuesInIndexedDB(page) {
  const entry = (await storeEntries(page))['/lexifuse/settings.db'];
  if (!entry || !Array.isArray(entry.contents)) return null;
  return settingsValues(Buffer.from(entry.contents));
}

// Puts raw entries into the browser's copy of the store, each { name, contents, timestamp,
// mode } where contents is an array of bytes or 'text' (a string, not bytes) and timestamp is
// 'date', 'number', 'text' or 'none': entries as a damaged or foreign store may hold them.
export async function seedRawEntries(phone, serverUrl, entries) {
  await phone.page.goto(serverUrl('version.txt'));
  await phone.page.evaluate(
    (list) =>
      new Promise((resolve, reject) => {
        // Whatever version the database has, with FILE_DATA added when it lacks it.
        const withFiles = (version, use) => {
          const request = version ? indexedDB.open('/lexifuse', version) : indexedDB.open('/lexifuse');
          request.onupgradeneeded = () => {
            const store = request.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
          };
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            const db = request.result;
            if (db.objectStoreNames.contains('FILE_DATA')) return use(db);
            db.close();
            withFiles(db.version + 1, use);
          };
        };
        withFiles(0, (db) => {
          const transaction = db.transaction(['FILE_DATA'], 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          const times = { date: new Date(), number: Date.now(), text: 'yesterday' };
          for (const entry of list) {
            const value = { mode: entry.mode ?? 0o100644 };
            if (entry.timestamp !== 'none') value.timestamp = times[entry.timestamp ?? 'date'];
            if (entry.contents === 'text') value.contents = 'not bytes';
            else if (entry.contents) value.contents = new Uint8Array(entry.contents);
            store.put(value, '/lexifuse/' + entry.name);
          }
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        });
      }),
    entries.map((e) => ({
      ...e,
      contents: e.contents instanceof Uint8Array ? Array.from(e.contents) : e.contents,
    })),
  );
}

// Faults of IndexedDB for the store's object store, while window.storeFaults counts above 0
// (one fewer each time; `faults` sets the counts at every load of the page):
//   throwingReads   a read (get, getAll, getAllKeys, openCursor and the like, of the store or
//                   its index) throws
//   abortedCopies   a transaction that writes is aborted once its first write succeeded, with
//                   QuotaExceededError, as a commit over the quota is (chromium's quota
//                   override, Storage.overrideQuotaForOrigin, does not hold IndexedDB here)
//   throwingWrites  a write (put) throws, as one of a value the browser refuses does
export async function injectStoreFaults(page, faults = {}) {
  await page.addInitScript((initial) => {
    window.storeFaults = { throwingReads: 0, abortedCopies: 0, throwingWrites: 0, ...initial };
    const ofTheStore = (store) => store.name === 'settings';
    const reads = ['get', 'getAll', 'getAllKeys', 'getKey', 'openCursor', 'openKeyCursor', 'count'];
    for (const kind of [IDBObjectStore, IDBIndex]) {
      for (const name of reads) {
        const real = kind.prototype[name];
        kind.prototype[name] = function (...args) {
          if (
            ofTheStore(this instanceof IDBIndex ? this.objectStore : this) &&
            window.storeFaults.throwingReads > 0
          ) {
            window.storeFaults.throwingReads--;
            throw new DOMException('a read made to fail', 'UnknownError');
          }
          return real.apply(this, args);
        };
      }
    }
    const doomed = new WeakSet();
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (ofTheStore(this) && window.storeFaults.throwingWrites > 0) {
        window.storeFaults.throwingWrites--;
        throw new DOMException('a write made to fail', 'UnknownError');
      }
      const request = put.apply(this, args);
      const transaction = this.transaction;
      if (ofTheStore(this) && window.storeFaults.abortedCopies > 0 && !doomed.has(transaction)) {
        window.storeFaults.abortedCopies--;
        doomed.add(transaction);
        const quota = new DOMException('the quota is exceeded', 'QuotaExceededError');
        Object.defineProperty(transaction, 'error', { get: () => quota });
        request.addEventListener('success', () => transaction.abort());
      }
      return request;
    };
  }, faults);
}

// A settings database as an older page kept it, made by Python's sqlite3 module with the
// game's schema, on pages of `pageSize` bytes (small pages spread a table over many).
export function olderDatabase(values, { pageSize = 4096 } = {}) {
  const script = `
import sqlite3, sys, json
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA page_size=%d" % int(sys.argv[3]))
db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
db.executemany("INSERT INTO settings (key, value) VALUES (?, ?)", json.loads(sys.argv[2]).items())
db.commit()
db.close()
`;
  const dir = mkdtempSync(join(tmpdir(), 'lexifuse-db-'));
  const file = join(dir, 'settings.db');
  try {
    const made = spawnSync('python3', ['-c', script, file, JSON.stringify(values), String(pageSize)], {
      encoding: 'utf8',
    });
    if (made.status !== 0) throw new Error('cannot make a settings database: ' + made.stderr);
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// What an object store of the page's database holds now: key to value (bytes as arrays), or
// null when there is no such database or object store. Nothing is made here.
export async function objectStoreEntries(page, name) {
  return page.evaluate(async (storeName) => {
    if (!(await indexedDB.databases()).some((database) => database.name === '/lexifuse')) return null;
    const plain = (value) => {
      if (value instanceof Uint8Array) return Array.from(value);
      if (value instanceof Date) return value.getTime();
      if (Array.isArray(value)) return value.map(plain);
      if (value && typeof value === 'object') {
        return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, plain(v)]));
      }
      return value;
    };
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('/lexifuse');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(storeName)) {
          db.close();
          resolve(null);
          return;
        }
        const entries = {};
        const cursor = db.transaction([storeName]).objectStore(storeName).openCursor();
        cursor.onsuccess = () => {
          if (!cursor.result) {
            db.close();
            resolve(entries);
            return;
          }
          entries[String(cursor.result.primaryKey)] = plain(cursor.result.value);
          cursor.result.continue();
        };
      };
    });
  }, name);
}

// The game's records as IndexedDB holds them now (not the game's memory).
export const settingsRecords = (page) => objectStoreEntries(page, 'settings');

// Puts raw records into the page's store before the game starts: [key, value] pairs, of any
// type, as a damaged or foreign store may hold them.
export async function seedRecords(phone, serverUrl, records) {
  await phone.page.goto(serverUrl('version.txt'));
  await phone.page.evaluate(
    (list) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/lexifuse', 22);
        request.onupgradeneeded = () => {
          for (const name of ['settings', 'aside']) {
            if (!request.result.objectStoreNames.contains(name)) request.result.createObjectStore(name);
          }
        };
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const transaction = db.transaction(['settings'], 'readwrite');
          for (const [key, value] of list) transaction.objectStore('settings').put(value, key);
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    records,
  );
}

// Clears the site's data while the page runs, as the browser's "clear site data" does.
export async function clearSiteData(phone, server) {
  // One kind at a time, as freshPhone does.
  for (const storageTypes of ['indexeddb', 'local_storage', 'service_workers', 'cache_storage']) {
    await phone.cdp.send('Storage.clearDataForOrigin', {
      origin: new URL(server.url()).origin,
      storageTypes,
    });
  }
}

// The page without the Web Locks API, as on an origin that is not secure.
export async function withoutWebLocks(page) {
  await page.addInitScript(() => {
    delete Navigator.prototype.locks;
  });
}
