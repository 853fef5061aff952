// The page's main-thread work at rest and a merge frame's time, in the test browser with the
// project's own server (headless chromium, phone screen):
//   rest    CDP Performance.getMetrics TaskDuration over 10 s, in points of main-thread time
//           (100 points: the main thread busy the whole time), for a blank page and for the
//           game at rest: a still board with calm motion (the loop waits for input), a still
//           board once its looping animations rest, and two cooldowns counting down
//   merge   the game frames of one merge with the CPU four times slower: median and worst
// Run after tools/web build:  node bench/web/rest.mjs [SITE_DIR]   (another build's site to
// compare with; the default is build/web/site)
import {
  gameInProgress,
  openGame,
  phonePage,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  element,
  touchAt,
  waitForStored,
} from '../../tests/web/support.mjs';
import { serveSite } from '../../web/serve.mjs';

const SITE = process.argv[2];
const WINDOW_S = 10;

const server = SITE ? await serveSite(SITE, 0) : null;
const served = server
  ? {
      url: (query = '') => `http://127.0.0.1:${server.address().port}/${query}`,
      stop: () => {
        server.closeAllConnections();
        server.close();
      },
    }
  : await startServer();

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// The main thread's busy share over WINDOW_S seconds, in points.
async function busyPoints(phone) {
  await phone.cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const start = await taskSeconds(phone.cdp);
  const startedAt = performance.now();
  await new Promise((resolve) => setTimeout(resolve, WINDOW_S * 1000));
  const busy = (await taskSeconds(phone.cdp)) - start;
  return (100 * busy) / ((performance.now() - startedAt) / 1000);
}

const stats = (phone) => phone.page.evaluate(() => window.lexifuse.stats());

// A game in progress, once its frames stop (at most `allowed` frames in a second); a `still`
// one once nothing is planned either.
async function restingGame(chromium, extra, still, allowed = 2) {
  const phone = await phonePage(chromium.context);
  await seedStore(phone, served.url, {
    'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1, ...extra })),
  });
  await openGame(phone, served.url('?lang=English&ads=off'));
  let last = await stats(phone);
  for (let waited = 0; waited < 30; ++waited) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = await stats(phone);
    const ran = now.framesRun - last.framesRun;
    last = now;
    if (ran <= allowed) break;
  }
  // A still board is at rest once the loop waits for input (a build that says so).
  if (still && last.loopWait !== undefined) {
    await phone.page.waitForFunction(() => window.lexifuse.stats().loopWait === 'input', null, {
      polling: 100,
      timeout: 30000,
    });
  }
  return phone;
}

const ms = (value) => `${value.toFixed(2)} ms`;
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];

const chromium = await startBrowser();
try {
  const blank = await phonePage(chromium.context);
  await blank.page.goto('about:blank');
  const blankPoints = await busyPoints(blank);
  console.log(`blank page: ${blankPoints.toFixed(3)} points of main-thread time`);
  await blank.page.close();

  const now = Math.round(Date.now() / 1000);
  const cases = [
    ['a still board, calm motion', { calmMotion: 1 }],
    ['a still board, its loops resting', {}],
    [
      'two cooldowns counting down',
      { clearATimes: 1, startTime: now - 100, swapTimes: 1, swapStartTime: now - 100 },
    ],
  ];
  let cooling;
  for (const [name, extra] of cases) {
    const phone = await restingGame(chromium, extra, !extra.clearATimes);
    const before = await stats(phone);
    const points = await busyPoints(phone);
    const after = await stats(phone);
    console.log(
      `${name}: ${points.toFixed(3)} points (${(points - blankPoints).toFixed(3)} over the blank page); ` +
        `${after.framesRun - before.framesRun} frames run, ${after.framesDrawn - before.framesDrawn} drawn; ` +
        `the loop waits for ${after.loopWait ?? 'frames (an older build)'}`,
    );
    if (extra.clearATimes) cooling = phone;
    else await phone.page.close();
  }

  // A merge with the CPU four times slower, on the cooling board (cell 1 sees the A in 0 and 2).
  const phone = cooling;
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const before = await stats(phone);
  const cell = await element(phone.page, 'Board/Cell1');
  await touchAt(phone, cell.x, cell.y);
  await waitForStored(phone.page, (s) => s[1] === 2);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const after = await stats(phone);
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const frames = after.frameMs.slice(-(after.framesRun - before.framesRun));
  console.log(
    `merge, CPU 4x slower: ${frames.length} frames, median ${ms(percentile(frames, 0.5))}, ` +
      `95th ${ms(percentile(frames, 0.95))}, worst ${ms(Math.max(...frames))}`,
  );
} finally {
  await chromium.close();
  chromium.removeProfile();
  await served.stop();
}
