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
// its game started, 'loading' before either (or while it loads afresh to take the game back).
const stateOf = (tab) =>
  tab.page
    .evaluate(async () => {
      const note = document.getElementById('note');
      if (!note.hidden && note.dataset.kind === 'elsewhere') return 'waiting';
      if (window.lexifuse) {
        await window.lexifuse.ready;
        return 'playing';
      }
      return 'loading';
    })
    .catch(() => 'loading'); // the tab was loading afresh meanwhile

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

// The cells and the score as a tab's game last committed them.
async function boardAndScore(page) {
  const values = await page.evaluate(() => window.lexifuse.stored());
  const kept = { score: values.score };
  for (let cell = 0; cell < 25; ++cell) kept[cell] = values[cell] ?? 0;
  return kept;
}

const playHere = (tab, name = 'Play here') => tab.page.getByRole('button', { name, exact: true });

for (const locks of [true, false]) {
  const api = locks ? 'with Web Locks' : 'without Web Locks';

  test(`${api}: Play here takes the game over, and back again, with every step`, async () => {
    await withBrowser(async (chromium) => {
      const first = await openTab(chromium, locks);
      await seedStore(first, server.url, { 'settings.db': settingsDatabase(beforeMerge) });
      await openGame(first, server.url(GAME));
      const second = await openTab(chromium, locks);
      await second.page.goto(server.url(GAME));
      await untilState(second, 'waiting');
      assert.match(await second.page.locator('#note-text').textContent(), /open in another tab/);

      // A merge in the first tab, its copy of the store perhaps still on its way: the hand-over
      // waits for it.
      await first.page.bringToFront();
      await tap(first, 'Board/Cell1');
      await waitForStored(first.page, (values) => values[1] === 2);
      await second.page.bringToFront();
      await playHere(second).click();
      await untilState(second, 'playing');
      await untilState(first, 'waiting');
      await waitFor(second.page, 'Buttons/Next');
      // What the first tab committed last, and nothing after it stopped, is the second's game.
      const given = await boardAndScore(first.page);
      assert.ok(given.score > 40);
      assert.deepEqual(await boardAndScore(second.page), given);
      assert.equal((await boardLetters(second.page))[1], 'B');
      // The first tab's note has its own button, and the first tab writes nothing any more.
      await playHere(first).waitFor();

      // A step in the second tab goes back with the game.
      await second.page.keyboard.press('n');
      await waitForStored(second.page, (values) => values[6] !== 0);
      await first.page.bringToFront();
      await playHere(first).click();
      await untilState(second, 'waiting');
      await untilState(first, 'playing');
      await waitFor(first.page, 'Buttons/Next');
      const givenBack = await boardAndScore(second.page);
      assert.notEqual(givenBack[6], 0);
      assert.deepEqual(await boardAndScore(first.page), givenBack);
    });
  });
}

test('the waiting note and its button speak the player language', async () => {
  const cases = [
    { lang: 'Japanese', button: 'ここでプレイ', note: /別のタブで開いています/, tag: 'ja' },
    { lang: 'ja-JP', button: 'ここでプレイ', note: /別のタブで開いています/, tag: 'ja' },
    { lang: 'ChineseSimplified', button: '在这里玩', note: /另一个标签页/, tag: 'zh-Hans' },
    { lang: 'ChineseTraditional', button: '在這裡玩', note: /另一個分頁/, tag: 'zh-Hant' },
  ];
  await withBrowser(async (chromium) => {
    const first = await openTab(chromium, true);
    await openGame(first, server.url(GAME));
    for (const { lang, button, note, tag } of cases) {
      const second = await openTab(chromium, true);
      await second.page.goto(server.url(`?lang=${lang}&ads=off`));
      await untilState(second, 'waiting');
      await playHere(second, button).waitFor();
      assert.match(await second.page.locator('#note-text').textContent(), note, lang);
      assert.equal(await second.page.locator('#note').getAttribute('lang'), tag, lang);
      await second.page.close();
    }
  });
});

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
