// The share panel as the player sees it: the browser's canvas against the desktop program's
// screenshot of the same state (the same stored game, the panel opened by a tap), pixel by
// pixel where both draw the same shapes and by the ink of the caption where the fonts differ.
// The QR code and the address line lead elsewhere on each (the desktop to the download page
// of its build, the page to itself): the code sits in the same place at its own module pitch,
// and the page's code scans to the page's own address.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import {
  element,
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  tap,
  waitFor,
} from './support.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const desktop = process.env.LEXIFUSE_DESKTOP || join(root, 'build', 'test', 'lexifuse');
const zbarimg = spawnSync('sh', ['-c', 'command -v zbarimg'], { encoding: 'utf8' }).stdout.trim();

let server;
let chromium;
let folder;

before(async () => {
  server = await startServer();
  chromium = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), 'lexifuse-share-'));
});

after(async () => {
  await chromium?.close();
  chromium?.removeProfile();
  await server?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// The desktop's canvas with the share panel open on `values`, as PNG bytes.
function desktopScreenshot(values) {
  const data = join(folder, 'desktop-data');
  mkdirSync(data, { recursive: true });
  writeFileSync(join(data, 'settings.db'), settingsDatabase(values));
  const script = join(folder, 'share.txt');
  writeFileSync(script, 'frames 5\ntap Share\nwait 1.5\n');
  const png = join(folder, 'desktop.png');
  const run = spawnSync(
    desktop,
    [
      '--headless',
      '--data-dir',
      data,
      '--lang',
      'English',
      '--ads',
      'off',
      '--script',
      script,
      '--screenshot',
      png,
    ],
    { encoding: 'utf8' },
  );
  assert.equal(run.status, 0, run.stderr);
  return readFileSync(png);
}

// Waits until the page has drawn no new frame for a while: the picture is at rest.
async function canvasAtRest(page) {
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        let last = -1;
        let still = 0;
        const look = () => {
          const drawn = window.lexifuse.stats().framesDrawn;
          still = drawn === last ? still + 1 : 0;
          last = drawn;
          if (still >= 20) resolve();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
  );
}

// The browser's canvas (1080 x 1920 device pixels on a 360 x 640 screen at 3x) with the share
// panel open on `values`, as PNG bytes.
async function browserScreenshot(values) {
  const phone = await freshPhone(chromium.context, server);
  await phone.cdp.send('Emulation.setDeviceMetricsOverride', {
    width: 360,
    height: 640,
    deviceScaleFactor: 3,
    mobile: true,
  });
  await seedStore(phone, server.url, { 'settings.db': settingsDatabase(values) });
  await openGame(phone, server.url('?lang=English&ads=off'));
  await tap(phone, 'Share');
  await waitFor(phone.page, 'QR');
  await canvasAtRest(phone.page);
  const [width, height, url] = await phone.page.evaluate(() => {
    const canvas = document.getElementById('game');
    return [canvas.width, canvas.height, canvas.toDataURL('image/png')];
  });
  assert.deepEqual([width, height], [1080, 1920]);
  const places = {};
  for (const path of ['QR/Card', 'QR/Card/Code', 'QR/Card/GetIt', 'QR/Card/Address', 'QR/Card/ShareLink']) {
    places[path] = await element(phone.page, path);
  }
  const address = await phone.page.evaluate(() => location.origin + location.pathname);
  await phone.page.close();
  return { png: Buffer.from(url.split(',')[1], 'base64'), places, address };
}

// What the two pictures hold where the panel is, measured in a blank page of the browser.
// Boxes are canvas pixels [left, top, right, bottom).
async function measure(desktopPng, browserPng, boxes) {
  const page = await chromium.context.newPage();
  try {
    return await page.evaluate(
      async ({ pictures, boxes }) => {
        const pixels = async (base64) => {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = canvas.getContext('2d');
          context.drawImage(bitmap, 0, 0);
          return { width: bitmap.width, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
        };
        const [a, b] = [await pixels(pictures[0]), await pixels(pictures[1])];
        const within = (x, y, box) => x >= box[0] && x < box[2] && y >= box[1] && y < box[3];
        // Pixels of `box` outside `holes` where a channel differs by more than 40.
        const differing = (box, holes) => {
          let count = 0;
          for (let y = box[1]; y < box[3]; ++y) {
            for (let x = box[0]; x < box[2]; ++x) {
              if (holes.some((hole) => within(x, y, hole))) continue;
              const i = (y * a.width + x) * 4;
              if (
                Math.max(
                  Math.abs(a.data[i] - b.data[i]),
                  Math.abs(a.data[i + 1] - b.data[i + 1]),
                  Math.abs(a.data[i + 2] - b.data[i + 2]),
                ) > 40
              )
                ++count;
            }
          }
          return count;
        };
        // The box of the pixels darker than `light` (of 255) in `box`, and how many there are.
        const ink = (picture, box, light) => {
          let left = Infinity,
            top = Infinity,
            right = -Infinity,
            bottom = -Infinity,
            count = 0;
          for (let y = box[1]; y < box[3]; ++y) {
            for (let x = box[0]; x < box[2]; ++x) {
              const i = (y * picture.width + x) * 4;
              if ((picture.data[i] + picture.data[i + 1] + picture.data[i + 2]) / 3 >= light) continue;
              left = Math.min(left, x);
              top = Math.min(top, y);
              right = Math.max(right, x + 1);
              bottom = Math.max(bottom, y + 1);
              ++count;
            }
          }
          return { box: [left, top, right, bottom], count };
        };
        // The box of a QR code's dark modules, and its module pitch: the top left finder
        // pattern's first row is seven dark modules.
        const code = (picture, box) => {
          const found = ink(picture, box, 128).box;
          const y = found[1] + 2;
          let x = found[0];
          while (x < found[2] && picture.data[(y * picture.width + x) * 4] < 128) ++x;
          return { box: found, pitch: (x - found[0]) / 7 };
        };
        return {
          shapes: differing(boxes.card, [boxes.code, boxes.caption, boxes.address, boxes.shareLink]),
          caption: [ink(a, boxes.caption, 180), ink(b, boxes.caption, 180)],
          address: [ink(a, boxes.address, 180), ink(b, boxes.address, 180)],
          qr: [code(a, boxes.code), code(b, boxes.code)],
        };
      },
      { pictures: [desktopPng.toString('base64'), browserPng.toString('base64')], boxes },
    );
  } finally {
    await page.close();
  }
}

// A box of the canvas in pixels from an element's centre (game units, y up) and size.
const boxAt = (place, width, height) => [
  Math.round(540 + place.x - width / 2),
  Math.round(960 - place.y - height / 2),
  Math.round(540 + place.x + width / 2),
  Math.round(960 - place.y + height / 2),
];

const centreOf = (box) => [(box[0] + box[2]) / 2, (box[1] + box[3]) / 2];

test('the share panel draws as on the desktop and its QR code scans', async (t) => {
  if (!existsSync(desktop)) {
    t.skip(`the desktop program ${desktop} is not built`);
    return;
  }
  const values = gameInProgress();
  const desktopPng = desktopScreenshot(values);
  const { png: browserPng, places, address: pageAddress } = await browserScreenshot(values);
  writeFileSync(join(folder, 'browser.png'), browserPng);
  assert.equal(places['QR/Card/Address'].text, pageAddress);

  // The card (820 x 1136), the code (640 x 640), the caption and the address under it, split
  // half way between their centres, and the share-link button with its label.
  const caption = places['QR/Card/GetIt'],
    address = places['QR/Card/Address'];
  const split = Math.round(960 - (caption.y + address.y) / 2);
  const boxes = {
    card: boxAt(places['QR/Card'], 820, 1136),
    code: boxAt(places['QR/Card/Code'], 640, 640),
    caption: [...boxAt(caption, 760, 120).slice(0, 3), split],
    address: [boxAt(address, 760, 70)[0], split, ...boxAt(address, 760, 70).slice(2)],
    shareLink: boxAt(places['QR/Card/ShareLink'], 300, 150),
  };
  const seen = await measure(desktopPng, browserPng, boxes);

  // The card, the buttons and the code's paper: the same shapes in the same places.
  assert.ok(seen.shapes < 200, `${seen.shapes} pixels of the panel's shapes differ from the desktop's`);
  // The caption where the desktop has it, as wide and as dark, in its own line.
  const [wanted, drawn] = seen.caption;
  assert.ok(wanted.count > 500, "the desktop's caption has ink");
  wanted.box.forEach((edge, i) =>
    assert.ok(
      Math.abs(drawn.box[i] - edge) <= 8,
      `the caption's ink ${drawn.box} against the desktop's ${wanted.box}`,
    ),
  );
  const ratio = drawn.count / wanted.count;
  assert.ok(ratio > 0.75 && ratio < 1.33, `the caption has ${ratio.toFixed(2)} of the desktop's ink`);
  // The address line: another address, in the same line, centred as the desktop's.
  const [desktopLine, pageLine] = seen.address;
  assert.ok(pageLine.count > 200, 'the address line has ink');
  assert.ok(Math.abs(centreOf(pageLine.box)[0] - centreOf(desktopLine.box)[0]) <= 8, 'centred');
  assert.ok(Math.abs(pageLine.box[1] - desktopLine.box[1]) <= 8, 'in the same line');
  // The code: centred where the desktop's is, on whole modules of its own version.
  const [desktopCode, pageCode] = seen.qr;
  for (const code of [desktopCode, pageCode]) {
    const side = (code.box[2] - code.box[0]) / code.pitch;
    assert.ok(Math.abs(side - Math.round(side)) < 0.3, `${code.box} on ${code.pitch} px modules`);
    assert.equal((Math.round(side) - 17) % 4, 0, `${side} modules a side is a QR version`);
  }
  centreOf(pageCode.box).forEach((at, i) =>
    assert.ok(
      Math.abs(at - centreOf(desktopCode.box)[i]) <= 1,
      `the code at ${pageCode.box}, not ${desktopCode.box}`,
    ),
  );

  if (!zbarimg) {
    t.diagnostic('zbarimg (zbar-tools) is not installed: the code is not scanned');
    return;
  }
  const read = spawnSync(zbarimg, ['--raw', '-q', '--nodbus', join(folder, 'browser.png')], {
    encoding: 'utf8',
  });
  assert.equal(read.stdout.trim(), pageAddress);
});
