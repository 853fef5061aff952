// Fonts by language: Noto Sans CJK where present, then the system's; text widths and a
// font's ascent and descent, measured once.
import { canvas, context } from './canvas.js';
import { Language } from './frame_format.js';

const FONT_LANGUAGES = {
  [Language.English]: { lang: 'en', families: '"Noto Sans", "Noto Sans CJK SC", system-ui, sans-serif' },
  [Language.SimplifiedChinese]: {
    lang: 'zh-Hans',
    families: '"Noto Sans CJK SC", "Noto Sans SC", system-ui, sans-serif',
  },
  [Language.TraditionalChinese]: {
    lang: 'zh-Hant',
    families: '"Noto Sans CJK TC", "Noto Sans TC", system-ui, sans-serif',
  },
  [Language.Japanese]: { lang: 'ja', families: '"Noto Sans CJK JP", "Noto Sans JP", system-ui, sans-serif' },
};
let fontLanguage = -1;
let families = FONT_LANGUAGES[Language.English].families;

const widths = new Map();
const metrics = new Map();

// The fonts of the game's language (its code in the frame's header); true when they changed,
// and with them every measurement.
export function chooseFonts(code) {
  if (code === fontLanguage) return false;
  fontLanguage = code;
  const chosen = FONT_LANGUAGES[code] || FONT_LANGUAGES[Language.English];
  families = chosen.families;
  // Han characters take the region's shapes from the canvas's language.
  canvas.lang = chosen.lang;
  document.documentElement.lang = chosen.lang;
  widths.clear();
  metrics.clear();
  return true;
}

export function fontOf(size, bold) {
  return (bold ? 'bold ' : '') + size.toFixed(2) + 'px ' + families;
}

export function measure(font, text) {
  const key = font + '\u0000' + text;
  let width = widths.get(key);
  if (width === undefined) {
    if (widths.size > 4000) widths.clear();
    context.font = font;
    width = context.measureText(text).width;
    widths.set(key, width);
  }
  return width;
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
