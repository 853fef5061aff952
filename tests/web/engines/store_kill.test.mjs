// The store in each engine: a browser killed as a crash would (SIGKILL to its process group)
// comes back, on the same profile, to the game as it stood at a step's boundary, never half a
// step: right after a step was committed, and in the middle of a burst of steps.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { boardLetters, startServer, stored, until, waitFor } from '../support.mjs';
import { ENGINES, WAIT_MS, endAll, startEngine } from './driver.mjs';
import { openGame, playLessons, tap } from './play.mjs';

// The stored values that make a step: the 25 cells, the scores and the preview letters.
const STEP_KEYS = [
  ...Array.from({ length: 25 }, (_, cell) => String(cell)),
  'score',
  'bestScore',
  'willCount',
  'willLoadPosition1',
  'NumNext1',
  'willLoadPosition2',
  'NumNext2',
];
const stepOf = (values) => Object.fromEntries(STEP_KEYS.map((key) => [key, values[key] ?? 0]));
const sameStep = (a, b) => STEP_KEYS.every((key) => a[key] === b[key]);

// The "Next" steps taken in the burst, after the first merge.
const BURST = 4;

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  await endAll();
  await server?.stop();
});

// A new game with seed 1 after the lessons: the first merge (two "A" into cell 3), then the
// steps of the "Next" button.
async function startFirstGame(browser) {
  await openGame(browser, server.url('?seed=1&lang=English&ads=off'));
  await playLessons(browser);
  return stepOf(await stored(browser));
}

// The steps of a game with seed 1, each waited for: the game after the lessons, after the
// first merge, and after each of BURST "Next" steps. The game is the same in every run, so
// these are the only boundaries a killed run may come back to.
async function stepsOfTheGame(engine) {
  const browser = await startEngine(engine);
  try {
    const steps = [await startFirstGame(browser)];
    const take = async (path) => {
      const previous = steps[steps.length - 1];
      await tap(browser, path);
      const next = await until(
        async () => stepOf(await stored(browser)),
        (values) => !sameStep(values, previous),
        { timeout: WAIT_MS, what: `the step of ${path}` },
      );
      steps.push(next);
    };
    await take('Board/Cell3');
    assert.equal(steps[1].score, 100, 'the first merge makes 100 points');
    for (let step = 0; step < BURST; ++step) await take('Buttons/Next');
    return steps;
  } finally {
    await browser.close();
    browser.removeProfile();
  }
}

// The board shown agrees with the stored cells (1 is "A", 2 is "B", ...); an empty cell that
// waits for a preview letter shows that letter.
function assertBoardShowsStore(letters, values) {
  const letterOf = (value) => (value > 0 ? String.fromCharCode(64 + value) : undefined);
  const previews = new Map([
    [values.willLoadPosition1, values.NumNext1],
    [values.willLoadPosition2, values.NumNext2],
  ]);
  for (let cell = 0; cell < 25; ++cell) {
    const value = values[cell] > 0 ? values[cell] : previews.get(cell);
    assert.equal(letters[cell], letterOf(value), `cell ${cell}`);
  }
}

const KILLS = [
  {
    when: 'right after a step was committed',
    // The merge, then the kill as soon as the store has written it.
    async play(browser) {
      await tap(browser, 'Board/Cell3');
      await until(
        () => stored(browser),
        (values) => values.score === 100,
        { timeout: WAIT_MS, what: 'the merge in the store' },
      );
      const { flushing } = await until(
        () => browser.evaluate(() => window.lexifuse.stats()),
        (stats) => stats.flushing !== true,
        { timeout: WAIT_MS, what: 'the store to finish writing' },
      );
      // Only a store that says its write is done must keep the merge.
      return flushing === false ? [1] : [0, 1];
    },
  },
  {
    when: 'in a burst of steps',
    // The merge and the "Next" steps tapped one after another; killed after the last tap.
    async play(browser) {
      await tap(browser, 'Board/Cell3');
      for (let step = 0; step < BURST; ++step) await tap(browser, 'Buttons/Next');
      return Array.from({ length: BURST + 2 }, (_, step) => step);
    },
  },
];

for (const engine of ENGINES) {
  let steps;
  for (const { when, play } of KILLS) {
    test(
      `${engine}: a browser killed ${when} comes back at a step's boundary`,
      { timeout: 240000 },
      async (t) => {
        steps ??= await stepsOfTheGame(engine);
        let browser = await startEngine(engine);
        try {
          assert.ok(sameStep(await startFirstGame(browser), steps[0]), 'the same game as the steps taken');
          const allowed = await play(browser);
          browser = await browser.restart();
          await openGame(browser, server.url('?lang=English&ads=off'));
          await waitFor(browser, 'Buttons/Next', (e) => e.shown, WAIT_MS);
          const values = await stored(browser);
          const step = steps.findIndex((boundary) => sameStep(boundary, stepOf(values)));
          assert.ok(
            allowed.includes(step),
            `came back at step ${step} (allowed: ${allowed}): ${JSON.stringify(stepOf(values))}`,
          );
          assertBoardShowsStore(await boardLetters(browser), values);
          t.diagnostic(`came back at step ${step} of ${steps.length - 1}`);
        } finally {
          await browser.close();
          browser.removeProfile();
        }
      },
    );
  }
}
