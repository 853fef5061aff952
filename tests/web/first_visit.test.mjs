// A player's first visit on a phone, as one story on one page: the four lessons and the finish
// by touch, the first merge of the first game, a reload that resumes it, and a reload with the
// network gone that still plays. And the bytes a first visit moves: each file once, compressed,
// the service worker's offline copy included.
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  boardLetters,
  element,
  openGame,
  phonePage,
  serverAndBrowser,
  siteDir,
  startBrowser,
  startServer,
  stored,
  storeFlushed,
  tap,
  trace,
  until,
  waitFor,
  waitForStored,
} from './support.mjs';

const web = serverAndBrowser();

test(
  'first visit: the lessons and the first merge by touch, a reload resumes it, and with ' +
    'the network gone a reload still plays',
  async () => {
    const phone = await phonePage(web.chromium.context);

    // The lessons, the finish and the first merge by touch.
    await openGame(phone, web.server.url('?seed=1&lang=English'));
    const tip = await waitFor(phone.page, 'Tip');
    assert.match(tip.text, /^Click on the 1 empty grid/);
    await waitFor(phone.page, 'Teach/Lesson1/ClickPos/HandPointer');
    // Lesson 1 refuses a tap on an "A", then merges into the cell between the two.
    await tap(phone, 'Teach/Lesson1/Cell0');
    await tap(phone, 'Teach/Lesson1/Cell2');
    await waitFor(phone.page, 'Teach/Lesson2');
    await tap(phone, 'Teach/Lesson2/Cell2');
    await waitFor(phone.page, 'Teach/Lesson2/ClickPos2/HandPointer');
    await tap(phone, 'Teach/Lesson2/Cell7');
    await waitFor(phone.page, 'Teach/Lesson3');
    await tap(phone, 'Teach/Lesson3/Cell2');
    await waitFor(phone.page, 'Teach/Lesson4');
    await tap(phone, 'Teach/Lesson4/Cell2');
    await tap(phone, 'Teach/Finish');
    await waitForStored(phone.page, (s) => s.teached === 1);
    await waitFor(phone.page, 'Buttons/Next');
    const cues = (await trace(phone.page)).filter((l) => l.startsWith('cue '));
    assert.deepEqual(cues.slice(0, 3), ['cue restart', 'cue noMerge', 'cue click']);
    // With seed 1 the first deal puts an "A" in cells 0 and 8; cell 3 sees both.
    const dealt = await boardLetters(phone.page);
    assert.equal(dealt[0], 'A');
    assert.equal(dealt[8], 'A');
    await tap(phone, 'Board/Cell3');
    await waitFor(phone.page, 'Board/Cell3/LetterB');
    const kept = await waitForStored(phone.page, (s) => s.score === 100);
    assert.equal(kept.bestScore, 100);
    assert.equal(kept[3], 2);

    // A reload resumes the same board, preview letters and scores.
    await storeFlushed(phone.page);
    const merged = await boardLetters(phone.page);
    const beforeReload = await stored(phone.page);
    await openGame(phone, web.server.url('?lang=English'));
    await waitFor(phone.page, 'Buttons/Next');
    assert.deepEqual(await boardLetters(phone.page), merged);
    const resumed = await stored(phone.page);
    for (const key of [
      'score',
      'bestScore',
      'willCount',
      'willLoadPosition1',
      'NumNext1',
      'willLoadPosition2',
      'NumNext2',
      '3',
    ]) {
      assert.equal(resumed[key], beforeReload[key], key);
    }
    assert.equal((await element(phone.page, 'Board/Cell3/LetterB')).shown, true);

    // With the network gone, a reload still plays: the next step puts the preview letters on
    // the board and stores them.
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    await web.server.stop();
    await phone.page.reload();
    await phone.page.waitForFunction(() => window.lexifuse !== undefined);
    await phone.page.evaluate(() => window.lexifuse.ready);
    const offline = await boardLetters(phone.page);
    assert.equal(offline[3], 'B');
    await tap(phone, 'Buttons/Next');
    await until(
      () => boardLetters(phone.page),
      (letters) => Object.keys(letters).length > Object.keys(offline).length,
      { timeout: 10000, what: 'the next step to deal letters' },
    );
    const writes = (await trace(phone.page)).filter((l) => l.startsWith('store '));
    assert.ok(writes.length > 0, 'the step was not stored');
  },
);

// The site's files a first visit in English needs (the worker's shell, the worker, the Latin
// font), each at its compressed size as the server sends it to a browser that takes brotli.
function compressedSiteBytes() {
  const shell = JSON.parse(/const SHELL = (\[.*?\]);/s.exec(readFileSync(join(siteDir, 'sw.js'), 'utf8'))[1]);
  const names = [
    ...shell,
    'sw.js',
    'fonts/lexifuse-latin-regular.woff2',
    'fonts/lexifuse-latin-bold.woff2',
  ].map((address) => {
    const path = address.replace(/\?.*$/, '');
    return path === './' || path === '' ? 'index.html' : path;
  });
  let bytes = 0;
  for (const name of new Set(names)) {
    const file = join(siteDir, name);
    let size = statSync(file).size;
    try {
      size = statSync(file + '.br').size;
    } catch {
      // no brotli form: sent as it is
    }
    bytes += size;
  }
  return bytes;
}

test('a first visit moves each file once, compressed, the offline copy included', async () => {
  // A server and a browser of its own: nothing cached, nothing counted before.
  const own = await startServer();
  const fresh = await startBrowser();
  // What the server sent: every answer by address, and every byte on its sockets.
  const sockets = [];
  const answers = [];
  const onConnection = (socket) => sockets.push(socket);
  const onRequest = (request, response) =>
    response.on('finish', () => answers.push({ url: request.url, status: response.statusCode }));
  own.server.on('connection', onConnection);
  own.server.on('request', onRequest);
  try {
    const phone = await phonePage(fresh.context);
    // What the page's own requests moved, as DevTools counts it.
    let pageBytes = 0;
    const asked = [];
    await phone.cdp.send('Network.enable');
    phone.cdp.on('Network.requestWillBeSent', (event) => asked.push(event.request.url));
    phone.cdp.on('Network.loadingFinished', (event) => (pageBytes += event.encodedDataLength));
    await openGame(phone, own.url('?lang=English'));
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    const sent = sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0);
    const site = compressedSiteBytes();
    console.log(`first visit: ${sent} B sent (${pageBytes} B by the page), compressed site ${site} B`);
    assert.ok(sent <= 1.2 * site, `${sent} B sent for a compressed site of ${site} B`);
    assert.ok(pageBytes <= sent, `the page counted ${pageBytes} B of ${sent} B sent`);
    // The preloaded copies were the ones used: the page asked for nothing twice.
    assert.deepEqual(asked, [...new Set(asked)], 'the page asked twice');
    // Each versioned file was downloaded once: the worker took them from the HTTP cache.
    const downloads = answers.filter((a) => a.status === 200).map((a) => a.url);
    const versioned = downloads.filter((url) => url.includes('?v='));
    assert.deepEqual(versioned, [...new Set(versioned)], `downloaded twice: ${downloads.join(' ')}`);
    for (const name of ['lexifuse.wasm', 'lexifuse.js', 'page.js']) {
      assert.equal(versioned.filter((url) => url.startsWith('/' + name + '?')).length, 1, name);
    }
    await phone.page.close();
  } finally {
    own.server.off('connection', onConnection);
    own.server.off('request', onRequest);
    await fresh.close();
    fresh.removeProfile();
    await own.stop();
  }
});
