// A phone's first visit on a slow mobile network, measured in the test browser with the
// project's own server: DevTools' "Slow 4G" (562.5 ms round trip, 1.44 Mbit/s down,
// 0.675 Mbit/s up) and the CPU four times slower, on a fresh profile each time.
//   first paint     the themed screen (the paint timing's first-paint)
//   first frame     the game's first drawn frame (window.lexifuse.ready), English and Japanese
//   bytes           what the server sent in the first 15 s, the worker's install included,
//                   against the compressed site (every file at its smallest form)
//   second visit    the first drawn frame from the worker's cache on the same profile
// Run after tools/web build:  node bench/web/first_visit.mjs [ROUNDS]
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { phonePage, siteDir, startBrowser, startServer } from '../../tests/web/support.mjs';

const ROUNDS = Number(process.argv[2]) || 3;
const SLOW_4G = {
  offline: false,
  latency: 562.5,
  downloadThroughput: (1.44 * 1e6) / 8,
  uploadThroughput: (0.675 * 1e6) / 8,
};
const BYTES_WINDOW_MS = 15000;

// Every file of the site at the form a brotli-taking browser gets.
function compressedSite() {
  let bytes = 0;
  for (const entry of readdirSync(siteDir, { withFileTypes: true, recursive: true })) {
    const path = join(entry.parentPath ?? entry.path, entry.name);
    if (!entry.isFile() || path.endsWith('.br') || path.endsWith('.gz')) continue;
    let size = statSync(path).size;
    try {
      size = statSync(path + '.br').size;
    } catch {
      // sent as it is
    }
    bytes += size;
  }
  return bytes;
}

async function slowPhone(context) {
  const phone = await phonePage(context);
  await phone.cdp.send('Network.enable');
  await phone.cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return phone;
}

async function visit(phone, url) {
  await phone.page.goto(url, { waitUntil: 'commit' });
  await phone.page.waitForFunction(() => window.lexifuse !== undefined, null, { timeout: 60000 });
  await phone.page.evaluate(() => window.lexifuse.ready);
  return phone.page.evaluate(() => ({
    firstPaint: performance.getEntriesByName('first-paint')[0]?.startTime ?? NaN,
    firstFrame: window.lexifuse.stats().firstFrameMs,
    byWorker: window.lexifuse.stats().servedByWorker,
  }));
}

// The bytes written on the server's sockets while `run` runs, and until `windowMs` after it
// started.
async function countingBytes(server, windowMs, run) {
  const sockets = [];
  const onConnection = (socket) => sockets.push(socket);
  server.server.on('connection', onConnection);
  const started = Date.now();
  const result = await run();
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, started + windowMs - Date.now())));
  server.server.off('connection', onConnection);
  return { result, bytes: sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0) };
}

const ms = (value) => `${value.toFixed(0)} ms`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startServer();
const site = compressedSite();
console.log(`compressed site: ${site} B (every file at its smallest form)`);
try {
  for (const lang of ['English', 'Japanese']) {
    const rows = [];
    for (let round = 0; round < ROUNDS; ++round) {
      const chromium = await startBrowser();
      try {
        const phone = await slowPhone(chromium.context);
        const { result: first, bytes } = await countingBytes(server, BYTES_WINDOW_MS, () =>
          visit(phone, server.url('?lang=' + lang)),
        );
        await phone.page.evaluate(() => navigator.serviceWorker.ready);
        await phone.page.close();
        const again = await slowPhone(chromium.context);
        const second = await visit(again, server.url('?lang=' + lang));
        await again.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await again.page.close();
        const fast = await phonePage(chromium.context);
        const unthrottled = await visit(fast, server.url('?lang=' + lang));
        rows.push({ ...first, bytes, second: second.firstFrame, unthrottled: unthrottled.firstFrame });
        console.log(
          `  ${lang} ${round}: first paint ${ms(first.firstPaint)}, first frame ${ms(first.firstFrame)}, ` +
            `${bytes} B in ${BYTES_WINDOW_MS / 1000} s (${(bytes / site).toFixed(2)} x the site); ` +
            `second visit (worker ${second.byWorker && unthrottled.byWorker}): first frame ` +
            `${ms(second.firstFrame)} at 4x CPU, ${ms(unthrottled.firstFrame)} at full speed`,
        );
      } finally {
        await chromium.close();
        chromium.removeProfile();
      }
    }
    const pick = (key) => median(rows.map((row) => row[key]));
    console.log(
      `${lang} (median of ${ROUNDS}): first paint ${ms(pick('firstPaint'))}, first frame ` +
        `${ms(pick('firstFrame'))}, ${pick('bytes')} B in 15 s (${(pick('bytes') / site).toFixed(2)} x); ` +
        `second visit ${ms(pick('second'))} at 4x CPU, ${ms(pick('unthrottled'))} at full speed`,
    );
  }
} finally {
  await server.stop();
}
