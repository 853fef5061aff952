// The frames of a merge with the CPU four times slower, in the test browser (headless chromium,
// phone screen) with the project's own server: a game in progress (an A either side of an
// empty cell, letters around), the empty cell tapped, and every frame until the board rests.
//   frame    the whole game frame: the game's step and the canvas's drawing
//   canvas   the page's part of it: recording the frame's commands on the canvas
//   main     the page's main thread busy over the merge (CDP TaskDuration: the frames, the
//            canvas's rasterisation and copy at each commit, the accessible nodes, the tap),
//            per frame run
// Each round is a fresh page on an empty store; the figures are over every round's frames.
// Run after tools/web build:  node bench/web/merge_frame.mjs [ROUNDS] [QUERY]   (QUERY added to
// the page's address, e.g. '&lang=Japanese')
import {
  element,
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  settingsDatabase,
  startBrowser,
  startServer,
  touchAt,
  waitForStored,
} from '../../tests/web/support.mjs';

const ROUNDS = Number(process.argv[2]) || 5;
const QUERY = process.argv[3] || '';
const SETTLE_MS = 1500;

const stats = (phone) => phone.page.evaluate(() => window.lexifuse.stats());
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

async function mergeFrames(chromium, server) {
  const phone = await freshPhone(chromium.context, server);
  const board = { 0: 1, 1: 0, 2: 1, 5: 3, 6: 2, 7: 4, 10: 1, 12: 3, 18: 2, 24: 2, itemsHint: 1 };
  await seedStore(phone, server.url, { 'settings.db': settingsDatabase(gameInProgress(board)) });
  await openGame(phone, server.url('?lang=English&ads=off' + QUERY));
  await pause(SETTLE_MS);
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await phone.cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const busyBefore = await taskSeconds(phone.cdp);
  const before = await stats(phone);
  const cell = await element(phone.page, 'Board/Cell1');
  await touchAt(phone, cell.x, cell.y);
  await waitForStored(phone.page, (stored) => stored[1] === 2);
  await pause(SETTLE_MS);
  const after = await stats(phone);
  const busy = (await taskSeconds(phone.cdp)) - busyBefore;
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await phone.page.close();
  return {
    frames: after.frameMs.slice(-(after.framesRun - before.framesRun)),
    drawn: after.drawMs.slice(-(after.framesDrawn - before.framesDrawn)),
    busyPerFrame: (1000 * busy) / (after.framesRun - before.framesRun),
  };
}

const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];
const ms = (value) => `${value.toFixed(2)} ms`;
const summary = (values) =>
  `median ${ms(percentile(values, 0.5))}, 95th ${ms(percentile(values, 0.95))}, ` +
  `worst ${ms(Math.max(...values))}`;

const server = await startServer();
const chromium = await startBrowser();
try {
  const frames = [];
  const drawn = [];
  const busy = [];
  for (let round = 0; round < ROUNDS; ++round) {
    const merge = await mergeFrames(chromium, server);
    frames.push(...merge.frames);
    drawn.push(...merge.drawn);
    busy.push(merge.busyPerFrame);
    console.log(
      `  round ${round}: ${merge.frames.length} frames, median ${ms(percentile(merge.frames, 0.5))}; ` +
        `canvas median ${ms(percentile(merge.drawn, 0.5))}; main thread ${ms(merge.busyPerFrame)} a frame`,
    );
  }
  console.log(`merge, CPU 4x slower, ${frames.length} frames: ${summary(frames)}`);
  console.log(`  the canvas's part, ${drawn.length} frames drawn: ${summary(drawn)}`);
  console.log(`  the main thread busy, per frame run: median of the rounds ${ms(percentile(busy, 0.5))}`);
} finally {
  await chromium.close();
  chromium.removeProfile();
  await server.stop();
}
