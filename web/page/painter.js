// Drawing one frame on the canvas: the whole canvas, or only the regions the frame names (the
// game decides what changed); image commands here, text commands in text.js.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas, context, takePixelSize } from './canvas.js';
import { FrameReader, colour } from './frame.js';
import { fontOf } from './fonts.js';
import { stats } from './session.js';
import { drawText, readText, setFontLanguage } from './text.js';
import { showBackground } from './theme.js';
import { Command, Part, kEverything } from './frame_format.js';

const CAP_HEIGHT_RATIO = 0.73;

// Set when the canvas was resized or the page shown again: the module then sends a frame and
// the whole canvas is painted, whatever regions the frame names.
let redrawRequested = false;
let redrawAll = true;
// The frame on screen, copied (the module's memory is reused), for the browser tests.
let lastFrame = null;

export function requestRedraw() {
  redrawRequested = true;
}

// Whether a redraw was asked for since the last call; the next frame then paints everything.
export function takeRedrawRequest() {
  const requested = redrawRequested;
  redrawRequested = false;
  if (requested) redrawAll = true;
  return requested;
}

// The device pixels of a region in canvas units from the canvas's top-left corner: whole
// pixels, the region's own rounded outwards.
function regionPixels(reader, scale) {
  const x = reader.next(),
    y = reader.next(),
    width = reader.next(),
    height = reader.next();
  const top = canvas.height / 2 - (CANVAS_HEIGHT / 2) * scale;
  const left = Math.max(0, Math.floor(x * scale));
  const right = Math.min(canvas.width, Math.ceil((x + width) * scale));
  const up = Math.max(0, Math.floor(top + y * scale));
  const down = Math.min(canvas.height, Math.ceil(top + (y + height) * scale));
  return [left, up, right - left, down - up];
}

// Calls `visit(command, touches, reader)` for each of the frame's `count` commands from the
// reader's position, the reader at the command's own numbers; moves past each by its lengths.
function eachCommand(reader, count, visit) {
  for (let i = 0; i < count; ++i) {
    const command = reader.next();
    const touches = reader.next();
    const numbers = reader.next(),
      bytes = reader.next();
    const at = reader.at,
      textAt = reader.textAt;
    visit(command, touches, reader);
    reader.at = at + numbers;
    reader.textAt = textAt + bytes;
  }
}

// Paints the frame's commands in order from the reader's position; with `region` (an index)
// only those that can paint that region.
function paint(reader, count, scale, region) {
  // Canvas units, origin at the centre; the game's y points up, so every y is negated.
  context.setTransform(scale, 0, 0, scale, canvas.width / 2, canvas.height / 2);
  eachCommand(reader, count, (command, touches) => {
    if (region !== undefined && !(touches & (1 << region))) return;
    if (command === Command.Image) drawImage(reader, scale);
    else if (command === Command.Text) drawText(reader, scale);
  });
}

// Reads the header up to the commands: the background, the regions and the command count.
function readHeader(reader, scale) {
  reader.next(); // the format, checked before
  const rgb = [reader.next(), reader.next(), reader.next()];
  const language = reader.next();
  const regionCount = reader.next();
  const regions = [];
  for (let i = 0; i < regionCount; ++i) regions.push(regionPixels(reader, scale));
  return { rgb, language, regionCount, regions, count: reader.next() };
}

export function draw(numbers, bytes) {
  if (takePixelSize()) redrawAll = true;
  const reader = new FrameReader(numbers, bytes);
  const scale = canvas.width / CANVAS_WIDTH;
  const { rgb, language, regionCount, regions, count } = readHeader(reader, scale);
  const background = colour(rgb[0], rgb[1], rgb[2]);
  setFontLanguage(language);
  showBackground(rgb[0], rgb[1], rgb[2]);
  const commandsAt = reader.at;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalAlpha = 1;
  context.fillStyle = background;
  if (redrawAll || regionCount === kEverything) {
    context.fillRect(0, 0, canvas.width, canvas.height);
    paint(reader, count, scale);
  } else {
    regions.forEach((r, index) => {
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      context.rect(r[0], r[1], r[2], r[3]);
      context.clip();
      context.globalAlpha = 1;
      context.fillStyle = background;
      context.fillRect(r[0], r[1], r[2], r[3]);
      reader.at = commandsAt;
      reader.textAt = 0;
      paint(reader, count, scale, index);
      context.restore();
    });
    stats.partialFrames++;
  }
  redrawAll = false;
  lastFrame = { numbers: numbers.slice(), bytes: bytes.slice() };
}

// The text commands of the frame on screen, as readText reads them (for the browser tests).
export function shownTexts() {
  if (!lastFrame) return [];
  const reader = new FrameReader(lastFrame.numbers, lastFrame.bytes);
  const { count } = readHeader(reader, 1);
  const texts = [];
  eachCommand(reader, count, (command) => {
    if (command === Command.Text) texts.push(readText(reader, true));
  });
  return texts;
}

// A glyph's ink, measured once per font and text (bounds are distances from the pen); a face
// the page adds (once loaded) makes new keys.
const MAX_INKS = 400;
const inks = new Map();
function inkOf(text) {
  const key = document.fonts.size + ' ' + context.font + ' ' + text;
  let ink = inks.get(key);
  if (!ink) {
    const measured = context.measureText(text);
    ink = { left: measured.actualBoundingBoxLeft, right: measured.actualBoundingBoxRight };
    if (inks.size >= MAX_INKS) inks.clear();
    inks.set(key, ink);
  }
  return ink;
}

function drawImage(reader, scale) {
  const cx = reader.next(),
    cy = reader.next();
  const width = reader.next(),
    height = reader.next();
  const rotation = reader.next();
  const parts = reader.next();
  context.save();
  context.translate(cx, -cy);
  if (rotation) context.rotate((-rotation * Math.PI) / 180);
  for (let p = 0; p < parts; ++p) drawPart(reader, width, height, scale);
  context.restore();
}

function drawPart(reader, width, height, scale) {
  const kind = reader.next();
  const x = reader.next() * width,
    y = -reader.next() * height;
  const w = Math.abs(reader.next() * width),
    h = Math.abs(reader.next() * height);
  const corner = reader.next(),
    stroke = reader.next();
  const r = reader.next(),
    g = reader.next(),
    b = reader.next(),
    a = reader.next();
  context.globalAlpha = Math.min(1, Math.max(0, a));
  context.fillStyle = context.strokeStyle = colour(r, g, b);
  const minSide = Math.min(w, h);
  const line = stroke > 0 ? Math.min(stroke * minSide, minSide / 2) : 0;
  switch (kind) {
    case Part.RoundedRect: {
      // An outline lies just inside the edge.
      const inset = line / 2;
      context.beginPath();
      context.roundRect(
        x - w / 2 + inset,
        y - h / 2 + inset,
        w - line,
        h - line,
        Math.max(0, corner * minSide - inset),
      );
      finish(line);
      break;
    }
    case Part.Ellipse:
      context.beginPath();
      context.ellipse(x, y, Math.max(0, w / 2 - line / 2), Math.max(0, h / 2 - line / 2), 0, 0, 2 * Math.PI);
      finish(line);
      break;
    case Part.Polygon: {
      // Its points are in the unit box.
      const points = reader.next();
      context.beginPath();
      for (let i = 0; i < points; ++i) {
        const px = reader.next() * width,
          py = -reader.next() * height;
        if (i === 0) context.moveTo(px, py);
        else context.lineTo(px, py);
      }
      context.closePath();
      context.fill();
      break;
    }
    case Part.Glyph: {
      // Capital letters the part's height, the ink centred.
      const text = reader.text();
      const bold = reader.next() !== 0;
      if (h <= 0 || !text) break;
      const font = fontOf(h / CAP_HEIGHT_RATIO, bold);
      context.font = font;
      context.textAlign = 'left';
      context.textBaseline = 'alphabetic';
      // Both bounds are distances from the pen: the ink runs from pen - left to pen + right.
      const ink = inkOf(text);
      const left = x - (ink.left + ink.right) / 2;
      context.fillText(text, left + ink.left, y + h / 2);
      break;
    }
    case Part.Cells: // QR codes: whole device pixels per cell, so a reader can scan them
      drawCells(reader, x, y, w, h, scale);
      break;
    default:
      break;
  }
}

function finish(line) {
  if (line > 0) {
    context.lineWidth = line;
    context.stroke();
  } else {
    context.fill();
  }
}

function drawCells(reader, x, y, w, h, scale) {
  const wide = reader.next(),
    high = reader.next();
  const spans = reader.next();
  if (wide <= 0 || high <= 0) {
    reader.at += spans * 3;
    return;
  }
  const transform = context.getTransform();
  const centre = transform.transformPoint(new DOMPoint(x, y));
  const cell = Math.max(1, Math.floor(Math.min(w / wide, h / high) * scale));
  const left = Math.round(centre.x - (wide * cell) / 2);
  const top = Math.round(centre.y - (high * cell) / 2);
  context.save();
  context.setTransform(1, 0, 0, 1, 0, 0);
  for (let i = 0; i < spans; ++i) {
    const row = reader.next(),
      start = reader.next(),
      length = reader.next();
    context.fillRect(left + start * cell, top + row * cell, length * cell, cell);
  }
  context.restore();
}
