// The first screen a visitor sees: the game's background in the player's theme and a bar of
// the module's bytes before any game script runs, a canvas that is never black, the page and
// the browser's bar (theme-color) following the game's theme, and the game's own fonts, the
// CJK one only for its language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
} from './support.mjs';

const LIGHT = { hex: '#faf3e8', rgb: [250, 243, 232] };
const DARK = { hex: '#1c1a17', rgb: [28, 26, 23] };

const web = serverAndBrowser();

// Holds every request whose address matches `pattern` unanswered: the page stays loading.
async function holdRequests(page, pattern) {
  await page.route(pattern, () => {});
}

// What the player sees of the page: its background, the browser's bar colour, the canvas's
// corner pixel and whether the loading bar shows.
async function firstScreen(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('game');
    const bar = document.getElementById('progress');
    const corner = canvas.width ? Array.from(canvas.getContext('2d').getImageData(1, 1, 1, 1).data) : null;
    const metas = [...document.querySelectorAll('meta[name="theme-color"]')].filter(
      (meta) => !meta.media || matchMedia(meta.media).matches,
    );
    return {
      background: getComputedStyle(document.body).backgroundColor,
      canvasBackground: getComputedStyle(canvas).backgroundColor,
      themeColour: metas.map((meta) => meta.content.toLowerCase()),
      corner: corner && corner.slice(0, 3),
      barShown: Boolean(bar) && !bar.hidden && bar.getBoundingClientRect().width > 0,
    };
  });
}

const css = ({ rgb }) => `rgb(${rgb.join(', ')})`;

async function waitForScreen(page, test, timeout = 10000) {
  const until = Date.now() + timeout;
  let seen;
  while (Date.now() < until) {
    seen = await firstScreen(page);
    if (test(seen)) return seen;
    await page.waitForTimeout(50);
  }
  assert.fail(`the page never showed what was expected; last seen ${JSON.stringify(seen)}`);
}

for (const [scheme, theme] of [
  ['light', LIGHT],
  ['dark', DARK],
]) {
  test(`before any script runs the page is in the ${scheme} theme with its loading bar`, async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    await phone.page.emulateMedia({ colorScheme: scheme });
    await holdRequests(phone.page, /\/(page|lexifuse|first_paint)\.js/);
    // The parser waits at the held page script: everything before it is on screen.
    await phone.page.goto(web.server.url('?lang=English'), { waitUntil: 'commit' });
    await phone.page.waitForSelector('#progress', { state: 'attached' });
    const screen = await firstScreen(phone.page);
    assert.equal(screen.background, css(theme));
    assert.equal(screen.canvasBackground, css(theme));
    assert.deepEqual(screen.themeColour, [theme.hex]);
    assert.equal(screen.barShown, true);
    await phone.page.close();
  });

  test(`while the module loads in the ${scheme} theme the canvas has its colour, never black`, async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    await phone.page.emulateMedia({ colorScheme: scheme });
    await holdRequests(phone.page, /\/lexifuse\.wasm/);
    await phone.page.goto(web.server.url('?lang=English'));
    // The canvas is sized for the phone once the page's script runs.
    const screen = await waitForScreen(phone.page, (s) => s.corner !== null && s.corner[0] !== 0);
    assert.deepEqual(screen.corner, theme.rgb);
    assert.equal(screen.background, css(theme));
    assert.equal(screen.barShown, true);
    await phone.page.close();
  });
}

test("the page and the browser's bar follow the game's theme, and the next visit starts in it", async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.page.emulateMedia({ colorScheme: 'light' });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress({ theme: 2 })) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  // The dark theme chosen in the game's settings, on a phone that prefers light.
  const game = await waitForScreen(phone.page, (s) => s.background === css(DARK));
  assert.deepEqual(game.themeColour, [DARK.hex]);
  assert.equal(game.barShown, false, 'the bar is gone once the game draws');

  // The next visit paints the chosen theme before the module arrives.
  await holdRequests(phone.page, /\/lexifuse\.wasm/);
  await phone.page.reload();
  const next = await waitForScreen(phone.page, (s) => s.corner !== null && s.corner[0] !== 0);
  assert.equal(next.background, css(DARK));
  assert.deepEqual(next.themeColour, [DARK.hex]);
  assert.deepEqual(next.corner, DARK.rgb);
  await phone.page.close();
});

test('with the system theme the browser bar follows a change of preference', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.page.emulateMedia({ colorScheme: 'dark' });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress({ theme: 0 })) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  await waitForScreen(phone.page, (s) => s.themeColour[0] === DARK.hex && s.background === css(DARK));
  await phone.page.emulateMedia({ colorScheme: 'light' });
  await waitForScreen(phone.page, (s) => s.themeColour[0] === LIGHT.hex && s.background === css(LIGHT));
  await phone.page.close();
});

const family = (font) => (font === 'latin' ? 'Lexifuse Latin' : `Lexifuse ${font.toUpperCase()}`);

const LANGUAGES = [
  { lang: 'English', cjk: null, sample: 'Unable to merge' },
  { lang: 'ChineseSimplified', cjk: 'sc', sample: '目前的情况已无法再合' },
  { lang: 'ChineseTraditional', cjk: 'tc', sample: '目前的情況已無法再合' },
  { lang: 'Japanese', cjk: 'jp', sample: '合体はできない' },
];

for (const { lang, cjk, sample } of LANGUAGES) {
  test(`in ${lang} the page draws with the game's own fonts${cjk ? ` and fetches only the ${cjk} one` : ''}`, async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    const fetched = [];
    phone.page.on('request', (request) => {
      const match = /\/fonts\/([\w-]+\.woff2)/.exec(request.url());
      if (match) fetched.push(match[1]);
    });
    await openGame(phone, web.server.url(`?lang=${lang}&ads=off`));
    const wanted = ['latin', ...(cjk ? [cjk] : [])].flatMap((font) => [
      `lexifuse-${font}-regular.woff2`,
      `lexifuse-${font}-bold.woff2`,
    ]);
    assert.deepEqual([...fetched].sort(), [...wanted].sort());
    const fonts = await phone.page.evaluate(
      ({ family, text }) => ({
        faces: [...document.fonts].map((face) => `${face.family} ${face.weight} ${face.status}`),
        ready: document.fonts.check(`40px "${family}"`, text),
        lang: document.getElementById('game').lang,
      }),
      { family: family(cjk || 'latin'), text: sample },
    );
    const expectedFaces = ['latin', ...(cjk ? [cjk] : [])].flatMap((font) => [
      `${family(font)} 400 loaded`,
      `${family(font)} 700 loaded`,
    ]);
    assert.deepEqual([...fonts.faces].sort(), expectedFaces.sort());
    assert.ok(fonts.ready, `the font for "${sample}" is not ready`);
    assert.equal(
      fonts.lang,
      { English: 'en', ChineseSimplified: 'zh-Hans', ChineseTraditional: 'zh-Hant', Japanese: 'ja' }[lang],
    );
    await phone.page.close();
  });
}

// Last: it stops the server.
test('with the network gone after a first visit in Japanese, its fonts come from the offline copy', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await openGame(phone, web.server.url('?lang=Japanese&ads=off'));
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  // The page's own fetches of the fonts filled the offline copy: no second download.
  await phone.page.waitForFunction(async () => {
    const names = await caches.keys();
    for (const name of names) {
      const cache = await caches.open(name);
      const fonts = (await cache.keys()).filter((request) => request.url.includes('/fonts/'));
      if (fonts.length === 4) return true;
    }
    return false;
  });
  await web.server.stop();
  await phone.page.reload();
  await phone.page.waitForFunction(() => window.lexifuse !== undefined);
  await phone.page.evaluate(() => window.lexifuse.ready);
  const faces = await phone.page.evaluate(() =>
    [...document.fonts].map((face) => `${face.family} ${face.weight} ${face.status}`).sort(),
  );
  assert.deepEqual(faces, [
    'Lexifuse JP 400 loaded',
    'Lexifuse JP 700 loaded',
    'Lexifuse Latin 400 loaded',
    'Lexifuse Latin 700 loaded',
  ]);
  await phone.page.close();
});
