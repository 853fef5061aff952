// The game's steps as the engine tests play them, over the driver's one interface: opening the
// game, waiting on what window.lexifuse reports, and taps by real mouse input at the centre of
// a shown element.
import { screenPoint, until, waitFor } from '../support.mjs';
import { WAIT_MS } from './driver.mjs';

// Opens the game at `url` and waits until it has started.
export async function openGame(browser, url) {
  await browser.open(url);
  await started(browser);
}

// Reloads the game's page and waits until it has started again.
export async function reloadGame(browser) {
  await browser.reload();
  await started(browser);
}

async function started(browser) {
  await until(
    () => browser.evaluate(() => window.lexifuse !== undefined),
    (defined) => defined,
    { timeout: WAIT_MS, what: 'window.lexifuse' },
  );
  await browser.evaluate(() => window.lexifuse.ready.then(() => true));
}

// Taps the centre of the element at `path` once it is shown.
export async function tap(browser, path) {
  const found = await waitFor(browser, path, (e) => e.shown, WAIT_MS);
  const point = await screenPoint({ page: browser }, found.x, found.y);
  await browser.click(point.x, point.y);
}

// The four lessons and the finish, by taps, as a new player takes them (seed 1, English).
export async function playLessons(browser) {
  await waitFor(browser, 'Teach/Lesson1/ClickPos/HandPointer', (e) => e.shown, WAIT_MS);
  await tap(browser, 'Teach/Lesson1/Cell2');
  await waitFor(browser, 'Teach/Lesson2', (e) => e.shown, WAIT_MS);
  await tap(browser, 'Teach/Lesson2/Cell2');
  await waitFor(browser, 'Teach/Lesson2/ClickPos2/HandPointer', (e) => e.shown, WAIT_MS);
  await tap(browser, 'Teach/Lesson2/Cell7');
  await waitFor(browser, 'Teach/Lesson3', (e) => e.shown, WAIT_MS);
  await tap(browser, 'Teach/Lesson3/Cell2');
  await waitFor(browser, 'Teach/Lesson4', (e) => e.shown, WAIT_MS);
  await tap(browser, 'Teach/Lesson4/Cell2');
  await tap(browser, 'Teach/Finish');
  await waitFor(browser, 'Buttons/Next', (e) => e.shown, WAIT_MS);
}

// Waits until the page's store has no copy to IndexedDB under way.
export async function storeFlushed(browser) {
  await until(
    () => browser.evaluate(() => window.lexifuse.stats().flushing),
    (flushing) => flushing === false,
    { timeout: WAIT_MS, what: 'the store to flush' },
  );
}
