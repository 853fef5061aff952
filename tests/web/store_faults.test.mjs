// Faults of the browser's store, made on purpose: transactions that abort over the quota,
// writes and reads that throw, site data cleared while playing, records and older files the
// page cannot read. Each fault is said once, no step is lost while it lasts, and the store
// heals after it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  boardLetters,
  clearSiteData,
  element,
  injectStoreFaults,
  objectStoreEntries,
  openGame,
  phonePage,
  seedRawEntries,
  seedRecords,
  seedStore,
  settingsDatabase,
  settingsRecords,
  startBrowser,
  startServer,
  stored,
  storeFlushed,
  tap,
  trace,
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
const STORE = "the browser's store (IndexedDB lexifuse)";
const NOT_KEPT =
  /^log error cannot write the browser's store \(IndexedDB lexifuse\): cannot keep the store in IndexedDB/;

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
      const kept = await settingsRecords(page);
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
    name: 'writes that throw',
    language: 'Japanese',
    note: 'ゲームの進行を保存できていません',
    start: (phone) => phone.page.evaluate(() => (window.storeFaults.throwingWrites = 1e9)),
    clear: (phone) => phone.page.evaluate(() => (window.storeFaults.throwingWrites = 0)),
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
      assert.equal((await settingsRecords(look)).score, 40, 'nothing was written meanwhile');
      await fault.clear(phone);

      // The next frame that writes copies everything still owed.
      const before = JSON.stringify(await stored(phone.page));
      await tap(phone, 'Buttons/Next');
      await waitForStored(phone.page, (values) => JSON.stringify(values) !== before);
      const kept = await indexedDBHoldsTheGame(phone.page);
      assert.equal(kept[1], 2, 'the merge made during the fault');
      assert.ok((await trace(phone.page)).includes(`log info settings kept in ${STORE} again`));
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

test('site data cleared while playing is written back whole at the next transaction', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    await seedStore(phone, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    await storeFlushed(phone.page);
    await clearSiteData(phone, server);
    assert.equal(await settingsRecords(phone.page), null);

    await tap(phone, 'Board/Cell1');
    await waitForStored(phone.page, (values) => values[1] === 2);
    const kept = await indexedDBHoldsTheGame(phone.page);
    assert.equal(kept[1], 2);
    assert.equal(kept.bestScore, 1234, 'a key the merge did not write');

    const { again, phone: back } = await restarted(chromium);
    try {
      await waitFor(back.page, 'Board/Cell1/LetterB');
      assert.deepEqual(await stored(back.page), kept);
    } finally {
      await again.close();
    }
  });
});

test("an older page's file is moved in whatever time it was stored with", async () => {
  for (const timestamp of ['number', 'text', 'none']) {
    await withBrowser(async (chromium) => {
      const phone = await phonePage(chromium.context);
      const contents = settingsDatabase(beforeMerge);
      await seedRawEntries(phone, server.url, [{ name: 'settings.db', contents, timestamp }]);
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Buttons/Next');
      assert.equal((await stored(phone.page)).score, 40, timestamp);
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (values) => values[1] === 2);
      await indexedDBHoldsTheGame(phone.page);
      assert.deepEqual(await objectStoreEntries(phone.page, 'FILE_DATA'), {}, timestamp);
    });
  }
});

test('an older file the page cannot read is kept aside and the game starts afresh', async () => {
  const cases = [
    ['contents that are not bytes', { contents: 'text' }],
    ['no contents', { contents: undefined }],
    ['a cut database', { contents: Array.from(settingsDatabase(beforeMerge)).slice(0, 2000) }],
  ];
  for (const [name, entry] of cases) {
    await withBrowser(async (chromium) => {
      const phone = await phonePage(chromium.context);
      await seedRawEntries(phone, server.url, [{ name: 'settings.db', ...entry }]);
      const before = (await objectStoreEntries(phone.page, 'FILE_DATA'))['/lexifuse/settings.db'];
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Teach/Lesson1');
      const said = (await trace(phone.page)).filter((line) => line.startsWith('log error '));
      assert.equal(said.length, 1, name);
      assert.match(said[0], /older version of the page kept is damaged/, name);
      const aside = /kept it as (\S+) and started a fresh one$/.exec(said[0])[1];
      await storeFlushed(phone.page);
      const kept = (await objectStoreEntries(phone.page, 'aside'))[aside];
      assert.deepEqual(kept.database, before, name);
      assert.equal(typeof kept.at, 'number', name);
      assert.equal((await settingsRecords(phone.page)).teached, 0, name);
    });
  }
});

test('records the page cannot read are kept aside with one line and the rest is played', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    await seedRecords(phone, server.url, [
      ...Object.entries(beforeMerge),
      ['soundOn', 'loud'],
      ['willCount', 2.5],
      [7, 1],
    ]);
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    const said = (await trace(phone.page)).filter((line) => line.startsWith('log error '));
    assert.equal(said.length, 1, said.join('\n'));
    assert.match(
      said[0],
      /held records it cannot read \(.*soundOn.*willCount.*\); kept it as (\S+) and started from the rest/,
    );
    assert.match(said[0], /7 \(a key that is not text\)/);
    const name = /kept it as (\S+) and started/.exec(said[0])[1];
    assert.deepEqual(await boardLetters(phone.page), { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' });
    await storeFlushed(phone.page);
    const aside = (await objectStoreEntries(phone.page, 'aside'))[name];
    const asideRecords = Object.fromEntries(aside.records);
    assert.equal(asideRecords.soundOn, 'loud');
    assert.equal(asideRecords.willCount, 2.5);
    assert.equal(asideRecords.score, 40);
    const now = await settingsRecords(phone.page);
    assert.equal(now[7], undefined);
    assert.ok(Number.isInteger(now.willCount ?? 0));
    assert.notEqual(now.soundOn, 'loud');
    assert.equal(now.bestScore, 1234);
  });
});

test('values out of range are repaired with one line, the store as it was kept aside', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    await seedRecords(phone, server.url, [...Object.entries(beforeMerge), ['theme', 7]]);
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    const said = (await trace(phone.page)).filter((line) => line.startsWith('log error '));
    assert.equal(said.length, 1, said.join('\n'));
    assert.match(
      said[0],
      /held stored values out of range \(theme was 7\); kept it as (\S+) and repaired them$/,
    );
    const name = /kept it as (\S+) and repaired/.exec(said[0])[1];
    await storeFlushed(phone.page);
    const aside = Object.fromEntries((await objectStoreEntries(phone.page, 'aside'))[name].records);
    assert.equal(aside.theme, 7, 'the copy is the store before the repair');
    assert.equal(aside.score, 40);
    const now = await settingsRecords(phone.page);
    assert.notEqual(now.theme, 7);
    assert.equal(now.theme, (await stored(phone.page)).theme);
  });
});

test('a store that cannot be read at start is never overwritten', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    await injectStoreFaults(phone.page, { throwingReads: 1e9 });
    const seeded = settingsDatabase(beforeMerge);
    await seedStore(phone, server.url, { 'settings.db': seeded });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Teach/Lesson1');
    await tap(phone, 'Teach/Lesson1/Cell1');
    await waitFor(phone.page, 'StoreHealth/NotKept');
    const lines = (await trace(phone.page)).filter((line) => line.startsWith('log error '));
    assert.deepEqual(lines, [
      `log error cannot write ${STORE}: it cannot be read: a read made to fail; this game will not be kept`,
    ]);
    await phone.page.evaluate(() => (window.storeFaults.throwingReads = 0));
    const older = (await objectStoreEntries(phone.page, 'FILE_DATA'))['/lexifuse/settings.db'];
    assert.deepEqual(older.contents, Array.from(seeded), 'the older file is left as it was');
    assert.deepEqual(Object.keys((await settingsRecords(phone.page)) ?? {}), [], 'nothing was written');
    await phone.page.close();

    const back = await phonePage(chromium.context);
    await openGame(back, server.url(GAME));
    await waitFor(back.page, 'Buttons/Next');
    assert.deepEqual(await boardLetters(back.page), { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' });
  });
});
