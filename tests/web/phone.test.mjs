// The page on a phone in the hand: held sideways the game pauses under a note that asks to
// turn the phone (a tablet or a desktop window keeps the letterboxed game), and the browser's
// Back closes the panel on top before it leaves the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  boardLetters,
  element,
  freshPhone,
  gameInProgress,
  observeFor,
  openGame,
  phonePage,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  stats,
  tap,
  trace,
  until,
  waitFor,
  waitForStats,
  waitForStored,
} from './support.mjs';

const web = serverAndBrowser();

const GAME = '?lang=English&ads=off';

// A fresh phone page for `use`, closed afterwards whatever happens (an open page keeps the
// game, and the next page would wait for it).
async function withPhone(use) {
  const phone = await freshPhone(web.chromium.context, web.server);
  try {
    await use(phone);
  } finally {
    await phone.page.close();
  }
}

async function screen(phone, { width, height, touch = true }) {
  await phone.cdp.send('Emulation.setDeviceMetricsOverride', {
    width,
    height,
    deviceScaleFactor: 3,
    mobile: touch,
    screenOrientation:
      width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  await phone.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: 5 });
}

// The page's note: its kind ('sideways', 'elsewhere') and text, or null when none shows.
const noteOf = (page) =>
  page.evaluate(() => {
    const note = document.getElementById('note');
    if (note.hidden) return null;
    return { kind: note.dataset.kind, text: document.getElementById('note-text').textContent };
  });

function seconds(text) {
  const match = /^(?:(\d+)')?(\d+)"$/.exec(text);
  return Number(match[1] ?? 0) * 60 + Number(match[2]);
}

test('a phone held sideways pauses the game under a note, and upright it resumes with the time counted once', async () => {
  await withPhone(async (phone) => {
    const now = Math.round(Date.now() / 1000);
    // The clear-A item is cooling down: 900 seconds from 100 seconds ago.
    await seedStore(phone, web.server.url, {
      'settings.db': settingsDatabase(gameInProgress({ clearATimes: 1, startTime: now - 100 })),
    });
    await openGame(phone, web.server.url(GAME));
    const path = 'Buttons/ClearA/Disabled/Time';
    const shown = await waitFor(phone.page, path, (e) => e.shown && e.text);
    const startedAt = Date.now();
    const before = seconds(shown.text);
    assert.equal(await noteOf(phone.page), null);

    await screen(phone, { width: 844, height: 390 });
    const note = await until(
      () => noteOf(phone.page),
      (n) => n !== null,
      { what: 'the turn-the-phone note' },
    );
    assert.deepEqual(note, { kind: 'sideways', text: 'Turn your phone upright to play.' });
    const box = await phone.page.locator('#note').boundingBox();
    assert.deepEqual([box.width, box.height], [844, 390], 'the note covers the page');
    assert.ok(
      (await trace(phone.page)).some((l) => l.startsWith('store clearATimeGo ')),
      'the pause stored its time',
    );
    const pausedFrom = await stats(phone.page);
    await observeFor(phone.page, 3000);
    const pausedTo = await stats(phone.page);
    assert.equal(pausedTo.framesRun, pausedFrom.framesRun, 'no game frame while sideways');

    await screen(phone, { width: 390, height: 844 });
    await until(
      () => noteOf(phone.page),
      (n) => n === null,
      { what: 'the note to go' },
    );
    await waitForStats(phone.page, (s) => s.framesRun > pausedTo.framesRun + 1, 'frames after the resume');
    const after = seconds((await element(phone.page, path)).text);
    const wall = (Date.now() - startedAt) / 1000;
    assert.ok(Math.abs(before - after - wall) <= 1.5, `${before} -> ${after} in ${wall} s`);
  });
});

test('tablets, desktop windows and an upright phone keep the game', async () => {
  const screens = [
    { name: 'a tablet sideways', width: 1024, height: 768 },
    { name: 'a tablet upright', width: 768, height: 1024 },
    { name: 'a short desktop window', width: 1000, height: 450, touch: false },
    { name: 'a small phone upright', width: 320, height: 568 },
  ];
  for (const size of screens) {
    await withPhone(async (phone) => {
      await screen(phone, size);
      await seedStore(phone, web.server.url, {
        'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1 })),
      });
      await openGame(phone, web.server.url(GAME));
      assert.equal(await noteOf(phone.page), null, size.name);
      // Letterboxed: the whole 9:16 canvas in the viewport, centred.
      const canvas = await phone.page.locator('#game').boundingBox();
      const scale = Math.min(size.width / 1080, size.height / 1920);
      assert.ok(Math.abs(canvas.height - 1920 * scale) <= 1, `${size.name}: ${canvas.height}`);
      assert.ok(Math.abs(canvas.x + canvas.width / 2 - size.width / 2) <= 1, size.name);
      // And it plays.
      await tap(phone, 'Board/Cell1');
      await waitForStored(phone.page, (values) => values[1] === 2);
    });
  }
});

// The game's own count of history entries (see web/page/history.js) and the page's address.
const historyOf = (page) =>
  page.evaluate(() => ({
    length: history.length,
    panels: history.state?.lexifusePanels ?? 0,
    search: location.search,
  }));

const shown = (page, path) => element(page, path).then((e) => Boolean(e?.shown));

test('Back closes the panel on top, one at a time, and on the bare board leaves the page', async () => {
  await withPhone(async (phone) => {
    await seedStore(phone, web.server.url, {
      'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1 })),
    });
    await openGame(phone, web.server.url(GAME));
    const board = await boardLetters(phone.page);
    const start = await historyOf(phone.page);
    const back = () => phone.page.evaluate(() => history.back());

    // Settings, then how to play over them: an entry each; Back closes how to play, then settings.
    await tap(phone, 'Buttons/Settings');
    await waitFor(phone.page, 'SettingsPanel');
    await until(
      () => historyOf(phone.page),
      (h) => h.panels === 1,
      { what: 'an entry for the settings' },
    );
    await tap(phone, 'SettingsPanel/Help');
    await waitFor(phone.page, 'HelpPanel');
    const twoPanels = await until(
      () => historyOf(phone.page),
      (h) => h.panels === 2,
      { what: 'an entry for how to play' },
    );
    assert.equal(twoPanels.length, start.length + 2);
    await back();
    await waitFor(phone.page, 'HelpPanel', (e) => !e.shown);
    assert.equal(await shown(phone.page, 'SettingsPanel'), true, 'the settings stay under how to play');
    await back();
    await waitFor(phone.page, 'SettingsPanel', (e) => !e.shown);
    const closed = await historyOf(phone.page);
    assert.equal(closed.panels, 0);
    assert.equal(closed.search, start.search, 'the address keeps its query');
    assert.deepEqual(await boardLetters(phone.page), board, 'the board is as it was');

    // Closed in the game (its Close button): the entry is taken back, so one Back leaves.
    await tap(phone, 'Buttons/Settings');
    await until(
      () => historyOf(phone.page),
      (h) => h.panels === 1,
      { what: 'an entry for the settings' },
    );
    await tap(phone, 'SettingsPanel/Close');
    await waitFor(phone.page, 'SettingsPanel', (e) => !e.shown);
    await until(
      () => historyOf(phone.page),
      (h) => h.panels === 0,
      { what: 'the entry taken back' },
    );
    // Back may restore the page before from the back/forward cache, which fires no load event.
    const left = phone.page.waitForURL((url) => url.pathname.endsWith('/version.txt'), {
      waitUntil: 'commit',
    });
    await back();
    await left;
  });
});

// Waits until the page keeps `panels` entries of the game's.
const entries = (page, panels) =>
  until(
    () => historyOf(page),
    (h) => h.panels === panels,
    { what: `${panels} entries of the game's` },
  );

test('Back closes the share panel, the leaderboard over it and a sponsor video', async () => {
  await withPhone(async (phone) => {
    const now = Math.round(Date.now() / 1000);
    const values = gameInProgress({ clearATimes: 1, startTime: now - 100, itemsHint: 1, iCAAdtimes: 5 });
    await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(values) });
    await openGame(phone, web.server.url('?lang=English&ads=demo'));
    const back = () => phone.page.evaluate(() => history.back());

    await tap(phone, 'Share');
    await waitFor(phone.page, 'QR');
    await entries(phone.page, 1);
    await tap(phone, 'QR/Card/Rank');
    await waitFor(phone.page, 'Leaderboard');
    await entries(phone.page, 2);
    await back();
    await waitFor(phone.page, 'Leaderboard', (e) => !e.shown);
    assert.equal(await shown(phone.page, 'QR'), true, 'the share panel stays under the leaderboard');
    await back();
    await waitFor(phone.page, 'QR', (e) => !e.shown);
    await entries(phone.page, 0);

    // The sponsor panel closes as its close button does: the video is skipped, and the notice
    // that says so is a panel of its own, which Back closes in turn.
    await tap(phone, 'Board/Cell0');
    await tap(phone, 'Buttons/ClearA/Disabled/Offer');
    await entries(phone.page, 1);
    await back();
    await waitFor(phone.page, 'AdError');
    assert.equal((await element(phone.page, 'Buttons/ClearA/Disabled')).shown, true, 'no reward');
    await entries(phone.page, 1);
    await back();
    await waitFor(phone.page, 'AdError', (e) => !e.shown);
    await entries(phone.page, 0);
  });
});

// The contrast ratio of two CSS colours as getComputedStyle gives them ('rgb(r, g, b)').
function contrast(one, other) {
  const luminance = (css) => {
    const [r, g, b] = css
      .match(/\d+(\.\d+)?/g)
      .slice(0, 3)
      .map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

const noteColours = (page) =>
  page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('note'));
    const button = getComputedStyle(document.getElementById('note-button'));
    return {
      ink: style.color,
      background: style.backgroundColor,
      button: [button.color, button.backgroundColor],
    };
  });

test("the notes read in the game's own theme, whichever the system's", async () => {
  const cases = [
    { system: 'light', theme: 2, dark: true },
    { system: 'dark', theme: 1, dark: false },
  ];
  for (const { system, theme, dark } of cases) {
    await withPhone(async (phone) => {
      await phone.page.emulateMedia({ colorScheme: system });
      await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress({ theme })) });
      await openGame(phone, web.server.url(GAME));
      // The waiting tab has no game of its own: it shows the background the game kept.
      const waiting = await phonePage(web.chromium.context);
      try {
        await waiting.page.emulateMedia({ colorScheme: system });
        await waiting.page.goto(web.server.url(GAME));
        await until(
          () => noteOf(waiting.page),
          (n) => n?.kind === 'elsewhere',
          { what: 'the waiting note' },
        );
        await screen(phone, { width: 844, height: 390 });
        await until(
          () => noteOf(phone.page),
          (n) => n?.kind === 'sideways',
          { what: 'the turn-the-phone note' },
        );
        for (const page of [phone.page, waiting.page]) {
          const colours = await noteColours(page);
          const label = `${system} system, theme ${theme}: ${JSON.stringify(colours)}`;
          assert.ok(contrast(colours.ink, colours.background) >= 4.5, label);
          assert.ok(contrast(...colours.button) >= 4.5, label);
          const backgroundIsDark =
            contrast(colours.background, 'rgb(0, 0, 0)') < contrast(colours.background, 'rgb(255, 255, 255)');
          assert.equal(backgroundIsDark, dark, label);
        }
      } finally {
        await waiting.page.close();
      }
    });
  }
});
