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
  const stats = { framesRun: 0, framesDrawn: 0, frameMs: [], drawMs: [], flushMs: [], firstFrameMs: 0,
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

  // Reads the frame's numbers in order (the layout is described in canvas_frame.h).
  class FrameReader {
    constructor(numbers, bytes) {
      this.numbers = numbers;
      this.bytes = bytes;
      this.at = 0;
    }
    next() { return this.numbers[this.at++]; }
    text() {
      const offset = this.next();
      const length = this.next();
      return decoder.decode(this.bytes.subarray(offset, offset + length));
    }
  }

  function draw(reader) {
    reader.next();  // format
    const background = colour(reader.next(), reader.next(), reader.next());
    setFontLanguage(reader.next());
    const count = reader.next();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.fillStyle = background;
    context.fillRect(0, 0, canvas.width, canvas.height);
    // Canvas units, origin at the centre; the game's y points up, so every y is negated.
    const scale = canvas.width / CANVAS_WIDTH;
    context.setTransform(scale, 0, 0, scale, canvas.width / 2, canvas.height / 2);
    for (let i = 0; i < count; ++i) {
      const kind = reader.next();
      if (kind === 1) drawImage(reader, scale);
      else drawText(reader);
    }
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

  // Lines of a text, kept while the same text is drawn the same way (most texts stay put for
  // many frames); the cache is emptied when it grows past a few screens' worth.
  const layouts = new Map();

  function laidOut(runs, fonts, maxWidth) {
    let key = maxWidth + '\u0001';
    runs.forEach((run, index) => { key += fonts[index] + '\u0002' + run.text + '\u0003'; });
    let found = layouts.get(key);
    if (!found) {
      if (layouts.size > 400) layouts.clear();
      const lines = breakLines(runs, fonts, maxWidth);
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
    const { lines, heights } = laidOut(runs, fonts, wrap ? Math.abs(width) : 0);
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

  // ---- Calls from the module (Module.page) ----

  const fromModule = {
    present(numbersPointer, count, textsPointer, length) {
      const started = performance.now();
      const numbers = module.HEAPF32.subarray(numbersPointer >> 2, (numbersPointer >> 2) + count);
      const bytes = module.HEAPU8.subarray(textsPointer, textsPointer + length);
      draw(new FrameReader(numbers, bytes));
      stats.framesDrawn++;
      keep(stats.drawMs, performance.now() - started);
    },
    takeRedrawRequest() {
      const requested = redrawRequested;
      redrawRequested = false;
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

  const KEYS = {
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Enter: 'Return',
    ' ': 'space', Escape: 'Escape', n: 'n', N: 'n',
  };

  function onKeyDown(event) {
    const name = KEYS[event.key];
    if (!name || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    startAudio();
    if (!game || (event.repeat && !name.match(/^(Left|Right|Up|Down)$/))) return;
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

  return {
    moduleLoaded: startAlone,
    browserLanguage,
  };
})();
