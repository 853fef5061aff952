// The store in the browser: a frame's writes are one IndexedDB transaction; a browser killed
// right after a merge, or in the middle of a burst of steps, comes back at a step, never
// between; the database an older page kept is moved in once; a damaged one is kept aside with
// an error line.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  boardLetters,
  gameInProgress,
  objectStoreEntries,
  olderDatabase,
  openGame,
  phonePage,
  seedStore,
  settingsDatabase,
  settingsRecords,
  startBrowser,
  startServer,
  stored,
  storeFlushed,
  tap,
  trace,
  until,
  waitFor,
  waitForStored,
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

async function withBrowser(use) {
  const chromium = await startBrowser();
  try {
    await use(chromium);
  } finally {
    await chromium.close();
    chromium.removeProfile();
  }
}

// Killed at once the merge may or may not be kept; killed once its flush has finished it is.
const KILLS = [
  { when: 'at once after a merge', flushed: false },
  { when: "once a merge's flush to IndexedDB has finished", flushed: true },
];

for (const { when, flushed } of KILLS) {
  test(`a browser killed ${when} comes back before or after the merge`, async () => {
    let chromium = await startBrowser();
    try {
      let phone = await phonePage(chromium.context);
      await seedStore(phone, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
      await openGame(phone, server.url(GAME));
      // The preview letter waits in cell 6.
      const dealt = { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' };
      assert.deepEqual(await boardLetters(phone.page), dealt);
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (s) => s[1] === 2, 5000);
      if (flushed) await storeFlushed(phone.page);
      await chromium.kill();

      chromium = await startBrowser(chromium.profile);
      phone = await phonePage(chromium.context);
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Buttons/Next');
      const letters = await boardLetters(phone.page);
      const kept = await stored(phone.page);
      const mergeKept = letters[1] === 'B';
      // Whole steps only: the board shown, the stored cells and the score agree.
      if (mergeKept) {
        // Two "A" make a "B" for 100 points; the step then deals new letters on empty cells.
        assert.deepEqual([letters[12], letters[24]], ['C', 'B']);
        assert.equal(kept[1], 2);
        assert.equal(kept.score, 140);
      } else {
        assert.deepEqual(letters, dealt);
        assert.deepEqual([kept[0], kept[1] ?? 0, kept[2]], [1, 0, 1]);
        assert.equal(kept.score, 40);
      }
      if (flushed) assert.ok(mergeKept, 'a step is kept once its flush has finished');
    } finally {
      await chromium.close();
      chromium.removeProfile();
    }
  });
}

// The keys that make up a position: the cells, the score and the letters dealt next.
const position = (values) =>
  JSON.stringify(
    Object.keys(values)
      .filter((key) => /^\d+$/.test(key) || /^(score|NumNext\d|willLoadPosition\d|willCount)$/.test(key))
      .sort()
      .map((key) => [key, values[key]]),
  );

test("each frame's writes are one IndexedDB transaction, and a kill in a burst of steps comes back at a step", async () => {
  await withBrowser(async (chromium) => {
    let phone = await phonePage(chromium.context);
    // Every readwrite transaction of the page, with the keys it put.
    await phone.page.addInitScript(() => {
      window.storeTransactions = [];
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, options) {
        const made = transaction.call(this, names, mode, options);
        if (mode === 'readwrite') {
          const keys = [];
          window.storeTransactions.push({ keys, durability: made.durability });
          const objectStore = made.objectStore;
          made.objectStore = function (name) {
            const store = objectStore.call(this, name);
            if (name === 'settings') {
              const put = store.put;
              store.put = function (value, key) {
                keys.push(String(key));
                return put.call(this, value, key);
              };
            }
            return store;
          };
        }
        return made;
      };
    });
    await seedStore(phone, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    await storeFlushed(phone.page);
    const before = await phone.page.evaluate(() => window.storeTransactions.length);
    await tap(phone, 'Board/Cell1');
    await waitForStored(phone.page, (s) => s[1] === 2);
    await storeFlushed(phone.page);
    const made = await phone.page.evaluate((from) => window.storeTransactions.slice(from), before);
    // The merge and the step after it: the cells, the score and the next letters together.
    const merge = made.find((t) => t.keys.includes('1'));
    assert.ok(merge, JSON.stringify(made));
    for (const key of ['0', '1', '2', 'score']) assert.ok(merge.keys.includes(key), JSON.stringify(merge));
    assert.equal(merge.durability, 'strict');

    // A burst of steps, each position the game stored noted as it goes; the kill falls
    // somewhere in its writes.
    const positions = new Set([position(await stored(phone.page))]);
    for (let step = 0; step < 6; ++step) {
      const last = position(await stored(phone.page));
      await tap(phone, 'Buttons/Next');
      await until(
        async () => position(await stored(phone.page)),
        (now) => now !== last,
        { what: 'the next step to be stored' },
      );
      positions.add(position(await stored(phone.page)));
    }
    await chromium.kill();

    const again = await startBrowser(chromium.profile);
    try {
      phone = await phonePage(again.context);
      await openGame(phone, server.url(GAME));
      await waitFor(phone.page, 'Buttons/Next');
      const back = position(await stored(phone.page));
      assert.ok(positions.has(back), `${back} is one of the steps taken`);
      assert.equal(position(await settingsRecords(phone.page)), back);
    } finally {
      await again.close();
    }
  });
});

test('the database an older page kept is moved in once, over many pages, and then removed', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    // Keys of its own beside the game's, on small pages: the table spans interior pages.
    const extra = Object.fromEntries(Array.from({ length: 300 }, (_, i) => [`kept${i}`.padEnd(40, 'x'), i]));
    const older = { ...beforeMerge, ...extra };
    const damagedCopy = Buffer.from('a copy the older page kept aside');
    await seedStore(phone, server.url, {
      'settings.db': olderDatabase(older, { pageSize: 512 }),
      'settings.db.damaged-1': damagedCopy,
    });
    await openGame(phone, server.url(GAME));
    await waitFor(phone.page, 'Buttons/Next');
    assert.deepEqual(await boardLetters(phone.page), { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' });
    const kept = await stored(phone.page);
    for (const [key, value] of Object.entries(older)) assert.equal(kept[key], value, key);
    assert.ok(
      (await trace(phone.page)).some((l) => /^log info moved \d+ settings from the database/.test(l)),
    );
    assert.equal((await trace(phone.page)).filter((l) => l.startsWith('log error ')).length, 0);
    await storeFlushed(phone.page);
    assert.deepEqual(await settingsRecords(phone.page), kept);
    const files = await objectStoreEntries(phone.page, 'FILE_DATA');
    assert.deepEqual(Object.keys(files), ['/lexifuse/settings.db.damaged-1'], 'only its copy stays');

    // Read once: a reload plays the store, and a merge is kept as in any game.
    await phone.page.reload();
    await openGame(phone, server.url(GAME));
    await tap(phone, 'Board/Cell1');
    await waitForStored(phone.page, (s) => s[1] === 2);
    await storeFlushed(phone.page);
    assert.equal((await settingsRecords(phone.page))[1], 2);
    assert.ok(!(await trace(phone.page)).some((l) => l.startsWith('log info moved')));
  });
});

test('a damaged database of an older page is kept aside with an error line and the game starts afresh', async () => {
  await withBrowser(async (chromium) => {
    const phone = await phonePage(chromium.context);
    const damaged = Buffer.from('not a database '.repeat(80));
    await seedStore(phone, server.url, { 'settings.db': damaged });
    await openGame(phone, server.url('?lang=English'));
    await waitFor(phone.page, 'Teach/Lesson1');
    const errors = (await trace(phone.page)).filter((l) => l.startsWith('log error '));
    assert.equal(errors.length, 1);
    assert.match(
      errors[0],
      /the settings database an older version of the page kept is damaged \(not an SQLite database\); kept it as (settings\.damaged-\d+)/,
    );
    const name = /kept it as (\S+)/.exec(errors[0])[1];
    await storeFlushed(phone.page);
    const aside = await objectStoreEntries(phone.page, 'aside');
    assert.deepEqual(aside[name].database.contents, Array.from(damaged));
    assert.equal((await objectStoreEntries(phone.page, 'FILE_DATA'))['/lexifuse/settings.db'], undefined);
    assert.equal((await stored(phone.page)).teached, 0);
  });
});
