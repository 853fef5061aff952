// The browser build's figures, measured in the test browser (headless chromium, phone screen):
//   size      the module and its JavaScript, gzip-compressed
//   first     page load to the first drawn frame: cold (nothing cached) and warm (service worker)
//   merge     one frame with a merge in flight (C++ and canvas) with the CPU slowed 4 times
//   rest      canvas drawing while nothing on screen changes
//   flush     one copy of the store to IndexedDB
// Run after tools/web build:  node bench/web/measure.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  gameInProgress,
  openGame,
  phonePage,
  seedStore,
  settingsDatabase,
  siteDir,
  startBrowser,
  startServer,
  element,
  touchAt,
  waitForStored,
} from '../../tests/web/support.mjs';

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const ms = (value) => `${value.toFixed(2)} ms`;

const gz = (name) => gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
const sizes = { wasm: gz('lexifuse.wasm'), moduleJs: gz('lexifuse.js'), pageJs: gz('page.js') };
const total = sizes.wasm + sizes.moduleJs + sizes.pageJs;
console.log(
  `size: module ${sizes.wasm} B + module JS ${sizes.moduleJs} B + page JS ` +
    `${sizes.pageJs} B = ${(total / 1024).toFixed(1)} KiB gzip (${total} B)`,
);

const server = await startServer();
const chromium = await startBrowser();
try {
  // First drawn frame: a cold load, then loads served by the service worker.
  const cold = [];
  const warm = [];
  for (let round = 0; round < 5; ++round) {
    const phone = await phonePage(chromium.context);
    if (round === 0) {
      await phone.page.goto(server.url('version.txt'));
      await phone.cdp.send('Storage.clearDataForOrigin', {
        origin: new URL(server.url()).origin,
        storageTypes: 'all',
      });
    }
    await openGame(phone, server.url('?lang=English'));
    const { firstFrameMs, servedByWorker, startMs, moduleReadyMs, storeLoadedMs, gameBuiltMs, firstDrawMs } =
      await phone.page.evaluate(() => window.lexifuse.stats());
    (servedByWorker ? warm : cold).push(firstFrameMs);
    console.log(
      `  load ${round}: page script ${ms(startMs)}, module ready ${ms(moduleReadyMs)}, ` +
        `store read ${ms(storeLoadedMs)}, game built ${ms(gameBuiltMs)}, first frame ` +
        `${ms(firstFrameMs)} (its drawing ${ms(firstDrawMs)})`,
    );
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    await phone.page.close();
  }
  console.log(
    `first frame: cold ${cold.map(ms).join(', ')}; warm (service worker) ` + `${warm.map(ms).join(', ')}`,
  );

  // At rest, once the looping animations rest (8 s after the last input): a still board, then
  // both items cooling down, so that only their countdowns change, once a second.
  const restingPage = async (extra) => {
    const page = await phonePage(chromium.context);
    await seedStore(page, server.url, {
      'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1, itemsHint: 1, ...extra })),
    });
    await openGame(page, server.url('?lang=English&ads=off'));
    const stats = () => page.page.evaluate(() => window.lexifuse.stats());
    let last = await stats();
    for (let waited = 0; waited < 30; ++waited) {
      await page.page.waitForTimeout(1000);
      const now = await stats();
      const ran = now.framesRun - last.framesRun;
      last = now;
      if (ran <= 2) break;
    }
    return { page, stats, atRest: last };
  };
  const still = await restingPage({});
  await still.page.page.waitForTimeout(5000);
  const stillAfter = await still.stats();
  console.log(
    `rest (a still board): ${stillAfter.framesRun - still.atRest.framesRun} frames run, ` +
      `${stillAfter.framesDrawn - still.atRest.framesDrawn} drawn in 5 s`,
  );
  await still.page.page.close();
  const now = Math.round(Date.now() / 1000);
  const cooling = await restingPage({
    clearATimes: 1,
    startTime: now - 100,
    swapTimes: 1,
    swapStartTime: now - 100,
  });
  const phone = cooling.page;
  const atRest = cooling.atRest;
  await phone.page.waitForTimeout(5000);
  const stillAtRest = await cooling.stats();
  console.log(
    `rest (two countdowns running): ${stillAtRest.framesRun - atRest.framesRun} frames ` +
      `run, ${stillAtRest.framesDrawn - atRest.framesDrawn} drawn in 5 s`,
  );
  const restFlushes = stillAtRest.flushMs;
  console.log(
    `flush to IndexedDB at full speed: ${restFlushes.length} flushes, median ` +
      `${ms(percentile(restFlushes, 0.5))}, worst ${ms(Math.max(...restFlushes))}`,
  );

  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const beforeMerge = await phone.page.evaluate(() => window.lexifuse.stats());
  const cell = await element(phone.page, 'Board/Cell1');
  console.log(`cell 1: ${JSON.stringify(cell)}`);
  await touchAt(phone, cell.x, cell.y);
  await waitForStored(phone.page, (s) => s[1] === 2);
  await phone.page.waitForTimeout(1500);
  const afterMerge = await phone.page.evaluate(() => window.lexifuse.stats());
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const frames = afterMerge.frameMs.slice(-(afterMerge.framesRun - beforeMerge.framesRun));
  const drawn = afterMerge.drawMs.slice(-(afterMerge.framesDrawn - beforeMerge.framesDrawn));
  console.log(
    `merge, CPU 4x slower: ${frames.length} frames, median ${ms(percentile(frames, 0.5))},` +
      ` 95th ${ms(percentile(frames, 0.95))}, worst ${ms(Math.max(...frames))}; ` +
      `canvas part median ${ms(percentile(drawn, 0.5))}`,
  );

  const flushes = afterMerge.flushMs.slice(-(afterMerge.flushes - beforeMerge.flushes));
  console.log(
    `flush to IndexedDB with the CPU 4x slower: ${flushes.length} flushes, median ` +
      `${ms(percentile(flushes, 0.5))}, worst ${ms(Math.max(...flushes))}`,
  );
} finally {
  await chromium.close();
  chromium.removeProfile();
  await server.stop();
}
