// The page's touches and keys as the game decides them (backend/input, the window's rules): a
// touch that wobbles within the travel rule is a tap where it started, one that wandered is a
// drag and taps nothing even when it comes back, and the sponsor panel takes the keys while it
// is open.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  element,
  freshPhone,
  gameInProgress,
  openGame,
  screenPoint,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  tap,
  waitFor,
} from './support.mjs';

const web = serverAndBrowser();

async function gameInProgressPage() {
  const phone = await freshPhone(web.chromium.context, web.server);
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress()) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  return phone;
}

// One finger down at the first canvas point, moved through the others and lifted at the last.
async function touchPath(phone, canvasPoints) {
  const points = [];
  for (const [x, y] of canvasPoints) points.push(await screenPoint(phone, x, y));
  const send = (type, touchPoints) => phone.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await send('touchStart', [points[0]]);
  for (const point of points.slice(1)) await send('touchMove', [point]);
  await send('touchEnd', []);
}

// Waits until the game has run two more frames: input given before now has reached the scene.
async function framesPass(page) {
  const start = await page.evaluate(() => window.lexifuse.stats().framesRun);
  await page.waitForFunction((n) => window.lexifuse.stats().framesRun >= n + 2, start);
}

test('a drag taps nothing, a wobble within the travel rule taps where it started', async () => {
  const phone = await gameInProgressPage();
  const gear = await waitFor(phone.page, 'Buttons/Settings');
  const at = (dx, dy) => [gear.x + dx, gear.y + dy];

  // Away beyond the rule and back onto the gear: a drag.
  await touchPath(phone, [at(0, 0), at(0, -120), at(0, -240), at(0, 0)]);
  await framesPass(phone.page);
  assert.equal((await element(phone.page, 'SettingsPanel')).shown, false);

  // Wobbling within the rule, lifted 30 units away: a tap on the gear.
  await touchPath(phone, [at(0, 0), at(20, 10), at(-15, 20), at(30, 0)]);
  await waitFor(phone.page, 'SettingsPanel');
  await phone.page.close();
});

// The sponsor panel (ads=demo) takes the keys as the window's does: Escape presses its close
// button at once, and the skipped video leaves the item cooling with a notice (left open, the
// panel's video would finish after five seconds and grant the item).
test('the sponsor panel closes on Escape and the skipped video grants nothing', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.page.emulateMedia({ colorScheme: 'light' });
  const now = Math.round(Date.now() / 1000);
  const values = gameInProgress({ clearATimes: 1, startTime: now - 100, itemsHint: 1, iCAAdtimes: 5 });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(values) });
  await openGame(phone, web.server.url('?lang=English&ads=demo'));
  await tap(phone, 'Board/Cell0');
  await tap(phone, 'Buttons/ClearA/Disabled/Offer');
  // The panel is open once its backdrop darkens the page's light background.
  await phone.page.waitForFunction(
    () => {
      const [r, g, b] = document.getElementById('game').getContext('2d').getImageData(4, 4, 1, 1).data;
      return (r + g + b) / 3 < 150;
    },
    undefined,
    { polling: 50 },
  );
  await phone.page.keyboard.press('Escape');
  await waitFor(phone.page, 'AdError');
  assert.equal((await element(phone.page, 'AdError/Card/Message')).text, 'AD Error');
  assert.equal((await element(phone.page, 'Buttons/ClearA/Disabled')).shown, true);
  await phone.page.close();
});
