// The browser's side of the settings: the theme "system" follows prefers-color-scheme (also
// when it changes while the game rests), calm motion follows prefers-reduced-motion until the
// player chooses, and F11 and the settings row share one full-screen switch.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  atRest,
  element,
  freshPhone,
  gameInProgress,
  openGame,
  screenPoint,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  stored,
  tap,
  until,
  waitFor,
} from './support.mjs';

const web = serverAndBrowser();

// A page with its own media preferences, on a store holding `values`.
async function gameWith(values, media) {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.page.emulateMedia(media);
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(values) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  return phone;
}

// The mean brightness (0..255) of the canvas's top left corner, the page's background.
async function backgroundBrightness(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('game');
    const [r, g, b] = canvas.getContext('2d').getImageData(4, 4, 1, 1).data;
    return (r + g + b) / 3;
  });
}

async function waitForBackground(page, dark, timeout = 5000) {
  await until(
    () => backgroundBrightness(page),
    (brightness) => (dark ? brightness < 90 : brightness > 160),
    { timeout, what: `a ${dark ? 'dark' : 'light'} background (brightness)` },
  );
}

const THEMES = [
  { theme: 0, scheme: 'dark', dark: true, name: 'system with a dark preference' },
  { theme: 0, scheme: 'light', dark: false, name: 'system with a light preference' },
  { theme: 1, scheme: 'dark', dark: false, name: 'light whatever the preference' },
  { theme: 2, scheme: 'light', dark: true, name: 'dark whatever the preference' },
];

for (const { theme, scheme, dark, name } of THEMES) {
  test(`the theme ${name} gives a ${dark ? 'dark' : 'light'} background`, async () => {
    const phone = await gameWith(gameInProgress({ theme }), { colorScheme: scheme });
    await waitForBackground(phone.page, dark);
    await phone.page.close();
  });
}

test('with the system theme a change of preference at rest switches the background', async () => {
  const phone = await gameWith(gameInProgress({ theme: 0 }), { colorScheme: 'dark' });
  await waitForBackground(phone.page, true);
  await atRest(phone.page);
  await phone.page.emulateMedia({ colorScheme: 'light' });
  await waitForBackground(phone.page, false);
  await atRest(phone.page);
  await phone.page.emulateMedia({ colorScheme: 'dark' });
  await waitForBackground(phone.page, true);
  assert.equal((await stored(phone.page)).theme, 0, 'the stored choice stays system');
  await phone.page.close();
});

const MOTIONS = [
  { stored: {}, reducedMotion: 'reduce', shown: 'On', name: 'reduced motion asked, none chosen' },
  { stored: {}, reducedMotion: 'no-preference', shown: 'Off', name: 'nothing asked or chosen' },
  {
    stored: { calmMotion: 0 },
    reducedMotion: 'reduce',
    shown: 'Off',
    name: 'reduced motion asked, full motion chosen',
  },
];

for (const { stored: chosen, reducedMotion, shown, name } of MOTIONS) {
  test(`calm motion is ${shown.toLowerCase()} with ${name}`, async () => {
    const phone = await gameWith(gameInProgress(chosen), { reducedMotion });
    await tap(phone, 'Buttons/Settings');
    await waitFor(phone.page, 'SettingsPanel/Motion/Value', (e) => e.shown && e.text === shown);
    assert.equal(
      (await stored(phone.page)).calmMotion,
      chosen.calmMotion,
      'opening the panel stores no choice',
    );
    await phone.page.close();
  });
}

// Headless chromium may or may not grant full screen; either way the row must show what the
// page is, after F11 and after a tap on the row alike.
test('F11 and the full-screen row use one switch and show what the page is', async () => {
  const phone = await gameWith(gameInProgress(), {});
  await tap(phone, 'Buttons/Settings');
  await waitFor(phone.page, 'SettingsPanel/FullScreen/Value', (e) => e.text === 'Off');
  const agree = async (expected) => {
    await phone.page.waitForFunction((on) => Boolean(document.fullscreenElement) === on, expected);
    const value = expected ? 'On' : 'Off';
    await waitFor(phone.page, 'SettingsPanel/FullScreen/Value', (e) => e.text === value);
  };
  const granted = await phone.page.evaluate(() => document.fullscreenEnabled);
  await phone.page.keyboard.press('F11');
  await agree(granted);
  await tap(phone, 'SettingsPanel/FullScreen');
  await agree(false);
  if (!granted) console.log('full screen is not available in this browser: only "Off" was seen');
  assert.equal((await element(phone.page, 'SettingsPanel')).shown, true);
  await phone.page.close();
});

// On a phone 360 CSS pixels wide a thumb that lands 22 pixels from the small gear's centre, in
// any direction, still opens the settings.
test('on a 360-px phone a touch 22 px from the gear opens the settings', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  await phone.cdp.send('Emulation.setDeviceMetricsOverride', {
    width: 360,
    height: 800,
    deviceScaleFactor: 3,
    mobile: true,
  });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress()) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  const width = await phone.page.evaluate(
    () => document.getElementById('game').getBoundingClientRect().width,
  );
  assert.ok(Math.abs(width - 360) < 1, `the canvas is ${width} px wide`);
  const gear = await waitFor(phone.page, 'Buttons/Settings', (e) => e.shown);
  const centre = await screenPoint(phone, gear.x, gear.y);
  const offsets = [22, -22].flatMap((d) => [
    [d, 0],
    [0, d],
  ]);
  for (const [dx, dy] of offsets) {
    const point = { x: centre.x + dx, y: centre.y + dy };
    await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor(phone.page, 'SettingsPanel', (e) => e.shown);
    await tap(phone, 'SettingsPanel/Close');
    await waitFor(phone.page, 'SettingsPanel', (e) => !e.shown);
  }
  await phone.page.close();
});
