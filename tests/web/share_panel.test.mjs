// The share panel as the player sees it: the browser's canvas against the desktop program's
// screenshot of the same state (the same stored game, the panel opened by a tap), pixel by
// pixel where both draw the same shapes, by the ink of each line where the fonts differ, and
// module by module for the QR code, which must also scan.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  canvasAtRest,
  canvasPng,
  desktopPath,
  desktopScreenshot,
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

const zbarimg = spawnSync('sh', ['-c', 'command -v zbarimg'], { encoding: 'utf8' }).stdout.trim();
const DOWNLOAD_URL = 'https://lexifuse.example.org/download';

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
async function desktopSharePanel(values) {
  const script = ['frames 5', 'tap Share', 'wait 1.5'];
  const shot = await desktopScreenshot(join(folder, 'desktop'), {
    values,
    script,
    lang: 'English',
    ads: 'off',
  });
  return shot.png;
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
  const { width, height, png } = await canvasPng(phone.page);
  assert.deepEqual([width, height], [1080, 1920]);
  const places = {};
  for (const path of ['QR/Card', 'QR/Card/Code', 'QR/Card/GetIt', 'QR/Card/Address']) {
    places[path] = await element(phone.page, path);
  }
  await phone.page.close();
  return { png, places };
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
        // The QR code's modules, read at each module's centre in the box of its dark modules.
        const modules = (picture, box, side) => {
          const found = ink(picture, box, 128).box;
          const pitch = (found[2] - found[0]) / side;
          const rows = [];
          for (let row = 0; row < side; ++row) {
            let line = '';
            for (let column = 0; column < side; ++column) {
              const x = Math.floor(found[0] + (column + 0.5) * pitch);
              const y = Math.floor(found[1] + (row + 0.5) * pitch);
              line += picture.data[(y * picture.width + x) * 4] < 128 ? '#' : '.';
            }
            rows.push(line);
          }
          return { box: found, rows };
        };
        return {
          shapes: differing(boxes.card, [boxes.code, boxes.caption, boxes.address]),
          caption: [ink(a, boxes.caption, 180), ink(b, boxes.caption, 180)],
          address: [ink(a, boxes.address, 180), ink(b, boxes.address, 180)],
          qr: [modules(a, boxes.code, boxes.modules), modules(b, boxes.code, boxes.modules)],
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

// The finder patterns and the timing lines between them: the same in every QR code of a
// version, whatever its mask.
function fixedModules(rows) {
  const side = rows.length;
  const fixed = (x, y) =>
    (x < 8 && y < 8) || (x >= side - 8 && y < 8) || (x < 8 && y >= side - 8) || x === 6 || y === 6;
  return rows.map((row, y) => [...row].map((cell, x) => (fixed(x, y) ? cell : ' ')).join(''));
}

test('the share panel draws as on the desktop and its QR code scans', async (t) => {
  if (!desktopPath()) {
    t.skip('the desktop program is not built');
    return;
  }
  const values = gameInProgress();
  const desktopPng = await desktopSharePanel(values);
  const { png: browserPng, places } = await browserScreenshot(values);
  writeFileSync(join(folder, 'browser.png'), browserPng);

  // The card (820 x 1136), the code (640 x 640, 29 modules and a quiet zone), the caption and
  // the address under it, split half way between their centres.
  const caption = places['QR/Card/GetIt'],
    address = places['QR/Card/Address'];
  const split = Math.round(960 - (caption.y + address.y) / 2);
  const boxes = {
    card: boxAt(places['QR/Card'], 820, 1136),
    code: boxAt(places['QR/Card/Code'], 640, 640),
    caption: [...boxAt(caption, 760, 120).slice(0, 3), split],
    address: [boxAt(address, 760, 70)[0], split, ...boxAt(address, 760, 70).slice(2)],
    modules: 29,
  };
  const seen = await measure(desktopPng, browserPng, boxes);

  // The card, the buttons and the code's paper: the same shapes in the same places.
  assert.ok(seen.shapes < 200, `${seen.shapes} pixels of the panel's shapes differ from the desktop's`);
  // Each line of text where the desktop has it, as wide and as dark, in its own line.
  for (const line of ['caption', 'address']) {
    const [wanted, drawn] = seen[line];
    assert.ok(wanted.count > 500, `the desktop's ${line} has ink`);
    wanted.box.forEach((edge, i) =>
      assert.ok(
        Math.abs(drawn.box[i] - edge) <= 8,
        `the ${line}'s ink ${drawn.box} against the desktop's ${wanted.box}`,
      ),
    );
    const ratio = drawn.count / wanted.count;
    assert.ok(ratio > 0.75 && ratio < 1.33, `the ${line} has ${ratio.toFixed(2)} of the desktop's ink`);
  }
  // The code: in the same place at the same size, module for module where every encoder of
  // this version agrees (the desktop's encoder may pick another mask for the data).
  const [wantedCode, drawnCode] = seen.qr;
  wantedCode.box.forEach((edge, i) =>
    assert.ok(
      Math.abs(drawnCode.box[i] - edge) <= 1,
      `the code's modules ${drawnCode.box} against the desktop's ${wantedCode.box}`,
    ),
  );
  assert.deepEqual(fixedModules(drawnCode.rows), fixedModules(wantedCode.rows));

  if (!zbarimg) {
    t.diagnostic('zbarimg (zbar-tools) is not installed: the code is not scanned');
    return;
  }
  const read = spawnSync(zbarimg, ['--raw', '-q', '--nodbus', join(folder, 'browser.png')], {
    encoding: 'utf8',
  });
  assert.equal(read.stdout.trim(), DOWNLOAD_URL);
});
