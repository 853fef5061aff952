// What the page hands to the phone, with the browser's own APIs stubbed before the page loads:
// the QR panel's share button and the share sheet (or the clipboard, with the note on the
// canvas), the address the QR code and the share lead to, the settings' full-screen row where
// full screen cannot work, and the vibrations of a merge and of the game's end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  tap,
  trace,
  until,
  waitFor,
} from './support.mjs';

const web = serverAndBrowser();

// The page's APIs a test replaces, installed before any of the page's scripts run. Each stub
// records what it was handed in window.handedOn.
const STUBS = {
  share: () => {
    Object.defineProperty(navigator, 'share', {
      configurable: true,
      value: (data) => {
        window.handedOn.push({ shared: data });
        return Promise.resolve();
      },
    });
  },
  clipboardOnly: () => {
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: {
        writeText: (text) => {
          window.handedOn.push({ copied: text });
          return Promise.resolve();
        },
      },
    });
  },
  // The clipboard takes the link and refuses it when the test calls window.refuseCopy().
  clipboardRefusesLater: () => {
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: {
        writeText: () =>
          new Promise((resolve, reject) => {
            window.refuseCopy = () => reject(new DOMException('refused', 'NotAllowedError'));
          }),
      },
    });
  },
  vibrate: () => {
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true,
      value: (pattern) => {
        window.handedOn.push({ vibrated: pattern });
        return true;
      },
    });
  },
  // Every sound the page starts, by its buffer's length.
  sounds: () => {
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.handedOn.push({ sounded: this.buffer.length });
      return start.apply(this, args);
    };
  },
  noFullscreenApi: () => {
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', {
      configurable: true,
      get: () => false,
    });
  },
  standalone: () => {
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (query) =>
      query.includes('display-mode: standalone')
        ? {
            matches: true,
            media: query,
            onchange: null,
            addEventListener() {},
            removeEventListener() {},
            addListener() {},
            removeListener() {},
            dispatchEvent: () => false,
          }
        : matchMedia(query);
  },
};

// A phone with the stubs named in `stubs`, on a store holding `values`.
async function phoneWith(stubs, values = gameInProgress()) {
  const phone = await freshPhone(web.chromium.context, web.server);
  const script = ['window.handedOn = [];', ...stubs.map((name) => `(${STUBS[name]})();`)];
  await phone.page.addInitScript({ content: script.join('\n') });
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(values) });
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  return phone;
}

const handedOn = (page) => page.evaluate(() => window.handedOn);

async function openQrPanel(phone) {
  await tap(phone, 'Share');
  await waitFor(phone.page, 'QR');
}

test("the share button hands the page's own address to the share sheet", async () => {
  const phone = await phoneWith(['share']);
  const address = await phone.page.evaluate(() => location.origin + location.pathname);
  await openQrPanel(phone);
  assert.equal((await waitFor(phone.page, 'QR/Card/Address')).text, address);
  await tap(phone, 'QR/Card/ShareLink');
  const [first] = await until(
    () => handedOn(phone.page),
    (list) => list.length > 0,
    { what: 'the share sheet' },
  );
  assert.deepEqual(first, {
    shared: { url: address, title: 'Lexifuse', text: 'Merge letters with me in Lexifuse!' },
  });
  assert.ok((await trace(phone.page)).includes(`share sheet ${address}`));
  assert.equal((await waitFor(phone.page, 'QR/Copied', () => true)).shown, false);
  await phone.page.close();
});

test('without a share sheet the link is copied and the canvas says so', async () => {
  const phone = await phoneWith(['clipboardOnly']);
  const address = await phone.page.evaluate(() => location.origin + location.pathname);
  await openQrPanel(phone);
  await tap(phone, 'QR/Card/ShareLink');
  const list = await until(
    () => handedOn(phone.page),
    (seen) => seen.length > 0,
    { what: 'the copy' },
  );
  assert.deepEqual(list, [{ copied: address }]);
  const note = await waitFor(phone.page, 'QR/Copied/Caption');
  assert.equal(note.text, 'Link copied');
  // The note goes by itself; the panel stays.
  await waitFor(phone.page, 'QR/Copied', (e) => !e.shown);
  assert.equal((await waitFor(phone.page, 'QR')).shown, true);
  await phone.page.close();
});

test('a copy the clipboard refuses takes the note back at once', async () => {
  const phone = await phoneWith(['clipboardRefusesLater']);
  await openQrPanel(phone);
  await tap(phone, 'QR/Card/ShareLink');
  await waitFor(phone.page, 'QR/Copied');
  const refusedAt = Date.now();
  await phone.page.evaluate(() => window.refuseCopy());
  await waitFor(phone.page, 'QR/Copied', (e) => !e.shown);
  // By itself the note stays 2 s; refused, it goes with the next frame.
  assert.ok(Date.now() - refusedAt < 1000, 'the note went only when its time was up');
  assert.equal((await waitFor(phone.page, 'QR')).shown, true);
  await phone.page.close();
});

for (const [name, stubs] of [
  ['without the Fullscreen API', ['noFullscreenApi']],
  ["in the installed app's standalone window", ['standalone']],
]) {
  test(`the settings have no full-screen row ${name}`, async () => {
    const phone = await phoneWith(stubs);
    await tap(phone, 'Buttons/Settings');
    await waitFor(phone.page, 'SettingsPanel');
    const row = await waitFor(phone.page, 'SettingsPanel/FullScreen', () => true);
    assert.equal(row.shown, false);
    const help = await waitFor(phone.page, 'SettingsPanel/Help');
    const records = await waitFor(phone.page, 'SettingsPanel/Records');
    // The records take the row's place: one row's pitch under the last row shown.
    const pitch = (await waitFor(phone.page, 'SettingsPanel/Motion')).y - help.y;
    assert.ok(help.y - records.y < 2 * pitch, `the records at ${records.y}, the last row at ${help.y}`);
    await phone.page.close();
  });
}

test('the settings keep the full-screen row where full screen can work', async () => {
  const phone = await phoneWith([]);
  const enabled = await phone.page.evaluate(() => document.fullscreenEnabled);
  await tap(phone, 'Buttons/Settings');
  await waitFor(phone.page, 'SettingsPanel');
  const row = await waitFor(phone.page, 'SettingsPanel/FullScreen', () => true);
  assert.equal(row.shown, enabled);
  await phone.page.close();
});

// Every cell holds a letter no neighbour matches, except cell 24, where an "A" is due: the
// next step fills the board and ends the game.
function oneStepFromTheEnd(extra) {
  const values = gameInProgress({ willLoadPosition1: 24, ...extra });
  for (let cell = 0; cell < 24; ++cell) values[cell] = 1 + ((Math.floor(cell / 5) + 2 * (cell % 5)) % 5);
  delete values[24];
  return values;
}

for (const soundOn of [1, 0]) {
  test(`a merge and the game's end vibrate ${soundOn ? 'with the sound on' : 'never with the sound off'}`, async () => {
    const merging = await phoneWith(['vibrate'], gameInProgress({ soundOn }));
    // Cell 4: the "B" of cell 1 on its left and the "B" of cell 24 below fly in.
    await tap(merging, 'Board/Cell4');
    await until(
      () => trace(merging.page),
      (lines) => lines.includes('vibrate merge'),
      { what: 'the merge' },
    );
    assert.deepEqual(await handedOn(merging.page), soundOn ? [{ vibrated: 20 }] : []);
    await merging.page.close();

    const ending = await phoneWith(['vibrate'], oneStepFromTheEnd({ soundOn }));
    await ending.page.keyboard.press('n');
    await until(
      () => trace(ending.page),
      (lines) => lines.includes('vibrate game-over'),
      { what: 'the game over' },
    );
    const vibrations = await handedOn(ending.page);
    assert.equal(vibrations.length, soundOn ? 1 : 0, JSON.stringify(vibrations));
    if (soundOn) assert.ok(Array.isArray(vibrations[0].vibrated), 'a pattern, longer than a tick');
    await ending.page.close();
  });
}

// Sound starts at the first touch (browsers allow it no sooner): nothing sounds before, and the
// merge that touch makes is heard.
test('the first touch starts the sound and its merge is heard', async () => {
  const phone = await phoneWith(['sounds'], gameInProgress({ soundOn: 1 }));
  assert.deepEqual(await handedOn(phone.page), [], 'nothing sounds before a touch');
  await tap(phone, 'Board/Cell4');
  await until(
    () => handedOn(phone.page),
    (seen) => seen.some((entry) => entry.sounded > 0),
    { what: 'a sound of the merge' },
  );
  await phone.page.close();
});

// The home screens' icons: the manifest names the app and its maskable icon, whose tile keeps
// inside the circle every mask leaves; iOS takes the linked 180-px icon, which must be opaque.
test('the installed app has an id, a maskable icon and an opaque icon for iOS', async () => {
  const phone = await phoneWith([]);
  const seen = await phone.page.evaluate(async () => {
    const manifestLink = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(manifestLink.href)).json();
    const maskable = manifest.icons.find((icon) => icon.purpose === 'maskable');
    const touchLink = document.querySelector('link[rel="apple-touch-icon"]');
    // An icon's size, the least alpha of its pixels, and whether any pixel outside the safe
    // circle (80 % of the side) differs from the corner's colour.
    const look = async (address) => {
      const bitmap = await createImageBitmap(await (await fetch(address)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
      let leastAlpha = 255;
      let outsideCircle = 0;
      const half = bitmap.width / 2;
      for (let y = 0; y < bitmap.height; ++y) {
        for (let x = 0; x < bitmap.width; ++x) {
          const i = (y * bitmap.width + x) * 4;
          leastAlpha = Math.min(leastAlpha, data[i + 3]);
          const outside = Math.hypot(x + 0.5 - half, y + 0.5 - half) > 0.4 * bitmap.width;
          const differs = [0, 1, 2].some((c) => Math.abs(data[i + c] - data[c]) > 8);
          if (outside && differs) ++outsideCircle;
        }
      }
      return { width: bitmap.width, height: bitmap.height, leastAlpha, outsideCircle };
    };
    return {
      id: manifest.id,
      maskable: maskable && { sizes: maskable.sizes, ...(await look(maskable.src)) },
      touch: { sizes: touchLink.getAttribute('sizes'), ...(await look(touchLink.href)) },
    };
  });
  assert.equal(seen.id, 'lexifuse');
  assert.ok(seen.maskable, 'a maskable icon');
  assert.deepEqual(
    [seen.maskable.width, seen.maskable.height, seen.maskable.leastAlpha, seen.maskable.outsideCircle],
    [512, 512, 255, 0],
  );
  assert.deepEqual(
    [seen.touch.sizes, seen.touch.width, seen.touch.height, seen.touch.leastAlpha],
    ['180x180', 180, 180, 255],
  );
  await phone.page.close();
});
