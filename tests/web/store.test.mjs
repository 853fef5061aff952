// The store in the browser: a browser killed right after a merge comes back to the board
// before or after it, never between; a damaged store is kept aside with an error line.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  boardLetters,
  gameInProgress,
  openGame,
  phonePage,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  stored,
  storeFiles,
  storeFlushed,
  tap,
  trace,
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

// Two "A" with an empty cell between them: a tap on cell 1 merges them into a "B" there.
const beforeMerge = gameInProgress({ 0: 1, 1: 0, 2: 1, 12: 3, 24: 2, score: 40 });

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
      await openGame(phone, server.url('?lang=English&ads=off'));
      // The preview letter waits in cell 6.
      const dealt = { 0: 'A', 2: 'A', 6: 'A', 12: 'C', 24: 'B' };
      assert.deepEqual(await boardLetters(phone.page), dealt);
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (s) => s[1] === 2, 5000);
      if (flushed) await storeFlushed(phone.page);
      await chromium.kill();

      chromium = await startBrowser(chromium.profile);
      phone = await phonePage(chromium.context);
      await openGame(phone, server.url('?lang=English&ads=off'));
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

test('a damaged store is kept aside with an error line and the game starts afresh', async () => {
  const chromium = await startBrowser();
  try {
    const phone = await phonePage(chromium.context);
    await seedStore(phone, server.url, { 'settings.db': Buffer.from('not a database '.repeat(80)) });
    await openGame(phone, server.url('?lang=English'));
    await waitFor(phone.page, 'Teach/Lesson1');
    const errors = (await trace(phone.page)).filter((l) => l.startsWith('log error '));
    assert.equal(errors.length, 1);
    assert.match(
      errors[0],
      /settings database \/lexifuse\/settings\.db is damaged .*kept it as \/lexifuse\/settings\.db\.damaged-\d+/,
    );
    await storeFlushed(phone.page);
    const files = await storeFiles(phone.page);
    assert.ok(files.includes('/lexifuse/settings.db'), files.join(' '));
    assert.ok(
      files.some((f) => /^\/lexifuse\/settings\.db\.damaged-\d+$/.test(f)),
      files.join(' '),
    );
    assert.equal((await stored(phone.page)).teached, 0);
  } finally {
    await chromium.close();
    chromium.removeProfile();
  }
});
