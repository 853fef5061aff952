// The page's start-up against the least a canvas page can do, in the test browser (headless
// chromium, phone screen) with the project's own server, at full speed and with the CPU four
// times slower:
//   empty canvas   bench/web/empty_canvas: one canvas fitted and filled in an animation frame
//   cold           the game's first drawn frame on a fresh profile (nothing cached)
//   warm           the game's first drawn frame served by the service worker (a later visit)
// The game's loads also print their phases: the page's script running, the module compiled
// and started, the store read, the game built, the first frame drawn.
// Each page is the first its browser loads; the figures are medians, and the ratio is
// the game's cold first frame over the empty canvas page's.
// Run after tools/web build:  node bench/web/start_up.mjs [ROUNDS]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { phonePage, startBrowser, startServer } from '../../tests/web/support.mjs';
import { serveSite } from '../../web/serve.mjs';

const ROUNDS = Number(process.argv[2]) || 5;
const RATES = [1, 4];

const emptyServer = await serveSite(join(dirname(fileURLToPath(import.meta.url)), 'empty_canvas'), 0);
const emptyUrl = `http://127.0.0.1:${emptyServer.address().port}/`;
const server = await startServer();

// Waits in the page, over the DevTools protocol (the harness's own page scripts, which it
// injects at its first evaluation, would take the page's main thread while it starts), until
// the expression `ready` gives a number: the first frame's time from the navigation's start.
async function firstFrameOf(cdp, ready) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
    expression: `new Promise((resolve) => {
      const look = () => {
        const value = ${ready};
        if (value && typeof value.then === 'function') value.then(resolve);
        else if (typeof value === 'number' && value > 0) resolve(value);
        else setTimeout(look, 20);
      };
      look();
    })`,
    awaitPromise: true,
    returnByValue: true,
  });
  if (exceptionDetails) throw new Error('the page did not say when it drew: ' + exceptionDetails.text);
  return result.value;
}

const gameFrame = 'window.lexifuse && window.lexifuse.ready.then(() => window.lexifuse.stats().firstFrameMs)';
const emptyFrame = 'window.firstFrameMs';

async function load(context, url, probe, rate) {
  const phone = await phonePage(context);
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await phone.page.goto(url, { waitUntil: 'commit' });
  const firstFrame = await firstFrameOf(phone.cdp, probe);
  const phases = await phone.page.evaluate(() => window.lexifuse?.stats());
  return { phone, firstFrame, phases };
}

// On a fresh browser, so that each page is its browser's first (the same process start-up
// for both).
async function inFreshBrowser(visit) {
  const chromium = await startBrowser();
  try {
    return await visit(chromium.context);
  } finally {
    await chromium.close();
    chromium.removeProfile();
  }
}

// One round: the empty canvas page, then on another browser the game cold and again from the
// service worker's cache.
async function round(rate) {
  const empty = await inFreshBrowser(async (context) => {
    const { phone, firstFrame } = await load(context, emptyUrl, emptyFrame, rate);
    await phone.page.close();
    return firstFrame;
  });
  return inFreshBrowser(async (context) => {
    const cold = await load(context, server.url('?lang=English'), gameFrame, rate);
    await cold.phone.page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes over once installed; its cache is filled by then.
    await firstFrameOf(cold.phone.cdp, 'navigator.serviceWorker.controller ? 1 : 0');
    await cold.phone.page.close();
    const warm = await load(context, server.url('?lang=English'), gameFrame, rate);
    const byWorker = await warm.phone.page.evaluate(() => window.lexifuse.stats().servedByWorker);
    await warm.phone.page.close();
    return {
      empty,
      cold: cold.firstFrame,
      warm: warm.firstFrame,
      byWorker,
      phases: [cold.phases, warm.phases],
    };
  });
}

const phasesOf = (stats) =>
  ['startMs', 'moduleReadyMs', 'storeLoadedMs', 'gameBuiltMs', 'firstFrameMs']
    .map((name) => (stats[name] ?? NaN).toFixed(0))
    .join(' / ');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

try {
  for (const rate of RATES) {
    const rows = [];
    for (let i = 0; i < ROUNDS; ++i) {
      const row = await round(rate);
      rows.push(row);
      console.log(
        `  ${rate}x CPU, round ${i}: empty canvas ${ms(row.empty)}, cold ${ms(row.cold)}, ` +
          `warm ${ms(row.warm)}${row.byWorker ? '' : ' (not served by the worker)'}; phases (script / ` +
          `module / store / built / frame, ms) cold ${phasesOf(row.phases[0])}, warm ${phasesOf(row.phases[1])}`,
      );
    }
    const empty = median(rows.map((row) => row.empty));
    const cold = median(rows.map((row) => row.cold));
    const warm = median(rows.map((row) => row.warm));
    console.log(
      `${rate}x CPU (median of ${ROUNDS}): empty canvas ${ms(empty)}, game cold ${ms(cold)} ` +
        `(${(cold / empty).toFixed(1)}x the empty canvas), warm from the worker's cache ${ms(warm)}`,
    );
  }
} finally {
  await server.stop();
  emptyServer.closeAllConnections();
  emptyServer.close();
}
