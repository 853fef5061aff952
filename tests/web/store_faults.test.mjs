// Faults of the browser's store, made on purpose: copies to IndexedDB that abort over the
// quota, reads that throw, site data cleared while playing, entries the page cannot read.
// Each fault is said once, no step is lost while it lasts, and the store heals after it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  boardLetters,
  clearSiteData,
  element,
  injectStoreFaults,
  openGame,
  phonePage,
  seedRawEntries,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  stored,
  storeEntries,
  storeFlushed,
  tap,
  trace,
  valuesInIndexedDB,
  waitFor,
  waitForStored,
  gameInProgress,
} from './support.mjs';

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  await server?.stop();
});

const GAME = '?lang=English&ads=off';
// Two "A" with an empty cell between them: a tap on cell 1 merges them into a "B" there.
const beforeMerge = gameInProgress({ 0: 1, 1: 0, 2: 1, 12: 3, 24: 2, score: 40 });
const NOT_KEPT = /^log error cannot write data directory \/lexifuse: cannot keep the store in IndexedDB/;

async function withBrowser(use) {
  const chromium = await startBrowser();
  try {
    await use(chromium);
  } finally {
    await chromium.close();
    chromium.removeProfile();
  }
}

async function until(page, test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await test();
    if (last) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
}

const failedCopies = (page) => page.evaluate(() => window.lexifuse.stats().flushFailures || 0);
const notKeptLines = async (page) => (await trace(page)).filter((line) => NOT_KEPT.test(line));

// What IndexedDB holds is what the game holds: every key and value.
async function indexedDBHoldsTheGame(page) {
  return until(
    page,
    async () => {
      const kept = await valuesInIndexedDB(page);
      return kept && JSON.stringify(kept) === JSON.stringify(await stored(page)) && kept;
    },
    'IndexedDB to hold what the game holds',
  );
}

// The browser killed and started again on its profile: the game as it comes back.
async function restarted(chromium, game = GAME) {
  await chromium.kill();
  const again = await startBrowser(chromium.profile);
  const phone = await phonePage(again.context);
  await openGame(phone, server.url(game));
  return { again, phone };
}

// A fault that lasts while the game takes two steps, then clears; each in a language of its
// own, for the note on the canvas.
const LASTING_FAULTS = [
  {
    name: 'copies aborted over the quota',
    language: 'English',
    note: 'Your progress is not being saved',
    start: (phone) => phone.page.evaluate(() => (window.storeFaults.abortedCopies = 1e9)),
    clear: (phone) => phone.page.evaluate(() => (window.storeFaults.abortedCopies = 0)),
  },
  {
    name: 'reads that throw',
    language: 'Japanese',
    note: 'ゲームの進行を保存できていません',
    start: (phone) => phone.page.evaluate(() => (window.storeFaults.throwingReads = 1e9)),
    clear: (phone) => phone.page.evaluate(() => (window.storeFaults.throwingReads = 0)),
  },
];

for (const fault of LASTING_FAULTS) {
  test(`${fault.name}: said once, the steps kept in memory, all written once it clears`, async () => {
    await withBrowser(async (chromium) => {
      const phone = await phonePage(chromium.context);
      const game = `?lang=${fault.language}&ads=off`;
      await injectStoreFaults(phone.page);
      await seedStore(phone, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
      await openGame(phone, server.url(game));
      assert.equal((await element(phone.page, 'StoreHealth/NotKept')).shown, false);
      await waitFor(phone.page, 'Buttons/Next');
      await storeFlushed(phone.page);

      // A page of the site without the faults, behind the game's, to look at IndexedDB.
      const look = await chromium.context.newPage();
      await look.goto(server.url('version.txt'));
      await phone.page.bringToFront();

      await fault.start(phone);
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (values) => values[1] === 2);
      await until(phone.page, async () => (await failedCopies(phone.page)) >= 1, 'a failed copy');
      const merged = JSON.stringify(await stored(phone.page));
      await tap(phone, 'Buttons/Next');
      await waitForStored(phone.page, (values) => JSON.stringify(values) !== merged);
      await until(phone.page, async () => (await failedCopies(phone.page)) >= 2, 'a second failed copy');
      assert.equal((await notKeptLines(phone.page)).length, 1, 'the fault is said once');
      // The player sees it too.
      await waitFor(phone.page, 'StoreHealth/NotKept', (note) => note.shown && note.text === fault.note);
      assert.equal((await valuesInIndexedDB(look)).score, 40, 'nothing was written meanwhile');
      await fault.clear(phone);

      // The next frame that writes copies everything still owed.
      const before = JSON.stringify(await stored(phone.page));
      await tap(phone, 'Buttons/Next');
      await waitForStored(phone.page, (values) => JSON.stringify(values) !== before);
      const kept = await indexedDBHoldsTheGame(phone.page);
      assert.equal(kept[1], 2, 'the merge made during the fault');
      assert.ok((await trace(phone.page)).includes('log info settings kept in /lexifuse again'));
      await waitFor(phone.page, 'StoreHealth/NotKept', (note) => !note.shown);
      const letters = await boardLetters(phone.page);

      const { again, phone: back } = await restarted(chromium, game);
      try {
        await waitFor(back.page, 'Buttons/Next');
        assert.deepEqual(await boardLetters(back.page), letters);
        assert.deepEqual(await stored(back.page), kept);
      } finally {
        await again.close();
      }
    });
  });
}

test('site data cleared while playing is written back whole at the next copy', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    const keptAside = Buffer.from('a copy the game kept aside');
    await seedStore(phone, server.url, {
      'settings.db': settingsDatabase(beforeMerge),
      'settings.db.damaged-1': keptAside,
    });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    await storeFlushed(phone.page);
    await clearSiteData(phone, server);
    assert.deepEqual(Object.keys(await storeEntries(phone.page)), []);

    await tap(phone, 'Board/Cell1');
    await waitForStored(phone.page, (values) => values[1] === 2);
    const kept = await indexedDBHoldsTheGame(phone.page);
    assert.equal(kept[1], 2);
    const entries = await storeEntries(phone.page);
    assert.deepEqual(entries['/lexifuse/settings.db.damaged-1'].contents, Array.from(keptAside));

    const { again, phone: back } = await restarted(chromium);
    try {
      await waitFor(back.page, 'Board/Cell1/LetterB');
      assert.deepEqual(await stored(back.page), kept);
    } finally {
      await again.close();
    }
  });
});

test('an entry with a time the page does not use is read, and written again with a date', async () => {
  await withBrowser(async (chromium) => {
    for (const timestamp of ['number', 'text', 'none']) {
      const phone = await phonePage(chromium.context);
      await phone.page.goto(server.url('version.txt'));
      await clearSiteData(phone, server);
      const contents = settingsDatabase(beforeMerge);
      await seedRawEntries(phone, server.url, [{ name: 'settings.db', contents, timestamp }]);
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Buttons/Next');
      assert.equal((await stored(phone.page)).score, 40, timestamp);
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (values) => values[1] === 2);
      await indexedDBHoldsTheGame(phone.page);
      const entry = (await storeEntries(phone.page))['/lexifuse/settings.db'];
      assert.ok(entry.timestampIsDate, timestamp);
      await phone.page.close();
    }
  });
});

test('an entry the page cannot read is kept aside and the game starts afresh', async () => {
  const database = Array.from(settingsDatabase(beforeMerge));
  const cases = [
    ['contents that are not bytes', { contents: 'text' }],
    ['no contents', { contents: undefined }],
    ['a link, not a file', { contents: database, mode: 0o120777 }],
    ['no mode', { contents: database, mode: 'none' }],
  ];
  await withBrowser(async (chromium) => {
    for (const [name, entry] of cases) {
      const phone = await phonePage(chromium.context);
      const lines = [];
      phone.page.on('console', (message) => lines.push(message.text()));
      await phone.page.goto(server.url('version.txt'));
      await clearSiteData(phone, server);
      await seedRawEntries(phone, server.url, [{ name: 'settings.db', ...entry }]);
      const before = (await storeEntries(phone.page))['/lexifuse/settings.db'];
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Teach/Lesson1');
      const said = lines.filter((line) => line.includes('cannot read /lexifuse/settings.db'));
      assert.equal(said.length, 1, name);
      const aside = /kept it aside as (\S+)$/.exec(said[0])[1];
      await storeFlushed(phone.page);
      const entries = await storeEntries(phone.page);
      assert.deepEqual(entries[aside], before, name);
      assert.equal((await valuesInIndexedDB(phone.page)).teached, 0, name);
      await phone.page.close();
    }
  });
});

test('a store that cannot be read at start is never overwritten', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    await injectStoreFaults(phone.page, { throwingReads: 1e9 });
    await seedStore(phone, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Teach/Lesson1');
    await tap(phone, 'Teach/Lesson1/Cell1');
    await until(phone.page, async () => (await failedCopies(phone.page)) >= 1, 'a refused copy');
    assert.equal((await notKeptLines(phone.page)).length, 1);
    await waitFor(phone.page, 'StoreHealth/NotKept');
    await phone.page.evaluate(() => (window.storeFaults.throwingReads = 0));
    assert.equal((await valuesInIndexedDB(phone.page)).score, 40);
    await phone.page.close();

    const back = await phonePage(chromium.context);
    await openGame(back, server.url(GAME));
    await waitFor(back.page, 'Buttons/Next');
    assert.deepEqual(await boardLetters(back.page), { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' });
  });
});
