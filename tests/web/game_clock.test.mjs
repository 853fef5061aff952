// The game's clock in the browser against the page's: a cooldown counts down by the wall
// clock over many frames with taps between them, and with reduced motion the items hint goes
// 12 s after it shows although the game rests in between. Not timed tests: each compares the
// game's clock with performance.now() at two instants, read in the animation frame of the
// change they look at. The cooldown's page runs on a slowed CPU, whose late display refreshes
// once made the game's clock run fast for the rest of the page's life.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  element,
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  tap,
  waitFor,
} from './support.mjs';

const web = serverAndBrowser();

// Waits in the page, at every animation frame, until `part` (a regular expression source,
// its first group) of the dump line of the element at `path` is no longer `from`; returns
// that part and the page's clock then.
async function change(page, path, part, from, timeout = 30000) {
  return page.evaluate(
    ({ path, part, from, timeout }) =>
      new Promise((resolve, reject) => {
        const until = performance.now() + timeout;
        const pattern = new RegExp(part);
        const check = () => {
          const line =
            window.lexifuse
              .dump(path)
              .split('\n')
              .find((l) => l.startsWith(`element ${path} `)) ?? '';
          const value = pattern.exec(line)?.[1] ?? '';
          const at = performance.now();
          if (value !== from) resolve({ value, at });
          else if (at > until) reject(new Error(`${path} stayed ${from}`));
          else requestAnimationFrame(check);
        };
        check();
      }),
    { path, part, from, timeout },
  );
}

const TEXT = ' text (.*)$';

// The seconds of a countdown's text as the dump gives it (JSON), such as "13'20\"".
function countdown(text) {
  const match = /^"(?:(\d+)')?(\d+)\\""$/.exec(text);
  assert.ok(match, text);
  return Number(match[1] ?? 0) * 60 + Number(match[2]);
}

async function pageClockReaches(page, ms) {
  await page.waitForFunction((until) => performance.now() >= until, ms, { polling: 50 });
}

test('a cooldown counts down by the wall clock over many frames and taps', async () => {
  const now = Math.round(Date.now() / 1000);
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ clearATimes: 1, startTime: now - 100 })),
  });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  // A page under load (its CPU four times slower) has late frames; each counts once.
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const path = 'Buttons/ClearA/Disabled/Time';
  const shown = await waitFor(phone.page, path, (e) => e.shown && e.text);
  // From one change of the countdown to another: whole seconds of the game's clock.
  const first = await change(phone.page, path, TEXT, JSON.stringify(shown.text));
  const cells = [20, 4, 22, 14];
  for (const [index, cell] of cells.entries()) {
    await pageClockReaches(phone.page, first.at + 3000 * (index + 1));
    await tap(phone, `Board/Cell${cell}`);
  }
  const current = JSON.stringify((await element(phone.page, path)).text);
  const last = await change(phone.page, path, TEXT, current);
  const game = countdown(first.value) - countdown(last.value);
  const real = (last.at - first.at) / 1000;
  console.log(`game ${game} s in ${real.toFixed(3)} s real: ratio ${(game / real).toFixed(4)}`);
  assert.ok(real > 12, `${real} s`);
  assert.ok(Math.abs(game - real) <= 0.25, `the game counted ${game} s in ${real} s`);
  await phone.page.close();
});

test('with reduced motion the items hint goes 12 s after it shows', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.page.emulateMedia({ reducedMotion: 'reduce' });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress()) });
  // The hint shows in the first frame: it is watched from the page's start, and its time
  // counts from that frame's start (the first frame's end less its length).
  await phone.page.addInitScript(() => {
    const seen = (window.itemsHintSeen = {});
    const check = () => {
      // Once the first frame is drawn.
      const dump = window.lexifuse?.stats().framesDrawn > 0 ? window.lexifuse.dump('ItemsHint') : '';
      if (dump.startsWith('element ItemsHint ')) {
        const shown = /^element ItemsHint shown /m.test(dump);
        seen.firstLook ??= shown;
        if (!shown && seen.firstLook) seen.goneAt = performance.now();
      }
      if (seen.goneAt === undefined) requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  const shownAt = await phone.page.evaluate(() => {
    const stats = window.lexifuse.stats();
    return stats.firstFrameMs - stats.frameMs[0];
  });
  const seen = await phone.page.waitForFunction(
    () => window.itemsHintSeen.goneAt !== undefined && window.itemsHintSeen,
    null,
    { timeout: 30000 },
  );
  const { firstLook, goneAt } = await seen.jsonValue();
  assert.ok(firstLook, 'the hint shows from the first frame');
  const real = (goneAt - shownAt) / 1000;
  console.log(`the items hint showed for ${real.toFixed(3)} s`);
  // Seen gone at the first animation frame after the frame that hid it.
  assert.ok(real >= 12 - 0.02 && real <= 12 + 0.1, `shown for ${real} s`);
  const stats = await phone.page.evaluate(() => window.lexifuse.stats());
  assert.ok(stats.framesDrawn < 200, `${stats.framesDrawn} frames drawn: the game rested`);
  await phone.page.close();
});
