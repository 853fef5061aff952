// The page as a player meets it: the language from the browser or the address, the rating
// button's new tab, and a hidden page that pauses the game.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  atRest,
  drawingStopped,
  element,
  freshPhone,
  gameInProgress,
  observeFor,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  stats,
  tap,
  trace,
  until,
  waitFor,
  waitForSettled,
  waitForStats,
  waitForStored,
} from './support.mjs';

const web = serverAndBrowser();

// The browser's first language reaches the game as its tag, read by the game's own rule (the
// desktop's --lang, whose table test has every tag): the page starts in that language.
test('the browser languages pick the game language', async () => {
  const cases = [
    [['zh-HK', 'en'], /^點擊1個空的格子/, 'zh-Hant'],
    [['zh-SG'], /^点击1个空的格子/, 'zh-Hans'],
    [['ja-JP'], /^空の格子をクリックし/, 'ja'],
    [['en-GB', 'ja'], /^Click on the 1 empty grid/, 'en'],
    [['fr-FR'], /^Click on the 1 empty grid/, 'en'],
  ];
  for (const [tags, text, lang] of cases) {
    const phone = await freshPhone(web.chromium.context, web.server);
    await phone.page.addInitScript({
      content: `Object.defineProperty(navigator, 'languages', { get: () => ${JSON.stringify(tags)} });`,
    });
    await openGame(phone, web.server.url());
    const tip = await waitFor(phone.page, 'Tip');
    assert.match(tip.text, text, tags.join(','));
    assert.equal(await phone.page.evaluate(() => document.getElementById('game').lang), lang);
    await phone.page.close();
  }
});

// ?lang= takes the names of --lang and language tags alike.
const LESSON_ONE = [
  ['English', /^Click on the 1 empty grid/, 'en'],
  ['ChineseSimplified', /^点击1个空的格子/, 'zh-Hans'],
  ['ChineseTraditional', /^點擊1個空的格子/, 'zh-Hant'],
  ['Japanese', /^空の格子をクリックし/, 'ja'],
  ['ja', /^空の格子をクリックし/, 'ja'],
  ['zh-TW', /^點擊1個空的格子/, 'zh-Hant'],
  ['zh-CN', /^点击1个空的格子/, 'zh-Hans'],
];

for (const [language, text, lang] of LESSON_ONE) {
  test(`?lang=${language} shows the game in ${language}`, async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    await openGame(phone, web.server.url(`?lang=${language}`));
    const tip = await waitFor(phone.page, 'Tip');
    assert.match(tip.text, text);
    assert.equal(await phone.page.evaluate(() => document.getElementById('game').lang), lang);
    await phone.page.close();
  });
}

// The module breaks texts into lines with the page's own widths (the canvas's fonts, not the
// desktop's): every span is as wide as the canvas measures it in its run's font, and no line
// of a text that takes several lines (the tutorial's wrapped tip among them) is wider than
// its box.
test('texts are drawn in the lines the module broke with the page fonts', async () => {
  for (const language of ['English', 'Japanese']) {
    const phone = await freshPhone(web.chromium.context, web.server);
    await openGame(phone, web.server.url(`?lang=${language}&ads=off`));
    const texts = await phone.page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.lang = document.getElementById('game').lang;
      const context = canvas.getContext('2d');
      return lexifusePage.shownTexts().map((text) => ({
        width: text.width,
        lines: text.lines.map((line) => ({
          width: line.width,
          spans: line.spans.map((span) => {
            context.font = text.runs[span.run].font;
            return { text: span.text, width: span.width, measured: context.measureText(span.text).width };
          }),
        })),
      }));
    });
    const wrapped = texts.filter((text) => text.lines.length > 1);
    assert.ok(wrapped.length > 0, `${language}: a text of several lines is shown`);
    for (const text of texts) {
      for (const line of text.lines) {
        const shown = line.spans.map((span) => span.text).join('');
        for (const span of line.spans) {
          assert.ok(Math.abs(span.width - span.measured) < 0.05, `${language}: "${span.text}" width`);
        }
        if (text.lines.length > 1) {
          assert.ok(line.width <= text.width + 0.01, `${language}: "${shown}" fits ${text.width}`);
        }
      }
    }
    await phone.page.close();
  }
});

// The board full but for cell 6, on which the preview letter waits: the next step ends the game.
function oneCellLeft() {
  const values = gameInProgress({ score: 75, bestScore: 900 });
  for (let cell = 0; cell < 25; ++cell) {
    values[cell] = cell === 6 ? 0 : 1 + ((Math.floor(cell / 5) + 2 * (cell % 5)) % 5);
  }
  return values;
}

test('the rating button opens the rating page in a new tab, without an opener', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  const requested = [];
  web.chromium.context.on('request', (request) => requested.push(request.url()));
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(oneCellLeft()) });
  await openGame(phone, web.server.url('?lang=English'));
  await tap(phone, 'Buttons/Next');
  await waitFor(phone.page, 'GameOver/Restart');
  // The button slides in during the panel's second second; tap it once it has settled.
  await waitForSettled(phone.page, 'GameOver/Rate', (e) => e.shown && e.x > -540 && e.x < 540);
  const opened = web.chromium.context.waitForEvent('page', { timeout: 10000 });
  await tap(phone, 'GameOver/Rate');
  const tab = await opened;
  await tab.waitForLoadState();
  // The machine has no network: the tab's page does not load, but its address is asked for.
  const urls = (await trace(phone.page)).filter((l) => l.startsWith('url '));
  assert.equal(urls.length, 1);
  const url = urls[0].slice('url '.length);
  assert.match(url, /^https:\/\//);
  assert.ok(requested.includes(url), `the new tab asked for ${url}: ${requested.join(' ')}`);
  assert.equal(await tab.evaluate(() => window.opener), null, 'the rating page cannot reach the game');
  await tab.close();
  await phone.page.close();
});

test('a merge redraws only what changed, and leaves the canvas as a full redraw would', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1 })),
  });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  const before = await stats(phone.page);
  await tap(phone, 'Board/Cell1');
  await waitFor(phone.page, 'Board/Cell1/LetterB');
  await waitForStats(phone.page, (now) => now.partialFrames > before.partialFrames, 'frames drawn in part');
  // Paused, the picture stays; then the same frame drawn whole must not differ from it.
  await setVisibility(phone.page, 'hidden');
  await drawingStopped(phone.page);
  const differing = await phone.page.evaluate(
    () =>
      new Promise((resolve) => {
        const canvas = document.getElementById('game');
        const context = canvas.getContext('2d');
        const shown = context.getImageData(0, 0, canvas.width, canvas.height).data;
        window.dispatchEvent(new Event('resize'));
        const drawn = window.lexifuse.stats().framesDrawn;
        const check = () => {
          if (window.lexifuse.stats().framesDrawn === drawn) {
            requestAnimationFrame(check);
            return;
          }
          const whole = context.getImageData(0, 0, canvas.width, canvas.height).data;
          let count = 0;
          for (let i = 0; i < whole.length; i += 4) {
            if (
              Math.abs(whole[i] - shown[i]) > 2 ||
              Math.abs(whole[i + 1] - shown[i + 1]) > 2 ||
              Math.abs(whole[i + 2] - shown[i + 2]) > 2
            )
              ++count;
          }
          resolve(count);
        };
        requestAnimationFrame(check);
      }),
  );
  // A stale tile or text would leave thousands of pixels; a few edge pixels of a rounded
  // corner are seen to differ by their anti-aliasing now and then.
  assert.ok(differing < 200, `${differing} pixels differ from a full redraw`);
  await phone.page.close();
});

test('a page that reads another frame format than the game sends says so and draws nothing', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  let rewritten = false;
  // The page of another build: its frame format one further on.
  await phone.page.route(/\/page\.js\?/, async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace(/^const kFormat = (\d+);$/m, (line, n) => {
      rewritten = true;
      return `const kFormat = ${Number(n) + 1};`;
    });
    await route.fulfill({ response, body });
  });
  await openGame(phone, web.server.url('?lang=English'));
  assert.ok(rewritten, 'the page names its frame format kFormat');
  const shown = await phone.page.waitForFunction(() => {
    const message = document.getElementById('message');
    return getComputedStyle(message).display !== 'none' && message.textContent;
  });
  assert.match(
    await shown.jsonValue(),
    /cannot draw: the game sends frames of format \d+ and this page reads format \d+/,
  );
  assert.equal((await phone.page.evaluate(() => window.lexifuse.stats())).framesDrawn, 0);
  await phone.page.close();
});

test("the QR panel drawn on the canvas scans to the page's own address", async (t) => {
  const zbarimg = spawnSync('sh', ['-c', 'command -v zbarimg'], { encoding: 'utf8' }).stdout.trim();
  if (!zbarimg) {
    t.skip('zbarimg (zbar-tools) is not installed');
    return;
  }
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress()) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  await tap(phone, 'Share');
  await waitFor(phone.page, 'QR');
  // Scanned until the panel's entrance is over and the code reads.
  const dir = mkdtempSync(join(tmpdir(), 'lexifuse-qr-'));
  const png = join(dir, 'canvas.png');
  const scan = async () => {
    await phone.page.locator('#game').screenshot({ path: png });
    return spawnSync(zbarimg, ['--raw', '-q', '--nodbus', png], { encoding: 'utf8' }).stdout.trim();
  };
  // Where the page is served from, without its query: the code leads another phone here.
  const address = await phone.page.evaluate(() => location.origin + location.pathname);
  assert.ok(address.startsWith('http://127.0.0.1:'), address);
  try {
    await until(scan, (text) => text === address, { timeout: 10000, what: 'the QR code to read' });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  await phone.page.close();
});

// Where the keyboard's focus ring is: the element at one of `paths` that it sits on, or null.
async function ringOn(page, paths) {
  const ring = await element(page, 'Focus');
  if (!ring || !ring.shown) return null;
  for (const path of paths) {
    const target = await element(page, path);
    if (target && target.shown && Math.hypot(target.x - ring.x, target.y - ring.y) < 1) return path;
  }
  return null;
}

// Waits until the ring sits on one of `paths` other than `from` (keys reach the game in its
// next frame); returns where it went.
async function ringLeaves(page, paths, from, timeout = 5000) {
  return until(
    () => ringOn(page, paths),
    (on) => on !== from,
    { timeout, what: `the focus ring to leave ${from}` },
  );
}

test(
  'the keyboard plays as on the desktop: arrows and Return merge, Tab and Return open a ' +
    'button, Escape closes it, n takes a step',
  async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    // Two "A" with cell 1 empty between them, in the board's top row.
    await seedStore(phone, web.server.url, {
      'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1 })),
    });
    await openGame(phone, web.server.url('?lang=English&ads=off'));
    const canvas = phone.page.locator('#game');
    await canvas.focus();
    // The first key only shows the ring, on the middle cell (12); two steps up and one to the
    // left reach cell 1.
    const cells = Array.from({ length: 25 }, (_, cell) => `Board/Cell${cell}`);
    await phone.page.keyboard.press('Enter');
    assert.equal(await ringLeaves(phone.page, cells, null), 'Board/Cell12');
    let on = 'Board/Cell12';
    for (const [key, reached] of [
      ['ArrowUp', 7],
      ['ArrowUp', 2],
      ['ArrowLeft', 1],
    ]) {
      await phone.page.keyboard.press(key);
      on = await ringLeaves(phone.page, cells, on);
      assert.equal(on, `Board/Cell${reached}`, key);
    }
    await phone.page.keyboard.press('Enter');
    await waitFor(phone.page, 'Board/Cell1/LetterB');
    await waitForStored(phone.page, (s) => s[1] === 2); // the merge's step is over

    // Tab goes over the buttons and stays in the game: the page's focus never leaves the canvas.
    const buttons = ['Share', 'Buttons/Swap', 'Buttons/ClearA', 'Buttons/Next'];
    const visited = [];
    for (let i = 0; i < 5 && on !== 'Share'; ++i) {
      await phone.page.keyboard.press('Tab');
      on = await ringLeaves(phone.page, [...buttons, ...cells], on);
      visited.push(on);
    }
    assert.equal(on, 'Share', `Tab went over ${visited.join(', ')}`);
    assert.equal(await phone.page.evaluate(() => document.activeElement?.id), 'game');
    // Shift+Tab goes back (to a stop before Share), and Tab forward to Share again.
    await phone.page.keyboard.press('Shift+Tab');
    on = await ringLeaves(phone.page, buttons, 'Share');
    assert.notEqual(on, 'Share', 'Shift+Tab moved the ring');
    await phone.page.keyboard.press('Tab');
    assert.equal(await ringLeaves(phone.page, buttons, on), 'Share', 'Tab came back to Share');
    await phone.page.keyboard.press('Enter');
    await waitFor(phone.page, 'QR');
    await phone.page.keyboard.press('Escape');
    await waitFor(phone.page, 'QR', (e) => !e.shown);

    // The next step puts the preview letters on the board: their cells are stored.
    const cellWrites = async () => (await trace(phone.page)).filter((l) => /^store \d+ \d+$/.test(l)).length;
    const before = await cellWrites();
    await phone.page.keyboard.press('n');
    await until(cellWrites, (writes) => writes > before, { timeout: 5000, what: 'n to take the next step' });
    await phone.page.close();
  },
);

// Headless chromium keeps every page visible, so the test hides the page as the browser
// would tell it: document.visibilityState turns "hidden" and visibilitychange fires.
async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

function seconds(text) {
  const match = /^(?:(\d+)')?(\d+)"$/.exec(text);
  return Number(match[1] ?? 0) * 60 + Number(match[2]);
}

test('a hidden page pauses the game and its cooldown counts the hidden time once', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  const now = Math.round(Date.now() / 1000);
  // The clear-A item is cooling down: 900 seconds from 100 seconds ago.
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ clearATimes: 1, startTime: now - 100 })),
  });
  await openGame(phone, web.server.url('?lang=English'));
  const shown = await waitFor(phone.page, 'Buttons/ClearA/Disabled/Time', (e) => e.shown && e.text);
  const startedAt = Date.now();
  const before = seconds(shown.text);
  assert.ok(before <= 800 && before >= 795, shown.text);

  await setVisibility(phone.page, 'hidden');
  const paused = await trace(phone.page);
  assert.ok(
    paused.some((l) => l.startsWith('store clearATimeGo ')),
    'the pause stored its time',
  );
  const hiddenFrom = await stats(phone.page);
  await observeFor(phone.page, 4000);
  // Nothing changes on a paused game's screen, so nothing is drawn.
  const hiddenTo = await stats(phone.page);
  assert.equal(hiddenTo.framesDrawn, hiddenFrom.framesDrawn);
  await setVisibility(phone.page, 'visible');
  // The countdown is read once the game has run frames again after the resume.
  await waitForStats(phone.page, (now) => now.framesRun > hiddenTo.framesRun + 1, 'frames after the resume');

  const after = seconds((await element(phone.page, 'Buttons/ClearA/Disabled/Time')).text);
  const wall = (Date.now() - startedAt) / 1000;
  // Counted once: the countdown moved by the wall-clock time, not by it plus the hidden time.
  assert.ok(Math.abs(before - after - wall) <= 1.5, `${before} -> ${after} in ${wall} s`);
  await phone.page.close();
});

test('a board left alone rests: no frame runs and nothing is drawn until a tap', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1 })),
  });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  const from = await atRest(phone.page);
  await observeFor(phone.page, 3000);
  const to = await stats(phone.page);
  assert.equal(to.framesRun - from.framesRun, 0, 'frames run at rest');
  assert.equal(to.framesDrawn - from.framesDrawn, 0, 'frames drawn at rest');
  // A tap wakes it: the merge plays and is drawn.
  await tap(phone, 'Board/Cell1');
  await waitFor(phone.page, 'Board/Cell1/LetterB');
  const woken = await stats(phone.page);
  assert.ok(woken.framesDrawn > to.framesDrawn, 'the merge was drawn');
  await phone.page.close();
});

test(
  'at rest with a cooldown on screen, a frame is drawn about once a second and the ' +
    'countdown keeps the wall clock',
  async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    const now = Math.round(Date.now() / 1000);
    await seedStore(phone, web.server.url, {
      'settings.db': settingsDatabase(
        gameInProgress({
          clearATimes: 1,
          startTime: now - 100,
          itemsHint: 1,
        }),
      ),
    });
    await openGame(phone, web.server.url('?lang=English&ads=off'));
    const path = 'Buttons/ClearA/Disabled/Time';
    await waitFor(phone.page, path, (e) => e.shown && e.text);
    // Once the looping animations rest, only the countdown changes.
    const from = await atRest(phone.page, 2);
    const before = seconds((await element(phone.page, path)).text);
    const startedAt = Date.now();
    await observeFor(phone.page, 5000);
    const to = await stats(phone.page);
    const after = seconds((await element(phone.page, path)).text);
    const wall = (Date.now() - startedAt) / 1000;
    const drawn = to.framesDrawn - from.framesDrawn;
    assert.ok(drawn >= 3 && drawn <= 8, `${drawn} frames drawn in ${wall} s`);
    // About one frame a second, two where a wake lands a little before the change it waits
    // for; a page that did not rest would run thirty.
    const run = to.framesRun - from.framesRun;
    assert.ok(run <= 2 * Math.ceil(wall) + 2, `${run} frames run in ${wall} s`);
    assert.ok(Math.abs(before - after - wall) <= 1.5, `${before} -> ${after} in ${wall} s`);
    await phone.page.close();
  },
);
