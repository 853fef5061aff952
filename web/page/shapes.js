// The shapes the game draws again and again (a letter tile's face, a button, a panel)
// rasterised once into a canvas of their own and copied afterwards: an image's leading
// rounded rectangles, ellipses and polygons, from their second use on (what moves is drawn
// anew at each new place). They are kept under a key of everything that shapes their pixels:
// their numbers and colours, the canvas's scale, where the image's centre falls within a device
// pixel, and the fonts on the page; so the copy has the pixels a direct drawing gives, and a
// theme, size or font change makes new keys. Rotated images are drawn directly, and so are
// glyphs and what follows them (text on a picture's transparent canvas is smoothed otherwise
// than on the page's opaque one); a glyph's ink is measured once per font and text.
import { canvas } from './canvas.js';
import { Part } from './frame_format.js';
import { params, stats } from './session.js';

// Only with ?pictures=on: in chromium's canvas without a GPU (the test browser) the pictures
// did not make a merge's frames cheaper (bench/web/merge_frame.mjs), and making them on an
// image's second use made the slowest frames slower; a phone's GPU canvas may differ.
const keeping = params.get('pictures') === 'on';
const MAX_KEPT = 400;
// The pictures' memory: at most 4 M pixels in all (16 MB), none above 512 x 512 pixels (a
// panel that large is drawn directly).
const MAX_KEPT_PIXELS = 4 * 1024 * 1024;
const MAX_PICTURE_PIXELS = 512 * 512;
// A device pixel's fraction, as precise as the key keeps it.
const PHASE_STEPS = 256;
// Room around an image's parts for anti-aliasing, in device pixels.
const MARGIN = 2;
// The numbers of a part before those of its kind: Part, centre, size, corner, stroke, colour.
const PART_NUMBERS = 11;

// key -> null (seen once), false (too large to keep) or { picture, left, top, shape (its
// numbers) }; the oldest use first.
const pictures = new Map();
let keptPixels = 0;
let fontsOfPictures = -1;
const inks = new Map();
// Images drawn from kept pictures, and pictures made (for the benchmarks and tests).
stats.picturesDrawn = 0;
stats.picturesMade = 0;

const phaseOf = (pixel) => Math.round((pixel - Math.floor(pixel)) * PHASE_STEPS) / PHASE_STEPS;

// Two 32-bit hashes (FNV-1a and another multiplier) of the numbers' bits, as text.
function hashOf(numbers) {
  const bits = new Uint32Array(numbers.buffer, numbers.byteOffset, numbers.length);
  let first = 0x811c9dc5,
    second = 0x9e3779b9;
  for (let i = 0; i < bits.length; ++i) {
    first = Math.imul(first ^ bits[i], 0x01000193);
    second = Math.imul(second ^ bits[i], 0x85ebca6b) ^ (second >>> 13);
  }
  return (first >>> 0).toString(36) + '.' + (second >>> 0).toString(36) + '.' + bits.length;
}

function sameNumbers(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i] && !(a[i] !== a[i] && b[i] !== b[i])) return false;
  return true;
}

const pixelsOf = (value) => (value ? value.picture.width * value.picture.height : 0);

// Keeps `value` under `key` as the newest use; the oldest go while there are too many or
// their pictures hold too many pixels.
function remember(key, value) {
  keptPixels -= pixelsOf(pictures.get(key));
  pictures.delete(key);
  pictures.set(key, value);
  keptPixels += pixelsOf(value);
  while (pictures.size > MAX_KEPT || keptPixels > MAX_KEPT_PIXELS) {
    const oldest = pictures.keys().next().value;
    keptPixels -= pixelsOf(pictures.get(oldest));
    pictures.delete(oldest);
  }
}

function forgetPictures() {
  pictures.clear();
  inks.clear();
  keptPixels = 0;
}

// Where the leading shape parts (rounded rectangles, ellipses, polygons) of an image end, the
// reader at its first part: { count, end, box } with their box around the image's centre in
// canvas units, y down. Glyphs and what follows them are drawn directly, as text on a
// picture's transparent canvas is smoothed otherwise than on the page's opaque one.
function leadingShapes(numbers, at, parts, width, height) {
  const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  const take = (x, y) => {
    box.left = Math.min(box.left, x);
    box.top = Math.min(box.top, y);
    box.right = Math.max(box.right, x);
    box.bottom = Math.max(box.bottom, y);
  };
  let count = 0;
  for (; count < parts; ++count) {
    const kind = numbers[at];
    const x = numbers[at + 1] * width,
      y = -numbers[at + 2] * height;
    const w = Math.abs(numbers[at + 3] * width),
      h = Math.abs(numbers[at + 4] * height);
    if (kind === Part.RoundedRect || kind === Part.Ellipse) {
      take(x - w / 2, y - h / 2);
      take(x + w / 2, y + h / 2);
      at += PART_NUMBERS;
    } else if (kind === Part.Polygon) {
      const points = numbers[at + PART_NUMBERS];
      for (let i = 0; i < points; ++i) {
        const point = at + PART_NUMBERS + 1 + 2 * i;
        take(numbers[point] * width, -numbers[point + 1] * height);
      }
      at += PART_NUMBERS + 1 + 2 * points;
    } else {
      break;
    }
  }
  return { count, end: at, box };
}

function newPicture(width, height) {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(width, height);
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  return picture;
}

// A picture of the image's leading shapes, its centre at `phaseX`, `phaseY` within a device
// pixel (false: too large to keep); `drawShapes(context)` draws them as the page does, the
// centre at the origin.
function rasterise(box, scale, phaseX, phaseY, drawShapes) {
  const left = Math.floor(phaseX + box.left * scale) - MARGIN;
  const top = Math.floor(phaseY + box.top * scale) - MARGIN;
  const right = Math.ceil(phaseX + box.right * scale) + MARGIN;
  const bottom = Math.ceil(phaseY + box.bottom * scale) + MARGIN;
  if ((right - left) * (bottom - top) > MAX_PICTURE_PIXELS) return false;
  const picture = newPicture(right - left, bottom - top);
  const context = picture.getContext('2d');
  context.setTransform(scale, 0, 0, scale, phaseX - left, phaseY - top);
  drawShapes(context);
  stats.picturesMade++;
  return { picture, left, top };
}

// Draws on `target` the leading shape parts of an image from their kept picture, the reader
// at the image's first part (`image`: its centre, size, rotation and part count, read before);
// returns how many parts it drew, the reader moved past them (0: none, the reader unmoved).
// `drawShapes(context, count)` draws the next `count` parts as the page does, the image's
// centre at the context's origin.
export function drawKept(target, reader, image, scale, drawShapes) {
  if (!keeping || image.rotation) return 0;
  if (document.fonts.size !== fontsOfPictures) {
    forgetPictures();
    fontsOfPictures = document.fonts.size;
  }
  const shapes = leadingShapes(reader.numbers, reader.at, image.parts, image.width, image.height);
  if (!shapes.count) return 0;
  const x = canvas.width / 2 + image.cx * scale;
  const y = canvas.height / 2 - image.cy * scale;
  const phaseX = phaseOf(x),
    phaseY = phaseOf(y);
  const shape = reader.numbers.subarray(reader.at, shapes.end);
  const key = `${scale} ${phaseX} ${phaseY} ${image.width} ${image.height} ${hashOf(shape)}`;
  let found = pictures.get(key);
  if (found && !sameNumbers(found.shape, shape)) return 0; // another shape of the same hash
  if (found === null) {
    const at = reader.at;
    found = rasterise(shapes.box, scale, phaseX, phaseY, (context) => drawShapes(context, shapes.count));
    if (found) found.shape = shape.slice();
    reader.at = at;
  }
  // null: seen for the first time; false: drawn directly, always
  remember(key, found === undefined ? null : found);
  if (!found) return 0;
  target.save();
  target.setTransform(1, 0, 0, 1, 0, 0);
  target.globalAlpha = 1;
  target.drawImage(found.picture, Math.floor(x) + found.left, Math.floor(y) + found.top);
  target.restore();
  stats.picturesDrawn++;
  reader.at = shapes.end;
  return shapes.count;
}

// The ink of `text` in the context's font, measured once per font and text: its extents left
// and right of the pen and its width.
export function inkOf(context, text) {
  const key = context.font + ' ' + text;
  let ink = inks.get(key);
  if (!ink) {
    const measured = context.measureText(text);
    ink = { left: measured.actualBoundingBoxLeft, right: measured.actualBoundingBoxRight };
    if (inks.size > MAX_KEPT) inks.clear();
    inks.set(key, ink);
  }
  return ink;
}
