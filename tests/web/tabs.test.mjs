// Two tabs on one store: one plays, the other says the game is open elsewhere and waits, and
// starts with the first tab's game once that tab goes. The same with the Web Locks API and
// without it (an origin that is not secure), where the page holds a lease in IndexedDB.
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
  storeFlushed,
  tap,
  waitFor,
  waitForStored,
  withoutWebLocks,
} from './support.mjs';

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  await server?.stop();
});

const GAME = '?lang=English&ads=off';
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

// A tab as the test opens it: with or without the Web Locks API.
async function openTab(chromium, locks) {
  const tab = await phonePage(chromium.context);
  if (!locks) await withoutWebLocks(tab.page);
  return tab;
}

// What a tab shows: 'waiting' while its note says the game is open elsewhere, 'playing' once
// its game started, 'loading' before either.
const stateOf = (tab) =>
  tab.page.evaluate(async () => {
    const note = document.getElementById('note');
    if (!note.hidden && note.dataset.kind === 'elsewhere') return 'waiting';
    if (window.lexifuse) {
      await window.lexifuse.ready;
      return 'playing';
    }
    return 'loading';
  });

async function untilState(tab, wanted, timeout = 15000) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await stateOf(tab);
    if (state === wanted) return;
    await tab.page.waitForTimeout(50);
  }
  throw new Error(`the tab is ${state}, not ${wanted}`);
}

for (const locks of [true, false]) {
  const api = locks ? 'with Web Locks' : 'without Web Locks';

  test(`${api}: a second tab waits while the first plays, then starts with its game`, async () => {
    await withBrowser(async (chromium) => {
      const first = await openTab(chromium, locks);
      await seedStore(first, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
      await openGame(first, server.url(GAME));
      assert.equal(await first.page.evaluate(() => 'locks' in navigator), locks);

      const second = await openTab(chromium, locks);
      await second.page.goto(server.url(GAME));
      await untilState(second, 'waiting');
      await first.page.bringToFront();
      await tap(first, 'Board/Cell1');
      await waitForStored(first.page, (values) => values[1] === 2);
      await storeFlushed(first.page);
      assert.equal(await stateOf(second), 'waiting');

      await first.page.close({ runBeforeUnload: true });
      await untilState(second, 'playing');
      await waitFor(second.page, 'Buttons/Next');
      assert.equal((await boardLetters(second.page))[1], 'B');
      assert.equal(
        await second.page.evaluate(() => getComputedStyle(document.getElementById('note')).display),
        'none',
      );
    });
  });
}

test('without Web Locks: of two tabs opened at once, one plays and the other waits', async () => {
  await withBrowser(async (chromium) => {
    const tabs = [await openTab(chromium, false), await openTab(chromium, false)];
    await Promise.all(tabs.map((tab) => tab.page.goto(server.url(GAME))));
    const end = Date.now() + 15000;
    let states = [];
    while (Date.now() < end) {
      states = await Promise.all(tabs.map(stateOf));
      if (!states.includes('loading')) break;
      await tabs[0].page.waitForTimeout(50);
    }
    assert.deepEqual([...states].sort(), ['playing', 'waiting']);
  });
});

test('without Web Locks: a tab stalled past its lease stops once it runs again and keeps nothing', async () => {
  await withBrowser(async (chromium) => {
    const first = await openTab(chromium, false);
    await seedStore(first, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
    await openGame(first, server.url(GAME));
    await waitFor(first.page, 'Buttons/Next');
    const second = await openTab(chromium, false);
    await second.page.goto(server.url(GAME));
    await untilState(second, 'waiting');

    // The first tab's page is held up (as a frozen tab or one whose timers the browser held
    // back): it renews nothing, its lease runs out and the second tab starts meanwhile.
    const stalled = first.page.evaluate(() => {
      const end = Date.now() + 8000;
      while (Date.now() < end);
    });
    await untilState(second, 'playing');
    await waitFor(second.page, 'Buttons/Next');
    await tap(second, 'Board/Cell1');
    await waitForStored(second.page, (values) => values[1] === 2);
    await storeFlushed(second.page);
    await stalled;

    // Running again, the first tab finds the lease taken: it stops and copies nothing over
    // the second tab's game.
    await untilState(first, 'waiting');
    assert.match(
      await first.page.evaluate(() => document.getElementById('note-text').textContent),
      /open in another tab/,
    );
    // A step taken there is refused by the store's copy.
    await first.page.keyboard.press('n');
    await first.page.waitForFunction(() => window.lexifuse.stats().flushFailures >= 1);
    await second.page.close({ runBeforeUnload: true });
    await first.page.close({ runBeforeUnload: true });
    const reopened = await openTab(chromium, false);
    await openGame(reopened, server.url(GAME));
    await waitFor(reopened.page, 'Buttons/Next');
    assert.equal((await boardLetters(reopened.page))[1], 'B');
  });
});
