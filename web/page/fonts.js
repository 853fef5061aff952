// The game's own fonts by language: the Latin font always, and for a CJK language its own
// font with the region's shapes (the same files the desktop draws with, cut at build time to
// the game's characters); a font's ascent and descent, measured once.
import { canvas, context } from './canvas.js';
import { Language } from './frame_format.js';
import { VERSION } from './session.js';

const FONT_LANGUAGES = {
  [Language.English]: { lang: 'en', fonts: ['latin'] },
  [Language.SimplifiedChinese]: { lang: 'zh-Hans', fonts: ['latin', 'sc'] },
  [Language.TraditionalChinese]: { lang: 'zh-Hant', fonts: ['latin', 'tc'] },
  [Language.Japanese]: { lang: 'ja', fonts: ['latin', 'jp'] },
};
const FAMILIES = { latin: 'Lexifuse Latin', sc: 'Lexifuse SC', tc: 'Lexifuse TC', jp: 'Lexifuse JP' };
const familyOf = (font) => '"' + FAMILIES[font] + '"';
const familiesOf = (chosen) => chosen.fonts.map(familyOf).join(', ');

let fontLanguage = -1;
let families = familiesOf(FONT_LANGUAGES[Language.English]);

const metrics = new Map();

// The fonts' loads by name ('latin', 'jp'): a promise of both weights added to the page.
const loads = new Map();
const loaded = new Set();
let onLoaded = () => {};

function fontAddress(font, weight) {
  return 'fonts/lexifuse-' + font + '-' + weight + '.woff2?v=' + VERSION;
}

// The bytes of a font file, kept in this version's offline cache as they arrive (the service
// worker serves them from there, and fills the same cache with the rest), so a font is
// fetched once.
async function fontBytes(address) {
  const response = await fetch(address, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(address + ' answered ' + response.status);
  if (window.caches) {
    const copy = response.clone();
    caches
      .open('lexifuse-' + VERSION)
      .then((cache) => cache.put(address, copy))
      .catch(() => {});
  }
  return response.arrayBuffer();
}

function loadFont(font) {
  let load = loads.get(font);
  if (!load) {
    load = Promise.all(
      ['regular', 'bold'].map(async (weight) => {
        const face = new FontFace(FAMILIES[font], await fontBytes(fontAddress(font, weight)), {
          weight: weight === 'bold' ? '700' : '400',
        });
        await face.load();
        document.fonts.add(face);
      }),
    ).then(() => {
      loaded.add(font);
    });
    loads.set(font, load);
  }
  return load;
}

// Starts loading the fonts of a language; resolves once they are on the page.
export function loadFonts(code) {
  const chosen = FONT_LANGUAGES[code] || FONT_LANGUAGES[Language.English];
  return Promise.all(chosen.fonts.map(loadFont));
}

// `callback` runs when fonts a frame asked for arrive after it was drawn without them.
export function whenLateFontsLoad(callback) {
  onLoaded = callback;
}

// The fonts of the game's language (its code in the frame's header); true when they changed,
// and with them the fonts' metrics.
export function chooseFonts(code) {
  if (code === fontLanguage) return false;
  fontLanguage = code;
  const chosen = FONT_LANGUAGES[code] || FONT_LANGUAGES[Language.English];
  families = familiesOf(chosen);
  // Han characters take the region's shapes from the canvas's language.
  canvas.lang = chosen.lang;
  document.documentElement.lang = chosen.lang;
  metrics.clear();
  if (!chosen.fonts.every((font) => loaded.has(font))) {
    // Drawn before its fonts arrived: measured and drawn again once they are here.
    loadFonts(code).then(
      () => {
        fontLanguage = -1;
        onLoaded();
      },
      (error) => console.error("lexifuse: the game's fonts did not load:", error),
    );
  }
  return true;
}

export function fontOf(size, bold) {
  return (bold ? 'bold ' : '') + size.toFixed(2) + 'px ' + families;
}

export function fontMetrics(font) {
  let found = metrics.get(font);
  if (!found) {
    context.font = font;
    const m = context.measureText('Hg');
    found = { ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
    metrics.set(font, found);
  }
  return found;
}
