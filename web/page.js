// The page around the Lexifuse module: it mounts the store, starts the game with the page's
// settings, draws each frame the module hands over on a canvas 2D context, turns pointer and
// key events into the game's taps and keys, tells the game when the page is hidden, plays
// the synthesised clips through Web Audio and keeps the store's files in IndexedDB.
'use strict';

const lexifusePage = (() => {
  const VERSION = '@VERSION@';
  const CANVAS_WIDTH = 1080;
  const CANVAS_HEIGHT = 1920;
  const STORE_FOLDER = '/lexifuse';
  // Canvas units a pointer may travel between press and release and still tap (the desktop's).
  const MAXIMUM_TRAVEL = 40;
  const LINE_SPACING = 1.25;
  const CAP_HEIGHT_RATIO = 0.73;

  const canvas = document.getElementById('game');
  const context = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);

  let module = null;
  let game = 0;
  let redrawRequested = false;
  let lastFrame = null;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  // Measurements for the benchmarks (window.lexifuse.stats()); the last 600 of each kind.
  const stats = { framesRun: 0, framesDrawn: 0, partialFrames: 0, frameMs: [], drawMs: [], flushMs: [], firstFrameMs: 0,
                  flushes: 0,
                  servedByWorker: Boolean(navigator.serviceWorker && navigator.serviceWorker.controller) };
  const keep = (list, value) => {
    list.push(value);
    if (list.length > 600) list.shift();
  };

  // ---- Settings from the address and the browser ----

  // The game's name for the browser's first preferred language.
  function browserLanguage(tags) {
    const tag = String((tags && tags[0]) || 'en').toLowerCase();
    if (tag === 'ja' || tag.startsWith('ja-')) return 'Japanese';
    if (tag === 'zh' || tag.startsWith('zh-')) {
      if (/-hant\b|-tw\b|-hk\b|-mo\b/.test(tag)) return 'ChineseTraditional';
      return 'ChineseSimplified';
    }
    return 'English';
  }

  function gameArguments() {
    const args = ['--lang', params.get('lang') || browserLanguage(navigator.languages)];
    if (params.has('seed')) args.push('--seed', params.get('seed'));
    if (params.has('ads')) args.push('--ads', params.get('ads'));
    if (params.get('mute') === '1') args.push('--mute');
    return args;
  }

  function showMessage(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    message.style.display = 'block';
  }

  // ---- Fonts by language: Noto Sans CJK where present, then the system's ----

  const FONT_LANGUAGES = [
    { lang: 'en', families: '"Noto Sans", "Noto Sans CJK SC", system-ui, sans-serif' },
    { lang: 'zh-Hans', families: '"Noto Sans CJK SC", "Noto Sans SC", system-ui, sans-serif' },
    { lang: 'zh-Hant', families: '"Noto Sans CJK TC", "Noto Sans TC", system-ui, sans-serif' },
    { lang: 'ja', families: '"Noto Sans CJK JP", "Noto Sans JP", system-ui, sans-serif' },
  ];
  let fontLanguage = -1;
  let families = FONT_LANGUAGES[0].families;

  function setFontLanguage(code) {
    if (code === fontLanguage) return;
    fontLanguage = code;
    const chosen = FONT_LANGUAGES[code] || FONT_LANGUAGES[0];
    families = chosen.families;
    // Han characters take the region's shapes from the canvas's language.
    canvas.lang = chosen.lang;
    document.documentElement.lang = chosen.lang;
    widths.clear();
    metrics.clear();
    layouts.clear();
  }

  function fontOf(size, bold) {
    return (bold ? 'bold ' : '') + size.toFixed(2) + 'px ' + families;
  }

  // ---- The canvas: the 1080 x 1920 canvas letterboxed in the viewport, crisp at the DPR ----

  function fitCanvas() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const scale = Math.min(width / CANVAS_WIDTH, height / CANVAS_HEIGHT);
    const cssWidth = Math.max(1, Math.floor(CANVAS_WIDTH * scale));
    const cssHeight = Math.max(1, Math.floor(CANVAS_HEIGHT * scale));
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    const pixelWidth = Math.round(cssWidth * ratio);
    const pixelHeight = Math.round(cssHeight * ratio);
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
    }
    redrawRequested = true;
  }

  // ---- Drawing one frame ----

  const decoder = new TextDecoder();
  const widths = new Map();
  const metrics = new Map();

  function measure(font, text) {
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

  function fontMetrics(font) {
    let found = metrics.get(font);
    if (!found) {
      context.font = font;
      const m = context.measureText('Hg');
      found = { ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
      metrics.set(font, found);
    }
    return found;
  }

  function colour(r, g, b) {
    const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')';
  }

  // Reads the frame's numbers in order (the layout is described in canvas_frame.h); texts
  // follow one another in the bytes.
  class FrameReader {
    constructor(numbers, bytes) {
      this.numbers = numbers;
      this.bytes = bytes;
      this.at = 0;
      this.textAt = 0;
    }
    next() { return this.numbers[this.at++]; }
    text() {
      const length = this.next();
      const start = this.textAt;
      this.textAt += length;
      return decoder.decode(this.bytes.subarray(start, start + length));
    }
    skipText() { this.textAt += this.next(); }
  }

  // ---- Which parts of the canvas a frame changes ----

  // A command of a frame: where its numbers and texts are, and the box it may paint (canvas
  // units, y down). Two commands are the same when their numbers and texts are.
  function scanFrame(reader) {
    reader.next();  // format
    const header = [reader.next(), reader.next(), reader.next(), reader.next()];
    const count = reader.next();
    const commands = [];
    for (let i = 0; i < count; ++i) {
      const start = reader.at, textStart = reader.textAt;
      const box = reader.next() === 1 ? imageBox(reader) : textBox(reader);
      commands.push({ start, end: reader.at, textStart, textEnd: reader.textAt, box });
    }
    return { header, commands };
  }

  function imageBox(reader) {
    const cx = reader.next(), cy = -reader.next();
    const width = reader.next(), height = reader.next();
    const rotation = reader.next();
    const parts = reader.next();
    let left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    const cover = (x0, x1, y0, y1) => {
      left = Math.min(left, x0); right = Math.max(right, x1);
      top = Math.min(top, y0); bottom = Math.max(bottom, y1);
    };
    for (let p = 0; p < parts; ++p) {
      const kind = reader.next();
      const x = reader.next() * width, y = -reader.next() * height;
      let w = Math.abs(reader.next() * width), h = Math.abs(reader.next() * height);
      reader.at += 6;  // corner, stroke, colour
      if (kind === 2) {
        const points = reader.next();
        for (let i = 0; i < points; ++i) {
          const px = reader.next() * width, py = -reader.next() * height;
          cover(px, px, py, py);
        }
        continue;
      }
      if (kind === 3) {  // a glyph's ink may reach past its box: room for wide letters
        const length = reader.numbers[reader.at];
        reader.skipText();
        reader.next();
        w = Math.max(w, h * 1.2 * Math.max(1, length));
        h *= 1.8;
      } else if (kind === 4) {
        reader.next();
        reader.next();
        reader.at += reader.next() * 3;
      }
      cover(x - w / 2, x + w / 2, y - h / 2, y + h / 2);
    }
    if (left > right) return null;
    // The box turned with the image.
    const angle = -rotation * Math.PI / 180, cos = Math.abs(Math.cos(angle)), sin = Math.abs(Math.sin(angle));
    const mx = (left + right) / 2, my = (top + bottom) / 2;
    const hw = (right - left) / 2, hh = (bottom - top) / 2;
    const c = Math.cos(angle), s = Math.sin(angle);
    const x = cx + mx * c - my * s, y = cy + mx * s + my * c;
    const ex = hw * cos + hh * sin, ey = hw * sin + hh * cos;
    return [x - ex, y - ey, x + ex, y + ey];
  }

  function textBox(reader) {
    const cx = reader.next(), cy = -reader.next();
    const width = reader.next();
    reader.next();
    const align = reader.next(), wrap = reader.next() !== 0, bold = reader.next() !== 0;
    const balance = reader.next() !== 0;
    reader.next();  // alpha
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
    if (align === 0) left = cx - Math.abs(width) / 2;
    if (align === 2) left = cx + Math.abs(width) / 2 - blockWidth;
    return [left - margin, cy - blockHeight / 2 - margin, left + blockWidth + margin,
            cy + blockHeight / 2 + margin];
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

  // The boxes (device pixels) that differ between the frame on screen and the next one, or
  // null when the whole canvas is to be drawn. Commands are matched from the front and from
  // the back, so the ones that stayed keep their order; every other command's old and new
  // boxes are redrawn.
  function changedRegions(next, numbers, bytes, scale) {
    const shown = lastFrame;
    if (!shown || redrawAll || shown.header.some((v, i) => v !== next.header[i])) return null;
    const a = shown.scan.commands, b = next.commands;
    let front = 0;
    while (front < a.length && front < b.length &&
           sameCommand(a[front], shown.numbers, shown.bytes, b[front], numbers, bytes)) ++front;
    let back = 0;
    while (back < a.length - front && back < b.length - front &&
           sameCommand(a[a.length - 1 - back], shown.numbers, shown.bytes, b[b.length - 1 - back],
                       numbers, bytes)) ++back;
    const boxes = [];
    const add = (box) => {
      if (!box) return;
      const toPixels = (v, half) => v * scale + half;
      boxes.push([Math.max(0, Math.floor(toPixels(box[0], canvas.width / 2)) - 2),
                  Math.max(0, Math.floor(toPixels(box[1], canvas.height / 2)) - 2),
                  Math.min(canvas.width, Math.ceil(toPixels(box[2], canvas.width / 2)) + 2),
                  Math.min(canvas.height, Math.ceil(toPixels(box[3], canvas.height / 2)) + 2)]);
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
          const u = [Math.min(boxes[i][0], boxes[j][0]), Math.min(boxes[i][1], boxes[j][1]),
                     Math.max(boxes[i][2], boxes[j][2]), Math.max(boxes[i][3], boxes[j][3])];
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

  let redrawAll = true;

  function draw(numbers, bytes) {
    const scan = scanFrame(new FrameReader(numbers, bytes));
    const scale = canvas.width / CANVAS_WIDTH;
    setFontLanguage(scan.header[3]);
    const regions = changedRegions(scan, numbers, bytes, scale);
    const background = colour(scan.header[0], scan.header[1], scan.header[2]);
    const paint = (commands) => {
      const reader = new FrameReader(numbers, bytes);
      // Canvas units, origin at the centre; the game's y points up, so every y is negated.
      context.setTransform(scale, 0, 0, scale, canvas.width / 2, canvas.height / 2);
      for (const command of commands) {
        reader.at = command.start;
        reader.textAt = command.textStart;
        if (reader.next() === 1) drawImage(reader, scale);
        else drawText(reader);
      }
    };
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.fillStyle = background;
    if (!regions) {
      context.fillRect(0, 0, canvas.width, canvas.height);
      paint(scan.commands);
    } else {
      for (const r of regions) {
        context.save();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.beginPath();
        context.rect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
        context.clip();
        context.globalAlpha = 1;
        context.fillStyle = background;
        context.fillRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
        // Edges paint a pixel or so past a shape's box: a margin on both sides.
        const inside = (box) => box && ((box[0] * scale + canvas.width / 2) - 3 < r[2] &&
            (box[2] * scale + canvas.width / 2) + 3 > r[0] &&
            (box[1] * scale + canvas.height / 2) - 3 < r[3] &&
            (box[3] * scale + canvas.height / 2) + 3 > r[1]);
        paint(scan.commands.filter((command) => inside(command.box)));
        context.restore();
      }
      stats.partialFrames++;
    }
    redrawAll = false;
    // Kept for the next frame's comparison (the module's memory is reused).
    lastFrame = { scan, numbers: numbers.slice(), bytes: bytes.slice(), header: scan.header };
  }

  function drawImage(reader, scale) {
    const cx = reader.next(), cy = reader.next();
    const width = reader.next(), height = reader.next();
    const rotation = reader.next();
    const parts = reader.next();
    context.save();
    context.translate(cx, -cy);
    if (rotation) context.rotate(-rotation * Math.PI / 180);
    for (let p = 0; p < parts; ++p) drawPart(reader, width, height, scale);
    context.restore();
  }

  function drawPart(reader, width, height, scale) {
    const kind = reader.next();
    const x = reader.next() * width, y = -reader.next() * height;
    const w = Math.abs(reader.next() * width), h = Math.abs(reader.next() * height);
    const corner = reader.next(), stroke = reader.next();
    const r = reader.next(), g = reader.next(), b = reader.next(), a = reader.next();
    context.globalAlpha = Math.min(1, Math.max(0, a));
    context.fillStyle = context.strokeStyle = colour(r, g, b);
    const minSide = Math.min(w, h);
    const line = stroke > 0 ? Math.min(stroke * minSide, minSide / 2) : 0;
    switch (kind) {
      case 0: {  // rounded rectangle; an outline lies just inside the edge
        const inset = line / 2;
        context.beginPath();
        context.roundRect(x - w / 2 + inset, y - h / 2 + inset, w - line, h - line,
                          Math.max(0, corner * minSide - inset));
        finish(line);
        break;
      }
      case 1:  // ellipse
        context.beginPath();
        context.ellipse(x, y, Math.max(0, w / 2 - line / 2), Math.max(0, h / 2 - line / 2), 0, 0,
                        2 * Math.PI);
        finish(line);
        break;
      case 2: {  // polygon in the unit box
        const points = reader.next();
        context.beginPath();
        for (let i = 0; i < points; ++i) {
          const px = reader.next() * width, py = -reader.next() * height;
          if (i === 0) context.moveTo(px, py);
          else context.lineTo(px, py);
        }
        context.closePath();
        context.fill();
        break;
      }
      case 3: {  // a glyph whose capital letters are the part's height, its ink centred
        const text = reader.text();
        const bold = reader.next() !== 0;
        if (h <= 0 || !text) break;
        const font = fontOf(h / CAP_HEIGHT_RATIO, bold);
        context.font = font;
        context.textAlign = 'left';
        context.textBaseline = 'alphabetic';
        const ink = context.measureText(text);
        const left = x - (ink.actualBoundingBoxRight - ink.actualBoundingBoxLeft) / 2;
        context.fillText(text, left + ink.actualBoundingBoxLeft, y + h / 2);
        break;
      }
      case 4:  // cells (QR codes): whole device pixels per cell, so a reader can scan them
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
    const wide = reader.next(), high = reader.next();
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
      const row = reader.next(), start = reader.next(), length = reader.next();
      context.fillRect(left + start * cell, top + row * cell, length * cell, cell);
    }
    context.restore();
  }

  // ---- Text: runs laid out in lines as the desktop does ----

  const CLOSERS = new Set(Array.from(
      '、。，．！？：；）」』】〉》〕｝］〙〗・ー々〜…‥”’ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶゝゞヽヾ.,!?:;)]}%'));
  const OPENERS = new Set(Array.from('（「『【〈《〔｛［〘〖“‘([{'));

  function isCjk(c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x303F) ||
        (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
        (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
        (c >= 0x20000 && c <= 0x3FFFF);
  }

  // The pieces between break opportunities: words (a Latin word, or one CJK character with
  // the punctuation that must stay with it), spaces and line breaks.
  function splitUnits(runs) {
    const units = [];
    let wordOpen = false, glueNext = false;
    const append = (unit, run, c) => {
      const last = unit.fragments[unit.fragments.length - 1];
      if (last && last.run === run) last.text += c;
      else unit.fragments.push({ run, text: c });
    };
    runs.forEach((run, index) => {
      for (const c of run.text) {
        if (c === '\r') continue;
        if (c === '\n' || c === ' ' || c === '\t') {
          const unit = { kind: c === '\n' ? 'break' : 'space', run: index, fragments: [] };
          if (c !== '\n') append(unit, index, c);
          units.push(unit);
          wordOpen = glueNext = false;
          continue;
        }
        const cjk = isCjk(c.codePointAt(0));
        const last = units[units.length - 1];
        const afterWord = last && last.kind === 'word';
        if (!(afterWord && (glueNext || CLOSERS.has(c) || (!cjk && wordOpen)))) {
          units.push({ kind: 'word', run: index, fragments: [] });
        }
        append(units[units.length - 1], index, c);
        wordOpen = !cjk;
        glueNext = OPENERS.has(c);
      }
    });
    return units;
  }

  function splitIntoCharacters(word) {
    const pieces = [];
    let glueNext = false;
    for (const fragment of word.fragments) {
      for (const c of fragment.text) {
        const last = pieces[pieces.length - 1];
        if (!last || !(glueNext || CLOSERS.has(c))) {
          pieces.push({ kind: 'word', run: fragment.run, fragments: [{ run: fragment.run, text: c }] });
        } else {
          const tail = last.fragments[last.fragments.length - 1];
          if (tail.run === fragment.run) tail.text += c;
          else last.fragments.push({ run: fragment.run, text: c });
        }
        glueNext = OPENERS.has(c);
      }
    }
    return pieces;
  }

  function breakLines(runs, fonts, maxWidth) {
    const lines = [];
    let pending = [], wrapped = false, tallestKnown = false, lastRun = 0;
    const unitWidth = (unit) =>
      unit.fragments.reduce((sum, f) => sum + measure(fonts[f.run], f.text), 0);
    const current = () => lines[lines.length - 1];
    const noteRun = (run) => {
      const line = current();
      if (!tallestKnown || runs[run].size > runs[line.tallest].size) line.tallest = run;
      tallestKnown = true;
      lastRun = run;
    };
    const startLine = (isWrap) => {
      if (lines.length && !tallestKnown) current().tallest = lastRun;
      lines.push({ spans: [], width: 0, tallest: 0 });
      pending = [];
      wrapped = isWrap;
      tallestKnown = false;
    };
    const place = (unit) => {
      for (const fragment of unit.fragments) {
        const width = measure(fonts[fragment.run], fragment.text);
        const line = current();
        const last = line.spans[line.spans.length - 1];
        if (last && last.run === fragment.run) {
          last.text += fragment.text;
          last.width += width;
        } else {
          line.spans.push({ run: fragment.run, text: fragment.text, x: line.width, width });
        }
        line.width += width;
        noteRun(fragment.run);
      }
    };
    const fits = (width) => {
      const spaces = pending.reduce((sum, unit) => sum + unit.width, 0);
      return maxWidth <= 0 || current().width + spaces + width <= maxWidth + 0.01;
    };
    const addWord = (word) => {
      if (current().spans.length && !fits(word.width)) startLine(true);
      if (maxWidth > 0 && word.width > maxWidth) {
        const pieces = splitIntoCharacters(word);
        if (pieces.length > 1) {
          for (const piece of pieces) {
            piece.width = unitWidth(piece);
            addWord(piece);
          }
          return;
        }
      }
      pending.forEach(place);
      pending = [];
      place(word);
    };
    startLine(false);
    for (const unit of splitUnits(runs)) {
      unit.width = unitWidth(unit);
      if (unit.kind === 'break') {
        noteRun(unit.run);
        startLine(false);
      } else if (unit.kind === 'space') {
        if (current().spans.length) pending.push(unit);
        else if (!wrapped) place(unit);
      } else {
        addWord(unit);
      }
    }
    if (!tallestKnown) current().tallest = lastRun;
    return lines;
  }

  // Like breakLines, but each paragraph is evened out on its own: the narrowest width (down to
  // half of maxWidth) that gives it as many lines as maxWidth does, so that no word or
  // character is left alone on its last line. The same search as the desktop's.
  function breakBalancedLines(runs, fonts, maxWidth) {
    if (maxWidth <= 0 || !runs.length) return breakLines(runs, fonts, maxWidth);
    const lines = [];
    let paragraph = [], origin = [];
    const endParagraph = (breakRun) => {
      if (!paragraph.length) {
        lines.push({ spans: [], width: 0, tallest: breakRun });
        return;
      }
      // The paragraph's runs keep their indices in `runs` once laid out.
      const balanced = balancedParagraph(paragraph, origin.map((run) => fonts[run]), maxWidth);
      for (const line of balanced) {
        for (const span of line.spans) span.run = origin[span.run];
        line.tallest = origin[line.tallest];
        lines.push(line);
      }
      paragraph = [];
      origin = [];
    };
    runs.forEach((run, index) => {
      const pieces = run.text.split('\n');
      pieces.forEach((piece, at) => {
        if (piece) {
          paragraph.push({ ...run, text: piece });
          origin.push(index);
        }
        if (at < pieces.length - 1) endParagraph(index);
      });
    });
    if (paragraph.length) endParagraph(runs.length - 1);
    return lines;
  }

  // One paragraph at the narrowest width that keeps its number of lines, to a canvas unit.
  function balancedParagraph(runs, fonts, maxWidth) {
    let best = breakLines(runs, fonts, maxWidth);
    if (best.length < 2) return best;
    let fits = best.reduce((most, line) => Math.max(most, line.width), 0);
    let tooNarrow = maxWidth / 2;
    while (fits - tooNarrow > 1) {
      const width = (fits + tooNarrow) / 2;
      const lines = breakLines(runs, fonts, width);
      if (lines.length === best.length) {
        best = lines;
        fits = width;
      } else {
        tooNarrow = width;
      }
    }
    return best;
  }

  // Lines of a text, kept while the same text is drawn the same way (most texts stay put for
  // many frames); the cache is emptied when it grows past a few screens' worth.
  const layouts = new Map();

  function laidOut(runs, fonts, maxWidth, balance) {
    let key = maxWidth + (balance ? '\u0004' : '\u0001');
    runs.forEach((run, index) => { key += fonts[index] + '\u0002' + run.text + '\u0003'; });
    let found = layouts.get(key);
    if (!found) {
      if (layouts.size > 400) layouts.clear();
      const lines = (balance ? breakBalancedLines : breakLines)(runs, fonts, maxWidth);
      found = { lines, heights: lines.map((line) => LINE_SPACING * runs[line.tallest].size) };
      layouts.set(key, found);
    }
    return found;
  }

  function drawText(reader) {
    const cx = reader.next(), cy = -reader.next();
    const width = reader.next();
    reader.next();  // the box's height: the lines are centred on the box
    const align = reader.next(), wrap = reader.next() !== 0, bold = reader.next() !== 0;
    const balance = reader.next() !== 0;
    const alpha = reader.next();
    const count = reader.next();
    const runs = [];
    for (let i = 0; i < count; ++i) {
      const text = reader.text();
      runs.push({ text, r: reader.next(), g: reader.next(), b: reader.next(), a: reader.next(),
                  size: reader.next() });
    }
    if (!runs.length) return;
    const fonts = runs.map((run) => fontOf(Math.max(run.size, 0.01), bold));
    const { lines, heights } = laidOut(runs, fonts, wrap ? Math.abs(width) : 0, balance);
    let top = cy - heights.reduce((sum, h) => sum + h, 0) / 2;
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    lines.forEach((line, index) => {
      let ascent = 0, descent = 0;
      for (const span of line.spans) {
        const m = fontMetrics(fonts[span.run]);
        ascent = Math.max(ascent, m.ascent);
        descent = Math.max(descent, m.descent);
      }
      const baseline = top + (heights[index] - (ascent + descent)) / 2 + ascent;
      let left = cx - line.width / 2;
      if (align === 0) left = cx - Math.abs(width) / 2;
      if (align === 2) left = cx + Math.abs(width) / 2 - line.width;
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

  // ---- The device: media preferences and full screen ----

  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
  const lightScheme = window.matchMedia('(prefers-color-scheme: light)');
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  // The game reads these in its frames; at rest it runs none, so a change wakes it for one.
  function wakeGame() {
    if (game) module._lexifuse_wake(game);
  }

  // F11 and the settings row both come here through the game's full-screen switch. False
  // where the page has no Fullscreen API or the browser does not allow it now.
  function setFullScreen(on) {
    if (!document.fullscreenEnabled) return false;
    if (!on) {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      return true;
    }
    const root = document.documentElement;
    if (!root.requestFullscreen) return false;
    root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    return true;
  }

  // ---- Calls from the module (Module.page) ----

  const fromModule = {
    present(numbersPointer, count, textsPointer, length) {
      const started = performance.now();
      const numbers = module.HEAPF32.subarray(numbersPointer >> 2, (numbersPointer >> 2) + count);
      const bytes = module.HEAPU8.subarray(textsPointer, textsPointer + length);
      draw(numbers, bytes);
      stats.framesDrawn++;
      keep(stats.drawMs, performance.now() - started);
    },
    takeRedrawRequest() {
      const requested = redrawRequested;
      redrawRequested = false;
      if (requested) redrawAll = true;
      return requested;
    },
    announceFirstFrame() {
      stats.firstFrameMs = performance.now();
      stats.firstDrawMs = stats.drawMs[stats.drawMs.length - 1];
      resolveReady();
    },
    openInNewTab(url) {
      let parsed;
      try {
        parsed = new URL(url);
      } catch (error) {
        return false;
      }
      if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return false;
      // With noopener the new tab cannot reach this page, and window.open returns null.
      window.open(parsed.href, '_blank', 'noopener,noreferrer');
      return true;
    },
    flushStore,
    frameTimed(milliseconds) {
      stats.framesRun++;
      keep(stats.frameMs, milliseconds);
    },
    addClip(samplesPointer, count, sampleRate) {
      const start = samplesPointer >> 2;
      clips.push({ samples: module.HEAPF32.slice(start, start + count), sampleRate, buffer: null });
      return clips.length - 1;
    },
    playClip(id) {
      const clip = clips[id];
      if (!audio || audio.state !== 'running' || !clip) return;
      if (!clip.buffer) {
        clip.buffer = audio.createBuffer(1, clip.samples.length, clip.sampleRate);
        clip.buffer.copyToChannel(clip.samples, 0);
      }
      const source = audio.createBufferSource();
      source.buffer = clip.buffer;
      source.connect(audio.destination);
      source.start();
    },
    colourScheme() {
      if (darkScheme.matches) return 2;
      return lightScheme.matches ? 1 : 0;
    },
    reducedMotion: () => reducedMotion.matches,
    fullScreen: () => Boolean(document.fullscreenElement),
    setFullScreen,
    started(pointer) {
      stats.gameBuiltMs = performance.now();
      game = pointer;
    },
    refused(message) {
      showMessage('Lexifuse cannot start: ' + message);
    },
  };

  // ---- The store: the module's folder kept in IndexedDB ----

  let flushing = false;
  let flushAgain = false;

  // Copies the store's files to IndexedDB in one transaction. One copy at a time: a request
  // during a copy starts the next copy when it ends, so the last frame's writes always land.
  function flushStore() {
    if (!module) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    const started = performance.now();
    module.FS.syncfs(false, (error) => {
      flushing = false;
      stats.flushes++;
      keep(stats.flushMs, performance.now() - started);
      if (error) console.error('lexifuse: cannot keep the store in IndexedDB:', error);
      if (flushAgain) {
        flushAgain = false;
        flushStore();
      }
    });
  }

  function loadStore(done) {
    module.FS.mkdir(STORE_FOLDER);
    module.FS.mount(module.IDBFS, {}, STORE_FOLDER);
    module.FS.syncfs(true, (error) => {
      if (error) console.error('lexifuse: cannot read the store from IndexedDB:', error);
      done();
    });
    // Ask the browser not to evict the store under storage pressure.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // ---- Input and the page's life ----

  let audio = null;
  const clips = [];

  // Browsers let a page start sound only from a user's gesture.
  function startAudio() {
    if (!audio) {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      audio = new AudioContext();
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: ((event.clientX - box.left) / box.width) * CANVAS_WIDTH - CANVAS_WIDTH / 2,
      y: CANVAS_HEIGHT / 2 - ((event.clientY - box.top) / box.height) * CANVAS_HEIGHT,
    };
  }

  const presses = new Map();

  function onPointerDown(event) {
    event.preventDefault();
    startAudio();
    canvas.focus({ preventScroll: true });
    presses.set(event.pointerId, canvasPoint(event));
  }

  // A release near its press is a tap at the press position; one that wandered is a drag.
  function onPointerUp(event) {
    event.preventDefault();
    const pressed = presses.get(event.pointerId);
    presses.delete(event.pointerId);
    if (!pressed || !game) return;
    const released = canvasPoint(event);
    if (Math.hypot(released.x - pressed.x, released.y - pressed.y) > MAXIMUM_TRAVEL) return;
    module._lexifuse_tap(game, pressed.x, pressed.y);
  }

  // The keys the game answers, by the browser's name, as the game names them (engine/ui/keys.h).
  const KEYS = {
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Tab: 'Tab',
    Enter: 'Return', ' ': 'space', Escape: 'Escape', n: 'n', N: 'n', F11: 'F11',
  };
  const REPEATING = new Set(['Left', 'Right', 'Up', 'Down']);

  function keyName(event) {
    const name = KEYS[event.key];
    if (name === 'Tab' && event.shiftKey) return 'Shift+Tab';
    return name;
  }

  // Tab and Shift+Tab move the game's focus, not the page's: the canvas keeps the keyboard.
  function onKeyDown(event) {
    const name = keyName(event);
    if (!name || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    startAudio();
    if (event.repeat && !REPEATING.has(name)) return;
    if (!game) return;
    withString(name, (pointer) => module._lexifuse_key(game, pointer));
  }

  function setHidden(hidden) {
    if (game) module._lexifuse_page_hidden(game, hidden ? 1 : 0);
    if (!hidden) redrawRequested = true;
  }

  function withString(text, use) {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      module._free(pointer);
    }
  }

  function listen() {
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', (event) => presses.delete(event.pointerId));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    // No double-tap zoom, pinch or text selection on the game.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'dblclick', 'gesturestart']) {
      document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
    }
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('resize', fitCanvas);
    darkScheme.addEventListener('change', wakeGame);
    lightScheme.addEventListener('change', wakeGame);
    document.addEventListener('fullscreenchange', wakeGame);
    document.addEventListener('visibilitychange', () =>
      setHidden(document.visibilityState === 'hidden'));
    window.addEventListener('pagehide', () => setHidden(true));
    window.addEventListener('pageshow', () => setHidden(document.visibilityState === 'hidden'));
  }

  // ---- window.lexifuse: what outside tests read; nothing here changes the game ----

  function exposeContract() {
    const answer = (pointer) => module.UTF8ToString(pointer);
    window.lexifuse = Object.freeze({
      ready,
      version: VERSION,
      dump: (path = '') => withString(String(path), (p) => answer(module._lexifuse_dump(game, p))),
      stored: () => JSON.parse(answer(module._lexifuse_stored(game))),
      trace: () => JSON.parse(answer(module._lexifuse_trace(game))),
      stats: () => ({ ...JSON.parse(JSON.stringify(stats)), flushing: flushing || flushAgain }),
    });
  }

  // ---- Start ----

  function start() {
    fitCanvas();
    listen();
    exposeContract();
    stats.startMs = performance.now();
    createLexifuse({
      page: fromModule,
      locateFile: (path) => path + '?v=' + VERSION,
      printErr: (text) => console.error(text),
    }).then((instance) => {
      module = instance;
      stats.moduleReadyMs = performance.now();
      loadStore(() => {
        stats.storeLoadedMs = performance.now();
        try {
          module.callMain(gameArguments());
        } catch (error) {
          if (error !== 'unwind') throw error;
        }
        if (document.visibilityState === 'hidden') setHidden(true);
      });
    }, (error) => showMessage('Lexifuse cannot start: ' + error));
  }

  // One page at a time keeps the store: a second tab waits, as the desktop's second program
  // finds the data folder's lock held.
  function startAlone() {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request('lexifuse-store', { ifAvailable: true }, (lock) => {
      if (!lock) {
        showMessage('Lexifuse is already open in another tab or window.');
        return undefined;
      }
      start();
      return new Promise(() => {});  // held for as long as the page lives
    });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) =>
        console.error('lexifuse: no offline copy:', error));
    });
  }

  // The lines of runs ({ text, size }) in the page's regular font: for each line its spans
  // ({ run, text }), width and height, as drawText lays them out.
  function textLines(runs, maxWidth, balance) {
    const fonts = runs.map((run) => fontOf(run.size, false));
    const { lines, heights } = laidOut(runs, fonts, maxWidth, balance);
    return lines.map((line, index) => ({
      width: line.width, height: heights[index],
      spans: line.spans.map((span) => ({ run: span.run, text: span.text })),
    }));
  }

  return {
    moduleLoaded: startAlone,
    browserLanguage,
    textLines,
  };
})();
