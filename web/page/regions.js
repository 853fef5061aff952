// Which parts of the canvas a frame changes: the boxes of the commands that differ from the
// frame on screen, joined into a few regions.
import { canvas } from './canvas.js';
import { fontOf } from './fonts.js';
import { laidOut } from './text.js';
import { Align, Command, Part } from './frame_format.js';

// A command of a frame: where its numbers and texts are, and the box it may paint (canvas
// units, y down). Two commands are the same when their numbers and texts are.
export function scanFrame(reader) {
  reader.next(); // format
  const header = [reader.next(), reader.next(), reader.next(), reader.next()];
  const count = reader.next();
  const commands = [];
  for (let i = 0; i < count; ++i) {
    const start = reader.at,
      textStart = reader.textAt;
    const box = reader.next() === Command.Image ? imageBox(reader) : textBox(reader);
    commands.push({ start, end: reader.at, textStart, textEnd: reader.textAt, box });
  }
  return { header, commands };
}

function imageBox(reader) {
  const cx = reader.next(),
    cy = -reader.next();
  const width = reader.next(),
    height = reader.next();
  const rotation = reader.next();
  const parts = reader.next();
  let left = Infinity,
    right = -Infinity,
    top = Infinity,
    bottom = -Infinity;
  const cover = (x0, x1, y0, y1) => {
    left = Math.min(left, x0);
    right = Math.max(right, x1);
    top = Math.min(top, y0);
    bottom = Math.max(bottom, y1);
  };
  for (let p = 0; p < parts; ++p) {
    const kind = reader.next();
    const x = reader.next() * width,
      y = -reader.next() * height;
    let w = Math.abs(reader.next() * width),
      h = Math.abs(reader.next() * height);
    reader.at += 6; // corner, stroke, colour
    if (kind === Part.Polygon) {
      const points = reader.next();
      for (let i = 0; i < points; ++i) {
        const px = reader.next() * width,
          py = -reader.next() * height;
        cover(px, px, py, py);
      }
      continue;
    }
    if (kind === Part.Glyph) {
      // a glyph's ink may reach past its box: room for wide letters
      const length = reader.numbers[reader.at];
      reader.skipText();
      reader.next();
      w = Math.max(w, h * 1.2 * Math.max(1, length));
      h *= 1.8;
    } else if (kind === Part.Cells) {
      reader.next();
      reader.next();
      reader.at += reader.next() * 3;
    }
    cover(x - w / 2, x + w / 2, y - h / 2, y + h / 2);
  }
  if (left > right) return null;
  // The box turned with the image.
  const angle = (-rotation * Math.PI) / 180,
    cos = Math.abs(Math.cos(angle)),
    sin = Math.abs(Math.sin(angle));
  const mx = (left + right) / 2,
    my = (top + bottom) / 2;
  const hw = (right - left) / 2,
    hh = (bottom - top) / 2;
  const c = Math.cos(angle),
    s = Math.sin(angle);
  const x = cx + mx * c - my * s,
    y = cy + mx * s + my * c;
  const ex = hw * cos + hh * sin,
    ey = hw * sin + hh * cos;
  return [x - ex, y - ey, x + ex, y + ey];
}

function textBox(reader) {
  const cx = reader.next(),
    cy = -reader.next();
  const width = reader.next();
  reader.next();
  const align = reader.next(),
    wrap = reader.next() !== 0,
    bold = reader.next() !== 0;
  const balance = reader.next() !== 0;
  reader.next(); // alpha
  const count = reader.next();
  const runs = [];
  for (let i = 0; i < count; ++i) {
    const text = reader.text();
    reader.at += 4;
    runs.push({ text, size: reader.next() });
  }
  if (!runs.length) return null;
  const fonts = runs.map((run) => fontOf(Math.max(run.size, 0.01), bold));
  const { lines, heights } = laidOut(runs, fonts, wrap ? Math.abs(width) : 0, balance);
  const blockWidth = lines.reduce((most, line) => Math.max(most, line.width), 0);
  const blockHeight = heights.reduce((sum, h) => sum + h, 0);
  const margin = runs.reduce((most, run) => Math.max(most, run.size), 0) * 0.5;
  let left = cx - blockWidth / 2;
  if (align === Align.Left) left = cx - Math.abs(width) / 2;
  if (align === Align.Right) left = cx + Math.abs(width) / 2 - blockWidth;
  return [
    left - margin,
    cy - blockHeight / 2 - margin,
    left + blockWidth + margin,
    cy + blockHeight / 2 + margin,
  ];
}

function sameCommand(a, numbersA, bytesA, b, numbersB, bytesB) {
  if (a.end - a.start !== b.end - b.start || a.textEnd - a.textStart !== b.textEnd - b.textStart) {
    return false;
  }
  for (let i = 0; i < a.end - a.start; ++i) {
    if (numbersA[a.start + i] !== numbersB[b.start + i]) return false;
  }
  for (let i = 0; i < a.textEnd - a.textStart; ++i) {
    if (bytesA[a.textStart + i] !== bytesB[b.textStart + i]) return false;
  }
  return true;
}

// The boxes (device pixels) that differ between the frame on screen (`shown`, null before the
// first) and the next one, or null when the whole canvas is to be drawn. Commands are matched from the front and from
// the back, so the ones that stayed keep their order; every other command's old and new
// boxes are redrawn.
export function changedRegions(shown, redrawAll, next, numbers, bytes, scale) {
  if (!shown || redrawAll || shown.header.some((v, i) => v !== next.header[i])) return null;
  const a = shown.scan.commands,
    b = next.commands;
  let front = 0;
  while (
    front < a.length &&
    front < b.length &&
    sameCommand(a[front], shown.numbers, shown.bytes, b[front], numbers, bytes)
  )
    ++front;
  let back = 0;
  while (
    back < a.length - front &&
    back < b.length - front &&
    sameCommand(a[a.length - 1 - back], shown.numbers, shown.bytes, b[b.length - 1 - back], numbers, bytes)
  )
    ++back;
  const boxes = [];
  const add = (box) => {
    if (!box) return;
    const toPixels = (v, half) => v * scale + half;
    boxes.push([
      Math.max(0, Math.floor(toPixels(box[0], canvas.width / 2)) - 2),
      Math.max(0, Math.floor(toPixels(box[1], canvas.height / 2)) - 2),
      Math.min(canvas.width, Math.ceil(toPixels(box[2], canvas.width / 2)) + 2),
      Math.min(canvas.height, Math.ceil(toPixels(box[3], canvas.height / 2)) + 2),
    ]);
  };
  if (a.length === b.length) {
    for (let i = front; i < a.length - back; ++i) {
      if (!sameCommand(a[i], shown.numbers, shown.bytes, b[i], numbers, bytes)) {
        add(a[i].box);
        add(b[i].box);
      }
    }
  } else {
    for (let i = front; i < a.length - back; ++i) add(a[i].box);
    for (let i = front; i < b.length - back; ++i) add(b[i].box);
  }
  const regions = mergeBoxes(boxes.filter((r) => r[2] > r[0] && r[3] > r[1]));
  const area = regions.reduce((sum, r) => sum + (r[2] - r[0]) * (r[3] - r[1]), 0);
  return area > 0.6 * canvas.width * canvas.height ? null : regions;
}

// Joins boxes that overlap or lie close, so that a handful of regions is drawn.
function mergeBoxes(boxes) {
  const areaOf = (r) => (r[2] - r[0]) * (r[3] - r[1]);
  let merged = true;
  while (merged) {
    merged = false;
    for (let i = 0; i < boxes.length && !merged; ++i) {
      for (let j = i + 1; j < boxes.length && !merged; ++j) {
        const u = [
          Math.min(boxes[i][0], boxes[j][0]),
          Math.min(boxes[i][1], boxes[j][1]),
          Math.max(boxes[i][2], boxes[j][2]),
          Math.max(boxes[i][3], boxes[j][3]),
        ];
        if (areaOf(u) <= (areaOf(boxes[i]) + areaOf(boxes[j])) * 1.25 || boxes.length > 8) {
          boxes[i] = u;
          boxes.splice(j, 1);
          merged = true;
        }
      }
    }
  }
  return boxes;
}
