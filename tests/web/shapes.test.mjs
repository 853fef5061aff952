// The page's kept pictures of the images it draws again and again (web/page/shapes.js): a
// canvas drawn from them (?pictures=on) has the pixels of one drawn directly, in both themes
// and in a CJK language (whose Latin letters are kept and whose other texts drawn directly).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  atRest,
  canvasPng,
  decodePng,
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
} from './support.mjs';

const web = serverAndBrowser();

// The whole canvas drawn again, as after a resize; resolves with the statistics after it.
const redrawn = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        const drawn = window.lexifuse.stats().framesDrawn;
        window.dispatchEvent(new Event('resize'));
        const check = () => {
          const stats = window.lexifuse.stats();
          if (stats.framesDrawn === drawn) requestAnimationFrame(check);
          else resolve(stats);
        };
        requestAnimationFrame(check);
      }),
  );

// The canvas of a still board drawn whole three times (from the second on, every image seen
// before comes from its kept picture), and the images the last frame took from pictures.
async function stillBoard(lang, theme, query) {
  const phone = await freshPhone(web.chromium.context, web.server);
  const board = {
    0: 1,
    2: 1,
    5: 3,
    6: 2,
    7: 4,
    10: 1,
    12: 3,
    18: 2,
    24: 5,
    calmMotion: 1,
    itemsHint: 1,
    theme,
  };
  await seedStore(phone, web.server.url, { 'settings.db': settingsDatabase(gameInProgress(board)) });
  await openGame(phone, web.server.url(`?lang=${lang}&ads=off${query}`));
  // Once the buttons' entrance is over.
  await atRest(phone.page);
  await redrawn(phone.page);
  const before = await redrawn(phone.page);
  const after = await redrawn(phone.page);
  const picture = decodePng((await canvasPng(phone.page)).png);
  await phone.page.close();
  return { picture, fromPictures: after.picturesDrawn - before.picturesDrawn };
}

// How far two pictures are apart: the pixels that differ by more than 2 in a colour channel,
// and the largest difference.
function apart(a, b) {
  assert.equal(a.data.length, b.data.length);
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const most = Math.max(...[0, 1, 2].map((c) => Math.abs(a.data[i + c] - b.data[i + c])));
    if (most > 2) ++differing;
    largest = Math.max(largest, most);
  }
  return { differing, largest, pixels: a.data.length / 4 };
}

for (const [lang, theme] of [
  ['English', 1],
  ['English', 2],
  ['Japanese', 1],
]) {
  test(`${lang}, theme ${theme}: a canvas drawn from kept pictures has the pixels of one drawn directly`, async () => {
    const kept = await stillBoard(lang, theme, '&pictures=on');
    const direct = await stillBoard(lang, theme, '');
    assert.ok(kept.fromPictures >= 30, `${kept.fromPictures} images drawn from kept pictures`);
    assert.equal(direct.fromPictures, 0, 'without ?pictures=on every image is drawn directly');
    // Edges may round otherwise by a few levels; a shape moved or missing differs far more.
    const { differing, largest, pixels } = apart(kept.picture, direct.picture);
    assert.ok(largest <= 16, `a pixel differs by ${largest} between the kept pictures and a direct drawing`);
    assert.ok(
      differing <= pixels / 10000,
      `${differing} pixels differ between the kept pictures and a direct drawing`,
    );
  });
}
