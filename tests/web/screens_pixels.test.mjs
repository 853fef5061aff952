// Every screen as the player sees it in the browser against the desktop program's screenshot of
// the same state: the same stored values, the same taps, the same seed, videos and wall clock,
// the same download page (the page's own address, in its QR code), in every language and both
// themes. The pictures must match but for anti-aliasing (see
// pictureDifference in support.mjs); a mismatch leaves both pictures and their difference in a
// folder that the failure names. The comparison itself is tested first, on a desktop picture
// with a text moved and with a colour changed.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  canvasAtRest,
  canvasPng,
  clearSiteData,
  dateFromAddress,
  decodePng,
  desktopPath,
  desktopScreenshot,
  differenceImage,
  element,
  encodePng,
  gameInProgress,
  openGame,
  phonePage,
  pictureDifference,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  touchAt,
  waitForSettled,
} from './support.mjs';

// The wall clock of every run: the desktop's --now, and the page's Date.
const NOW = 1_800_000_000;
const FRAME_SECONDS = 1 / 30;
const LANGUAGES = ['English', 'ChineseSimplified', 'ChineseTraditional', 'Japanese'];
const THEMES = { light: 1, dark: 2 };
// Pages at once, each with its own store (a browser context of its own).
const PAGES_AT_ONCE = 4;
const DESKTOP_RUNS_AT_ONCE = 6;

// Calm motion holds every looping animation still, so that both sides rest on the same frame;
// the items hint has been seen (it would go away after a while).
const settled = (values) => ({ calmMotion: 1, itemsHint: 1, ...values });
const playing = (extra = {}) => settled(gameInProgress(extra));
const coolingDown = playing({ clearATimes: 1, startTime: NOW - 100, swapTimes: 2, swapStartTime: NOW - 30 });
// The clear-A item's countdown on those values: its seconds left when the game starts at NOW.
// A countdown runs on the game's frames after the start, so the desktop's run is made to end
// in the second the page's picture shows.
const clearACountdown = { path: 'Buttons/ClearA/Disabled/Time', secondsAtStart: 800 };
// Each lesson's tap, once what it waits on shows.
const lessonTaps = [
  { tap: 'Teach/Lesson1/Cell2', after: 'Teach/Lesson1/ClickPos/HandPointer' },
  { tap: 'Teach/Lesson2/Cell2', after: 'Teach/Lesson2/ClickPos/HandPointer' },
  { tap: 'Teach/Lesson2/Cell7', after: 'Teach/Lesson2/ClickPos2/HandPointer' },
  { tap: 'Teach/Lesson3/Cell2', after: 'Teach/Lesson3/ClickPos/HandPointer' },
  { tap: 'Teach/Lesson4/Cell2', after: 'Teach/Lesson4/ClickPos/HandPointer' },
];
// A board with one cell free and the next letter due there: the next step fills it and ends
// the game (its seventh; the best letter a "G").
const lastStep = playing({
  score: 2460,
  bestScore: 3000,
  willLoadPosition1: 24,
  gamesPlayed: 6,
  bestLevel: 7,
});
for (let cell = 0; cell < 24; ++cell) lastStep[cell] = ((Math.floor(cell / 5) * 2 + (cell % 5)) % 7) + 1;

// Each screen: the stored values, the videos, the taps that lead there (each once an element
// shows: its own, or the one named `after`) and an element that shows once it is there.
const SCREENS = [
  { name: 'lesson 1', values: settled({}), taps: [], shows: 'Teach/Lesson1/ClickPos/HandPointer' },
  {
    name: 'lesson 2',
    values: settled({}),
    taps: lessonTaps.slice(0, 1),
    shows: 'Teach/Lesson2/ClickPos/HandPointer',
  },
  {
    name: 'lesson 3',
    values: settled({}),
    taps: lessonTaps.slice(0, 3),
    shows: 'Teach/Lesson3/ClickPos/HandPointer',
  },
  {
    name: 'lesson 4',
    values: settled({}),
    taps: lessonTaps.slice(0, 4),
    shows: 'Teach/Lesson4/ClickPos/HandPointer',
  },
  { name: 'the finish', values: settled({}), taps: lessonTaps, shows: 'Teach/Finish' },
  { name: 'play with previews', values: playing(), taps: [], shows: 'Board/Cell6/LetterA' },
  {
    name: 'both items cooling down',
    values: coolingDown,
    taps: [],
    shows: 'Buttons/Swap/Disabled/Time',
    countdown: clearACountdown,
  },
  {
    name: 'a video offer',
    values: coolingDown,
    ads: 'demo',
    taps: [],
    shows: 'Buttons/ClearA/Disabled/Offer',
    countdown: clearACountdown,
  },
  { name: 'the share panel', values: playing(), taps: ['Share'], shows: 'QR/Card/Code' },
  {
    name: 'the leaderboard',
    values: playing(),
    taps: ['Share', 'QR/Card/Rank'],
    shows: 'Leaderboard/Card/Hint',
  },
  { name: 'settings', values: playing(), taps: ['Buttons/Settings'], shows: 'SettingsPanel/Close' },
  {
    name: 'how to play',
    values: playing(),
    taps: ['Buttons/Settings', 'SettingsPanel/Help'],
    shows: 'HelpPanel/Card/Hint',
  },
  {
    name: 'game over with records',
    values: lastStep,
    taps: ['Buttons/Next'],
    shows: 'GameOver/Backdrop/Card/Records',
  },
];
const tapOf = (step) => (typeof step === 'string' ? { tap: step, after: step } : step);

// The desktop's script for a screen: a few frames, then each tap with time for what it starts,
// and time for the last one; a screen with a countdown runs until the second `shown` of it.
function desktopScript(screen, shown) {
  if (screen.countdown) {
    const seconds = screen.countdown.secondsAtStart - shown - 0.5;
    return [`frames ${Math.round(seconds / FRAME_SECONDS)}`];
  }
  const lines = ['frames 5'];
  for (const step of screen.taps) lines.push('frames 60', `tap ${tapOf(step).tap}`);
  lines.push('frames 60');
  return lines;
}

// The seconds of a countdown's text, such as 13'17".
function countdownSeconds(text) {
  const match = /^(?:(\d+)')?(\d+)"$/.exec(text ?? '');
  assert.ok(match, `a countdown: ${text}`);
  return Number(match[1] ?? 0) * 60 + Number(match[2]);
}

let server;
let chromium;
let folder;
let failures = 0;
// Limits how many desktop runs go at once; every screenshot is asked for up front.
let running = 0;
const waiting = [];
async function oneAtATime(run) {
  while (running >= DESKTOP_RUNS_AT_ONCE) await new Promise((resolve) => waiting.push(resolve));
  ++running;
  try {
    return await run();
  } finally {
    --running;
    waiting.shift()?.();
  }
}

const combinations = LANGUAGES.flatMap((lang) => Object.keys(THEMES).map((theme) => ({ lang, theme })));
const storedFor = (screen, theme) => ({ ...screen.values, theme: THEMES[theme] });
const adsOf = (screen) => screen.ads ?? 'off';
const desktopShots = new Map();
const desktopShot = (screen, lang, theme, shown) =>
  oneAtATime(() =>
    desktopScreenshot(mkdtempSync(join(folder, 'desktop-')), {
      values: storedFor(screen, theme),
      script: desktopScript(screen, shown),
      lang,
      ads: adsOf(screen),
      seed: 1,
      now: NOW,
      // The page's QR code leads to the page itself: the desktop's to the same address.
      downloadUrl: new URL(server.url('')).origin + '/',
    }),
  );

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'lexifuse-pixels-'));
  if (!desktopPath()) return;
  server = await startServer();
  chromium = await startBrowser();
  for (const { lang, theme } of combinations) {
    for (const [index, screen] of SCREENS.entries()) {
      if (screen.countdown) continue; // made once the page's picture shows its second
      const shot = desktopShot(screen, lang, theme);
      shot.catch(() => {}); // awaited by its screen's test
      desktopShots.set(`${lang}-${theme}-${index}`, shot);
    }
  }
});

after(async () => {
  await chromium?.close();
  chromium?.removeProfile();
  await server?.stop();
  // Kept when a picture did not match: the failure names the folder.
  if (folder && failures === 0) rmSync(folder, { recursive: true, force: true });
});

// Checks `drawn` against `wanted`; on a mismatch writes both pictures and their difference to a
// folder named in the failure.
function assertSamePicture(wanted, drawn, { name }) {
  const difference = pictureDifference(wanted, drawn);
  if (difference.matches) return;
  const said = `${name}: the browser's canvas differs from the desktop's: ${difference.reason}`;
  ++failures;
  const kept = join(folder, 'failed', name.replace(/[^A-Za-z0-9-]+/g, '-'));
  mkdirSync(kept, { recursive: true });
  writeFileSync(join(kept, 'desktop.png'), encodePng(wanted));
  writeFileSync(join(kept, 'browser.png'), encodePng(drawn));
  writeFileSync(join(kept, 'difference.png'), encodePng(differenceImage(wanted, difference)));
  assert.fail(`${said}; see ${kept}`);
}

// A phone page (360 x 640 at 3x: a canvas of 1080 x 1920 device pixels) with its own store.
async function screenPage() {
  const context = await chromium.browser.newContext();
  const phone = await phonePage(context);
  await phone.cdp.send('Emulation.setDeviceMetricsOverride', {
    width: 360,
    height: 640,
    deviceScaleFactor: 3,
    mobile: true,
  });
  await dateFromAddress(phone.page);
  return { phone, context };
}

// The browser's canvas on `screen`: the store emptied and seeded, the game opened at the
// instant the desktop's run ends, the same taps, and the picture at rest.
async function browserPicture(phone, screen, lang, theme) {
  await phone.page.goto(server.url('version.txt'));
  await clearSiteData(phone, server);
  await seedStore(phone, server.url, { 'settings.db': settingsDatabase(storedFor(screen, theme)) });
  await openGame(phone, server.url(`?lang=${lang}&ads=${adsOf(screen)}&seed=1&fixedNow=${NOW * 1000}`));
  for (const step of screen.taps.map(tapOf)) {
    await waitForSettled(phone.page, step.after);
    const target = await waitForSettled(phone.page, step.tap);
    await touchAt(phone, target.x, target.y);
  }
  await waitForSettled(phone.page, screen.shows);
  await canvasAtRest(phone.page);
  // A countdown's second, the same before and after the picture.
  const second = async () => screen.countdown && (await element(phone.page, screen.countdown.path)).text;
  let shown, width, height, png;
  do {
    shown = await second();
    ({ width, height, png } = await canvasPng(phone.page));
  } while (shown !== (await second()));
  assert.deepEqual([width, height], [1080, 1920]);
  return { picture: decodePng(png), shown: screen.countdown && countdownSeconds(shown) };
}

describe('the comparison of two pictures', () => {
  // A desktop picture with text, and a box on it holding a line of text and the card behind.
  const wantedShot = () =>
    desktopShots.get(`English-light-${SCREENS.findIndex((s) => s.name === 'settings')}`);
  const settingsTitle = [340, 350, 740, 450];

  test('takes edges drawn half a pixel apart, and names a moved text or a changed colour', async (t) => {
    if (!desktopPath()) return t.skip('the desktop program is not built');
    const wanted = decodePng((await wantedShot()).png);
    const copy = () => ({ ...wanted, data: Uint8Array.from(wanted.data) });
    const at = (x, y) => (y * wanted.width + x) * 4;

    // Every pixel the mean of itself and its right neighbour: each edge moved half a pixel.
    const halfPixel = copy();
    for (let y = 0; y < wanted.height; ++y) {
      for (let x = 0; x + 1 < wanted.width; ++x) {
        for (let c = 0; c < 3; ++c) {
          halfPixel.data[at(x, y) + c] = (wanted.data[at(x, y) + c] + wanted.data[at(x + 1, y) + c] + 1) >> 1;
        }
      }
    }
    assert.equal(pictureDifference(wanted, halfPixel).reason, '');

    // The settings' title moved 4 pixels to the right.
    const moved = copy();
    const [left, top, right, bottom] = settingsTitle;
    for (let y = top; y < bottom; ++y) {
      for (let x = left + 4; x < right; ++x) {
        moved.data.set(wanted.data.subarray(at(x - 4, y), at(x - 4, y) + 4), at(x, y));
      }
    }
    const seenMoved = pictureDifference(wanted, moved);
    assert.equal(seenMoved.matches, false, 'a text moved by 4 pixels');
    for (const blob of seenMoved.blobs) {
      assert.ok(blob.left >= left && blob.right <= right && blob.top >= top && blob.bottom <= bottom);
    }

    // The card's colour (the pixel left of the title) a little bluer where it shows.
    const recoloured = copy();
    const card = wanted.data.subarray(at(200, 400), at(200, 400) + 3);
    for (let p = 0; p < wanted.width * wanted.height; ++p) {
      const i = p * 4;
      if (wanted.data[i] === card[0] && wanted.data[i + 1] === card[1] && wanted.data[i + 2] === card[2]) {
        recoloured.data[i + 2] = card[2] > 127 ? card[2] - 48 : card[2] + 48;
      }
    }
    const seenColour = pictureDifference(wanted, recoloured);
    assert.equal(seenColour.matches, false, 'a colour changed');
    assert.ok(seenColour.blobs[0].pixels > 10000, `the card: ${seenColour.reason}`);
  });
});

describe('every screen draws in the browser as on the desktop', { concurrency: PAGES_AT_ONCE }, () => {
  for (const { lang, theme } of combinations) {
    test(`${lang}, ${theme} theme`, async (t) => {
      if (!desktopPath()) return t.skip('the desktop program is not built');
      const { phone, context } = await screenPage();
      try {
        for (const [index, screen] of SCREENS.entries()) {
          await t.test(screen.name, async () => {
            const { picture, shown } = await browserPicture(phone, screen, lang, theme);
            const shot = screen.countdown
              ? desktopShot(screen, lang, theme, shown)
              : desktopShots.get(`${lang}-${theme}-${index}`);
            const wanted = decodePng((await shot).png);
            assertSamePicture(wanted, picture, {
              name: `${lang}-${theme}-${screen.name}`,
            });
          });
        }
      } finally {
        await context.close();
      }
    });
  }
});
