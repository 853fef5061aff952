// Text commands: the runs of a frame's text laid out in lines (lines.js) and drawn on the
// canvas, each line centred in its share of the box's height.
import { context } from './canvas.js';
import { colour } from './frame.js';
import { chooseFonts, fontMetrics, fontOf } from './fonts.js';
import { breakBalancedLines, breakLines } from './lines.js';
import { Align } from './frame_format.js';

const LINE_SPACING = 1.25;

// Lines of a text, kept while the same text is drawn the same way (most texts stay put for
// many frames); the cache is emptied when it grows past a few screens' worth.
const layouts = new Map();

function laidOut(runs, fonts, maxWidth, balance) {
  let key = maxWidth + (balance ? '\u0004' : '\u0001');
  runs.forEach((run, index) => {
    key += fonts[index] + '\u0002' + run.text + '\u0003';
  });
  let found = layouts.get(key);
  if (!found) {
    if (layouts.size > 400) layouts.clear();
    const lines = (balance ? breakBalancedLines : breakLines)(runs, fonts, maxWidth);
    found = { lines, heights: lines.map((line) => LINE_SPACING * runs[line.tallest].size) };
    layouts.set(key, found);
  }
  return found;
}

// The fonts of the game's language (its code in the frame's header), and the layouts made
// with the old ones forgotten.
export function setFontLanguage(code) {
  if (chooseFonts(code)) layouts.clear();
}

export function drawText(reader) {
  const cx = reader.next(),
    cy = -reader.next();
  const width = reader.next();
  reader.next(); // the box's height: the lines are centred on the box
  const align = reader.next(),
    wrap = reader.next() !== 0,
    bold = reader.next() !== 0;
  const balance = reader.next() !== 0;
  const alpha = reader.next();
  const count = reader.next();
  const runs = [];
  for (let i = 0; i < count; ++i) {
    const text = reader.text();
    runs.push({
      text,
      r: reader.next(),
      g: reader.next(),
      b: reader.next(),
      a: reader.next(),
      size: reader.next(),
    });
  }
  if (!runs.length) return;
  const fonts = runs.map((run) => fontOf(Math.max(run.size, 0.01), bold));
  const { lines, heights } = laidOut(runs, fonts, wrap ? Math.abs(width) : 0, balance);
  let top = cy - heights.reduce((sum, h) => sum + h, 0) / 2;
  context.textAlign = 'left';
  context.textBaseline = 'alphabetic';
  lines.forEach((line, index) => {
    let ascent = 0,
      descent = 0;
    for (const span of line.spans) {
      const m = fontMetrics(fonts[span.run]);
      ascent = Math.max(ascent, m.ascent);
      descent = Math.max(descent, m.descent);
    }
    const baseline = top + (heights[index] - (ascent + descent)) / 2 + ascent;
    let left = cx - line.width / 2;
    if (align === Align.Left) left = cx - Math.abs(width) / 2;
    if (align === Align.Right) left = cx + Math.abs(width) / 2 - line.width;
    for (const span of line.spans) {
      const run = runs[span.run];
      if (run.a <= 0 || run.size <= 0) continue;
      context.globalAlpha = Math.min(1, Math.max(0, alpha * run.a));
      context.fillStyle = colour(run.r, run.g, run.b);
      context.font = fonts[span.run];
      context.fillText(span.text, left + span.x, baseline);
    }
    top += heights[index];
  });
}

// The lines of runs ({ text, size }) in the page's regular font: for each line its spans
// ({ run, text }), width and height, as drawText lays them out.
export function textLines(runs, maxWidth, balance) {
  const fonts = runs.map((run) => fontOf(run.size, false));
  const { lines, heights } = laidOut(runs, fonts, maxWidth, balance);
  return lines.map((line, index) => ({
    width: line.width,
    height: heights[index],
    spans: line.spans.map((span) => ({ run: span.run, text: span.text })),
  }));
}
