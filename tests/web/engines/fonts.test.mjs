// The game's own fonts in each engine: the page loads the Latin faces for every language and
// the language's own CJK faces for Chinese and Japanese (both weights, in document.fonts), with
// nothing of the lesson's text still to load, and the lesson's text on the canvas looks as
// chromium draws it (glyphs, not empty boxes). The faces are what show the game's own fonts in
// use: where Noto CJK is installed (the desktop build needs it) the system's fallback for a CJK
// font that did not load draws the very same pixels.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startServer, waitForSettled } from '../support.mjs';
import { ENGINES, WAIT_MS, endAll, startEngine } from './driver.mjs';
import { openGame } from './play.mjs';

const LANGUAGES = [
  { language: 'English', faces: ['Lexifuse Latin'] },
  { language: 'ChineseSimplified', faces: ['Lexifuse Latin', 'Lexifuse SC'] },
  { language: 'ChineseTraditional', faces: ['Lexifuse Latin', 'Lexifuse TC'] },
  { language: 'Japanese', faces: ['Lexifuse Latin', 'Lexifuse JP'] },
];

// The band of the canvas around the lesson's text, in canvas units above and below its centre.
const BAND_HALF_HEIGHT = 110;
// Mean difference in grey (0 to 255) from chromium's drawing of the band, averaged over 2 x 2
// pixels. Engines measured 1.4 to 3.2 apart (anti-aliasing and hinting); another text in the
// band is 14 apart.
const MOST_DIFFERENCE = 6;
// A band with text in it: the greys spread at least this much (standard deviation).
const LEAST_INK = 8;

let server;
const chromiumBands = new Map();

before(async () => {
  server = await startServer();
});

after(async () => {
  await endAll();
  await server?.stop();
});

// The faces in document.fonts, family to the weights loaded.
function loadedFaces(browser) {
  return browser.evaluate(() => {
    const faces = {};
    for (const face of document.fonts) {
      if (face.status === 'loaded') (faces[face.family] ??= []).push(face.weight);
    }
    return faces;
  });
}

// The greys of the canvas's band around canvas height `y`, 2 x 2 pixels averaged.
function band(browser, y) {
  return browser.evaluate(
    ({ y, half }) => {
      const canvas = document.getElementById('game');
      const scale = canvas.width / 1080;
      const top = Math.round((960 - y - half) * scale);
      const width = Math.floor(canvas.width / 2);
      const height = Math.floor((2 * half * scale) / 2);
      const copy = document.createElement('canvas');
      copy.width = width;
      copy.height = height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, top, width * 2, height * 2, 0, 0, width, height);
      const pixels = context.getImageData(0, 0, width, height).data;
      const greys = [];
      for (let i = 0; i < pixels.length; i += 4) {
        greys.push(0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2]);
      }
      return { width, height, greys };
    },
    { y, half: BAND_HALF_HEIGHT },
  );
}

const spread = (greys) => {
  const mean = greys.reduce((sum, grey) => sum + grey, 0) / greys.length;
  return Math.sqrt(greys.reduce((sum, grey) => sum + (grey - mean) ** 2, 0) / greys.length);
};

function difference(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height], 'the same canvas size');
  return a.greys.reduce((sum, grey, i) => sum + Math.abs(grey - b.greys[i]), 0) / a.greys.length;
}

// Chromium's drawing of the band in `language`: the one its test took, else taken now (when
// LEXIFUSE_ENGINES leaves chromium out).
async function chromiumBand(language) {
  if (!chromiumBands.has(language)) {
    const browser = await startEngine('chromium');
    try {
      await openGame(browser, server.url(`?seed=1&lang=${language}`));
      const tip = await waitForSettled(browser, 'Tip', (e) => e.shown && e.text.length > 0, WAIT_MS);
      chromiumBands.set(language, await band(browser, tip.y));
    } finally {
      await browser.close();
      browser.removeProfile();
    }
  }
  return chromiumBands.get(language);
}

for (const engine of ENGINES) {
  for (const { language, faces } of LANGUAGES) {
    test(
      `${engine}: ${language} loads the game's fonts and draws its text with them`,
      { timeout: 120000 },
      async () => {
        // A new browser for each language: the page starts on a fresh profile, as a first visit.
        const browser = await startEngine(engine);
        try {
          await openGame(browser, server.url(`?seed=1&lang=${language}`));
          const tip = await waitForSettled(browser, 'Tip', (e) => e.shown && e.text.length > 0, WAIT_MS);

          const loaded = await loadedFaces(browser);
          assert.deepEqual(Object.keys(loaded).sort(), [...faces].sort(), 'the faces loaded');
          for (const face of faces) assert.deepEqual(loaded[face].sort(), ['400', '700'], face);
          const drawable = await browser.evaluate(
            ({ faces, text }) => faces.every((face) => document.fonts.check(`40px "${face}"`, text)),
            { faces, text: tip.text },
          );
          assert.ok(drawable, `no glyph of the lesson's text still to load in ${faces.join(' or ')}`);

          const drawn = await band(browser, tip.y);
          assert.ok(spread(drawn.greys) >= LEAST_INK, 'the lesson text is on the canvas');
          if (engine === 'chromium') {
            chromiumBands.set(language, drawn);
          } else {
            const apart = difference(drawn, await chromiumBand(language));
            assert.ok(apart <= MOST_DIFFERENCE, `${apart.toFixed(2)} grey levels from chromium's drawing`);
          }
        } finally {
          await browser.close();
          browser.removeProfile();
        }
      },
    );
  }
}
