// The browser tests' harness: the built site on a local server, Debian's chromium started
// with a profile of its own (so a test can kill it and start it again on the same profile),
// a phone's screen with touch, real touch taps at the positions window.lexifuse.dump()
// reports, and stored values put into the browser's store before the page starts.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { crc32, deflateSync, inflateSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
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

// The site's server and a browser for every test of the calling file: started before its first
// test, ended after its last. Read them as `web.server` and `web.chromium`.
export function serverAndBrowser() {
  const web = { server: null, chromium: null };
  before(async () => {
    web.server = await startServer();
    web.chromium = await startBrowser();
  });
  after(async () => {
    await web.chromium?.close();
    web.chromium?.removeProfile();
    await web.server?.stop();
  });
  return web;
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

// Makes the settings database sys.argv[1] hold the values of the JSON object sys.argv[2].
const SETTINGS_SCRIPT = `
import sqlite3, sys, json, os
path = sys.argv[1]
db = sqlite3.connect(path)
db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
for key, value in json.loads(sys.argv[2]).items():
    db.execute("INSERT INTO settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
db.close()
`;

// A settings database holding `values`, made by Python's sqlite3 module with the game's schema.
export function settingsDatabase(values) {
  const script = SETTINGS_SCRIPT;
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

// ---- Pictures: the desktop's screenshot, the page's canvas, and how far two pictures differ ----

const desktopProgram = process.env.LEXIFUSE_DESKTOP || join(root, 'build', 'test', 'lexifuse');

// The desktop program the pictures are compared with, or '' when it is not built.
export function desktopPath() {
  return existsSync(desktopProgram) ? desktopProgram : '';
}

// The desktop's canvas after `script` (script lines) on a store holding `values`, run headless
// in `folder` (made if missing) with --lang, --ads, --seed and --now as given. Returns the PNG
// bytes and what the script's dumps printed.
// `downloadUrl`: the download page of the run (the QR code and its address line), such as the
// page's own address, which the page's QR code leads to.
export async function desktopScreenshot(folder, { values, script, lang, ads, seed, now, downloadUrl }) {
  mkdirSync(join(folder, 'data'), { recursive: true });
  await run('python3', ['-c', SETTINGS_SCRIPT, join(folder, 'data', 'settings.db'), JSON.stringify(values)]);
  writeFileSync(join(folder, 'script.txt'), script.join('\n') + '\n');
  const png = join(folder, 'desktop.png');
  const args = ['--headless', '--data-dir', join(folder, 'data'), '--lang', lang, '--ads', ads];
  if (seed !== undefined) args.push('--seed', String(seed));
  if (now !== undefined) args.push('--now', String(now));
  args.push('--script', join(folder, 'script.txt'), '--screenshot', png);
  const env = downloadUrl ? { ...process.env, LEXIFUSE_DOWNLOAD_URL: downloadUrl } : process.env;
  const out = await run(desktopProgram, args, env);
  return { png: readFileSync(png), dump: out };
}

// Runs `program` with `args` without blocking the test's other work; returns its output.
async function run(program, args, env = process.env) {
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'], env });
  let out = '';
  let errors = '';
  child.stdout.on('data', (chunk) => (out += chunk));
  child.stderr.on('data', (chunk) => (errors += chunk));
  const status = await new Promise((resolve) => child.once('close', resolve));
  if (status !== 0) throw new Error(`${program} ${args.join(' ')} ended with ${status}:\n${errors}`);
  return out;
}

// Waits until the page has drawn no new frame for 20 animation frames: the picture is at rest.
export async function canvasAtRest(page) {
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        let last = -1;
        let still = 0;
        const look = () => {
          const drawn = window.lexifuse.stats().framesDrawn;
          still = drawn === last ? still + 1 : 0;
          last = drawn;
          if (still >= 20) resolve();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
  );
}

// The game's canvas as PNG bytes, with its size in device pixels.
export async function canvasPng(page) {
  const [width, height, url] = await page.evaluate(() => {
    const canvas = document.getElementById('game');
    return [canvas.width, canvas.height, canvas.toDataURL('image/png')];
  });
  return { width, height, png: Buffer.from(url.split(',')[1], 'base64') };
}

// Makes Date (Date.now() and new Date()) of every page loaded with `fixedNow=MS` in its address
// read that instant, so that the game's wall clock stands where a desktop run's --now puts it.
// Timers, animation frames and performance.now() run as they do.
export async function dateFromAddress(page) {
  await page.addInitScript(() => {
    const fixed = Number(new URLSearchParams(location.search).get('fixedNow'));
    if (!fixed) return;
    const RealDate = Date;
    class FixedDate extends RealDate {
      constructor(...args) {
        super(...(args.length ? args : [fixed]));
      }
      static now() {
        return fixed;
      }
    }
    window.Date = FixedDate;
  });
}

// An RGBA picture from PNG bytes (8 bits a channel, grey, RGB or RGBA, not interlaced).
export function decodePng(bytes) {
  const chunks = [];
  let header = null;
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colour: body[9],
        interlace: body[12],
      };
    } else if (type === 'IDAT') chunks.push(body);
    at += 12 + length;
  }
  const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };
  const channels = channelsOf[header?.colour];
  if (!header || header.depth !== 8 || header.interlace !== 0 || !channels) {
    throw new Error(`a PNG this reader does not take: ${JSON.stringify(header)}`);
  }
  const { width, height } = header;
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? out[i - channels] : 0;
      const up = above[i];
      const corner = i >= channels ? above[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      out[i] = (line[i] + add) & 0xff;
    }
  }
  const data = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    const source = rows.subarray(p * channels, (p + 1) * channels);
    const grey = channels <= 2;
    data[p * 4] = source[0];
    data[p * 4 + 1] = grey ? source[0] : source[1];
    data[p * 4 + 2] = grey ? source[0] : source[2];
    data[p * 4 + 3] = channels === 4 ? source[3] : channels === 2 ? source[1] : 255;
  }
  return { width, height, data };
}

// PNG bytes of an RGBA picture.
export function encodePng({ width, height, data }) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    raw.set(data.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 3 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// How two pictures of one size differ, as a person would see it. A pixel differs where a
// channel differs by more than `threshold`. Two renderers of the same shapes differ only along
// edges (anti-aliasing, a glyph rasterised a fraction of a pixel apart): lines one or two
// pixels thick. A pixel whose whole (2 * reach + 1) square differs lies in a difference at least
// that thick: a shape or a text moved, missing or drawn in another font, a wrong colour. Those
// pixels are grouped into 8-connected blobs; the pictures match when no blob has more than
// `blobPixels` pixels and at most `fraction` of all pixels differ. Pixels inside the `ignore`
// boxes ([left, top, right, bottom) in pixels) are not compared.
export function pictureDifference(
  a,
  b,
  { threshold = 40, reach = 1, blobPixels = 4, fraction = 0.01, ignore = [] } = {},
) {
  if (a.width !== b.width || a.height !== b.height) {
    return { matches: false, reason: `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`, blobs: [] };
  }
  const { width, height } = a;
  const differs = new Uint8Array(width * height);
  let differing = 0;
  const ignored = (p) => {
    const x = p % width;
    const y = (p - x) / width;
    return ignore.some(([left, top, right, bottom]) => x >= left && x < right && y >= top && y < bottom);
  };
  for (let p = 0; p < width * height; ++p) {
    const i = p * 4;
    if (ignore.length && ignored(p)) continue;
    const most = Math.max(
      Math.abs(a.data[i] - b.data[i]),
      Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]),
    );
    if (most > threshold) {
      differs[p] = 1;
      ++differing;
    }
  }
  // Thick: the whole square around the pixel differs (rows of runs, then columns of runs).
  const side = 2 * reach + 1;
  const across = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    let run = 0;
    for (let x = 0; x < width; ++x) {
      run = differs[y * width + x] ? run + 1 : 0;
      if (run >= side) across[y * width + x - reach] = 1;
    }
  }
  const thick = new Uint8Array(width * height);
  for (let x = 0; x < width; ++x) {
    let run = 0;
    for (let y = 0; y < height; ++y) {
      run = across[y * width + x] ? run + 1 : 0;
      if (run >= side) thick[(y - reach) * width + x] = 1;
    }
  }
  const blobs = [];
  const seen = new Uint8Array(width * height);
  for (let start = 0; start < width * height; ++start) {
    if (!thick[start] || seen[start]) continue;
    const blob = { left: width, top: height, right: 0, bottom: 0, pixels: 0 };
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const p = stack.pop();
      const x = p % width;
      const y = (p - x) / width;
      blob.left = Math.min(blob.left, x);
      blob.top = Math.min(blob.top, y);
      blob.right = Math.max(blob.right, x + 1);
      blob.bottom = Math.max(blob.bottom, y + 1);
      ++blob.pixels;
      for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
          const [nx, ny] = [x + dx, y + dy];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const n = ny * width + nx;
          if (thick[n] && !seen[n]) {
            seen[n] = 1;
            stack.push(n);
          }
        }
      }
    }
    if (blob.pixels > blobPixels) blobs.push(blob);
  }
  blobs.sort((x, y) => y.pixels - x.pixels);
  const share = differing / (width * height);
  const reasons = [];
  if (blobs.length) {
    const named = blobs
      .slice(0, 5)
      .map((o) => `${o.pixels} px in [${o.left}, ${o.top}, ${o.right}, ${o.bottom})`)
      .join(', ');
    reasons.push(`${blobs.length} thick differences (${named})`);
  }
  if (share > fraction) reasons.push(`${(share * 100).toFixed(2)} % of the pixels differ`);
  return { matches: reasons.length === 0, reason: reasons.join('; '), blobs, differing, differs, thick };
}

// A picture of `difference` over a faded copy of `picture`: differing pixels orange, the
// thick differences red.
export function differenceImage(picture, difference) {
  const data = new Uint8Array(picture.data.length);
  for (let p = 0; p < picture.width * picture.height; ++p) {
    const i = p * 4;
    const faded = (channel) => 191 + (picture.data[i + channel] >> 2);
    const colour = difference.thick?.[p]
      ? [220, 0, 0]
      : difference.differs?.[p]
        ? [255, 150, 0]
        : [faded(0), faded(1), faded(2)];
    data.set([...colour, 255], i);
  }
  return { width: picture.width, height: picture.height, data };
}
