// A player's first visit in each engine: the lessons and the first merge by mouse taps (real
// pointer input), the score the merge made, a reload that keeps the game, and, once the server
// is gone, a reload that still plays from the service worker's cache.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { boardLetters, startServer, stored, until, waitFor, waitForStored } from '../support.mjs';
import { ENGINES, WAIT_MS, endAll, startEngine } from './driver.mjs';
import { openGame, playLessons, reloadGame, storeFlushed, tap } from './play.mjs';

after(endAll);

// The values of a game that a reload must keep.
const GAME_KEYS = [
  'score',
  'bestScore',
  'willCount',
  'willLoadPosition1',
  'NumNext1',
  'willLoadPosition2',
  'NumNext2',
];

for (const engine of ENGINES) {
  test(
    `${engine}: the first merge, a reload keeps the game, offline a reload still plays`,
    { timeout: 240000 },
    async () => {
      const server = await startServer();
      const browser = await startEngine(engine);
      try {
        await openGame(browser, server.url('?seed=1&lang=English'));
        const tip = await waitFor(browser, 'Tip', (e) => e.shown, WAIT_MS);
        assert.match(tip.text, /^Click on the 1 empty grid/);
        await playLessons(browser);
        assert.equal((await stored(browser)).teached, 1);

        // With seed 1 the first deal puts an "A" in cells 0 and 8; cell 3 sees both.
        const dealt = await boardLetters(browser);
        assert.equal(dealt[0], 'A');
        assert.equal(dealt[8], 'A');
        await tap(browser, 'Board/Cell3');
        await waitFor(browser, 'Board/Cell3/LetterB', (e) => e.shown, WAIT_MS);
        const score = await waitFor(
          browser,
          'ScoreUi/ScorePanel/ScoreBox/Score',
          (e) => e.text === '100',
          WAIT_MS,
        );
        assert.equal(score.text, '100');
        const kept = await waitForStored(browser, (s) => s.score === 100, WAIT_MS);
        assert.equal(kept.bestScore, 100);
        assert.equal(kept[3], 2);

        // A reload shows the same board and keeps the game's values.
        await storeFlushed(browser);
        const merged = await boardLetters(browser);
        await reloadGame(browser);
        await waitFor(browser, 'Buttons/Next', (e) => e.shown, WAIT_MS);
        assert.deepEqual(await boardLetters(browser), merged);
        const resumed = await stored(browser);
        for (const key of [...GAME_KEYS, '3']) assert.equal(resumed[key], kept[key], key);

        // With the server gone, a reload still plays: the next step deals the preview letters.
        await browser.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await until(
          () => browser.evaluate(() => navigator.serviceWorker.controller !== null),
          (controlled) => controlled,
          { timeout: WAIT_MS, what: 'the service worker to control the page' },
        );
        await server.stop();
        await reloadGame(browser);
        const served = await browser.evaluate(() => window.lexifuse.stats().servedByWorker);
        assert.equal(served, true, 'the page offline came from the service worker');
        const offline = await boardLetters(browser);
        assert.deepEqual(offline, merged);
        await tap(browser, 'Buttons/Next');
        const dealtOffline = await until(
          () => boardLetters(browser),
          (letters) => Object.keys(letters).length > Object.keys(offline).length,
          { timeout: WAIT_MS, what: 'the next step to deal letters' },
        );
        assert.equal(dealtOffline[3], 'B');
      } finally {
        await browser.close();
        browser.removeProfile();
        await server.stop();
      }
    },
  );
}

// WebKitGTK 2.50 keeps a page the tab leaves in its back/forward cache (pagehide with
// persisted true, an unload listener or not), and an IndexedDB write the page starts then (the
// game's page writes the store when it is hidden) is suspended with the page: every later read
// of the store by another page of the site waits on it, so the game does not start again in
// that tab (in most runs here: when the write is still under way as the page is suspended). A
// bare page shows the same: a put at pagehide, then a read on the next page waits.
const REOPEN_FAULT = {
  webkit: 'WebKit suspends the store write of a page going into its back/forward cache',
};

for (const engine of ENGINES) {
  test(
    `${engine}: the game starts again in the same tab after the player went to another page`,
    { timeout: 120000, todo: REOPEN_FAULT[engine] },
    async () => {
      const server = await startServer();
      const browser = await startEngine(engine);
      try {
        await openGame(browser, server.url('?seed=1&lang=English'));
        await waitFor(browser, 'Teach/Lesson1/ClickPos/HandPointer', (e) => e.shown, WAIT_MS);
        await browser.open(server.url('version.txt'));
        await openGame(browser, server.url('?lang=English'));
        const tip = await waitFor(browser, 'Tip', (e) => e.shown, WAIT_MS);
        assert.match(tip.text, /^Click on the 1 empty grid/);
      } finally {
        await browser.close();
        browser.removeProfile();
        await server.stop();
      }
    },
  );
}
