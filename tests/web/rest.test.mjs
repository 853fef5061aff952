// A page at rest asks the browser for nothing: with calm motion on, nothing cooling down and
// no idle hand, the game's loop requests no animation frame at all, and a tap is still
// answered in the very next animation frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  stats,
  tap,
  waitFor,
} from './support.mjs';

const web = serverAndBrowser();

// Before the page's scripts: every requestAnimationFrame call counted, and, after each
// pointer release, what the game had run and drawn once the next animation frame was over.
function countAnimationFrames() {
  const seen = (window.restSeen = { requests: 0, afterRelease: [] });
  const request = window.requestAnimationFrame.bind(window);
  let released = false;
  window.addEventListener('pointerup', () => (released = true), true);
  window.requestAnimationFrame = (callback) => {
    seen.requests++;
    return request((time) => {
      callback(time);
      if (!released || !window.lexifuse) return;
      released = false;
      const { framesRun, framesDrawn } = window.lexifuse.stats();
      seen.afterRelease.push({ framesRun, framesDrawn });
    });
  };
}

const requests = (page) => page.evaluate(() => window.restSeen.requests);

// These poll by timer, not by animation frame (which the page would count).
async function loopWaitsForInput(page) {
  await page.waitForFunction(() => window.lexifuse.stats().loopWait === 'input', null, {
    polling: 100,
    timeout: 30000,
  });
}

// Lets `ms` of the page's clock pass: a test of what does not happen over that time.
async function observeByTimer(page, ms) {
  const end = await page.evaluate((span) => performance.now() + span, ms);
  await page.waitForFunction((at) => performance.now() >= at, end, { polling: 100, timeout: ms + 15000 });
}

test('at rest the page requests no animation frame, and a tap draws in the next one', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1, calmMotion: 1 })),
  });
  await phone.page.addInitScript(countAnimationFrames);
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  assert.ok((await requests(phone.page)) > 0, 'the counter sees the game loop');

  // Once the game names no change before input, nothing is asked of the browser.
  await loopWaitsForInput(phone.page);
  const from = await stats(phone.page);
  const requested = await requests(phone.page);
  await observeByTimer(phone.page, 3000);
  assert.equal((await requests(phone.page)) - requested, 0, 'animation frames requested at rest');
  const to = await stats(phone.page);
  assert.equal(to.framesRun, from.framesRun, 'frames run at rest');
  assert.equal(to.loopWait, 'input');

  // A tap ends the rest: the frame after the release runs the game and draws the press.
  await tap(phone, 'Board/Cell1');
  await waitFor(phone.page, 'Board/Cell1/LetterB');
  const { afterRelease } = await phone.page.evaluate(() => window.restSeen);
  assert.ok(afterRelease.length > 0, 'no animation frame after the release');
  assert.ok(afterRelease[0].framesRun > to.framesRun, 'the next animation frame ran no game frame');
  assert.ok(afterRelease[0].framesDrawn > to.framesDrawn, 'the next animation frame drew nothing');
  await phone.page.close();
});
