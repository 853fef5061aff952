// Text commands: the lines the module broke (with the widths measureText gives it) placed in
// the box and drawn on the canvas, each line centred in its share of the box's height.
import { context } from './canvas.js';
import { colour } from './frame.js';
import { chooseFonts, fontMetrics, fontOf } from './fonts.js';
import { Align } from './frame_format.js';
import { stats } from './session.js';

// The module's question (browser_page.h): the width of `text` in the page's font of the
// language, in canvas units. The module asks once per font and text and remembers.
export function measureText(language, bold, size, text) {
  chooseFonts(language);
  stats.textsMeasured++;
  context.font = fontOf(size, bold);
  return context.measureText(text).width;
}

// The fonts of the game's language (its code in the frame's header).
export function setFontLanguage(code) {
  chooseFonts(code);
}

// One text command (its layout is in canvas_frame.h), y pointing down; the spans' texts are
// read only `withTexts`.
export function readText(reader, withTexts) {
  const cx = reader.next(),
    cy = -reader.next();
  const width = Math.abs(reader.next()),
    height = reader.next();
  const align = reader.next(),
    bold = reader.next() !== 0,
    alpha = reader.next();
  const runs = [];
  for (let count = reader.next(); runs.length < count;) {
    const run = { r: reader.next(), g: reader.next(), b: reader.next(), a: reader.next() };
    run.size = reader.next();
    run.font = fontOf(Math.max(run.size, 0.01), bold);
    runs.push(run);
  }
  const lines = [];
  for (let count = reader.next(); lines.length < count;) {
    const line = { width: reader.next(), height: reader.next(), spans: [] };
    for (let spans = reader.next(); line.spans.length < spans;) {
      const span = { run: reader.next(), x: reader.next(), width: reader.next() };
      if (withTexts) span.text = reader.text();
      else reader.skipText();
      line.spans.push(span);
    }
    lines.push(line);
  }
  return { cx, cy, width, height, align, alpha, runs, lines };
}

// Where a line of `lineWidth` starts in the text's box.
export function lineLeft(text, lineWidth) {
  if (text.align === Align.Left) return text.cx - text.width / 2;
  if (text.align === Align.Right) return text.cx + text.width / 2 - lineWidth;
  return text.cx - lineWidth / 2;
}

// Text lands on the pixels the desktop draws it on: the desktop lays a text out once, with
// each line's baseline and each span's start on a whole pixel of its block, and places the
// block on a whole pixel; `scale` is device pixels per canvas unit.
export function drawText(reader, scale = 1) {
  const text = readText(reader, true);
  const whole = (units) => Math.round(units * scale) / scale;
  const blockWidth = text.lines.reduce((widest, line) => Math.max(widest, line.width), 0);
  const blockHeight = text.lines.reduce((sum, line) => sum + line.height, 0);
  const blockLeft = lineLeft(text, blockWidth);
  const blockTop = text.cy - blockHeight / 2;
  const [left0, top0] = [whole(blockLeft), whole(blockTop)];
  let top = 0;
  context.textAlign = 'left';
  context.textBaseline = 'alphabetic';
  for (const line of text.lines) {
    let ascent = 0,
      descent = 0;
    for (const span of line.spans) {
      const m = fontMetrics(text.runs[span.run].font);
      ascent = Math.max(ascent, m.ascent);
      descent = Math.max(descent, m.descent);
    }
    const baseline = top0 + whole(top + (line.height - (ascent + descent)) / 2 + ascent);
    const left = lineLeft(text, line.width) - blockLeft;
    for (const span of line.spans) {
      const run = text.runs[span.run];
      if (run.a <= 0 || run.size <= 0) continue;
      context.globalAlpha = Math.min(1, Math.max(0, text.alpha * run.a));
      context.fillStyle = colour(run.r, run.g, run.b);
      context.font = run.font;
      context.fillText(span.text, left0 + whole(left + span.x), baseline);
    }
    top += line.height;
  }
}
