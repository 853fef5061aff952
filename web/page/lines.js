// Line breaking: runs of text laid out in lines as the desktop does (words, CJK characters
// with the marks that stay with them, balanced paragraphs).
import { measure } from './fonts.js';

const CLOSERS = new Set(
  Array.from(
    '、。，．！？：；）」』】〉》〕｝］〙〗・ー々〜…‥”’ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶゝゞヽヾ.,!?:;)]}%',
  ),
);
const OPENERS = new Set(Array.from('（「『【〈《〔｛［〘〖“‘([{'));

function isCjk(c) {
  return (
    (c >= 0x1100 && c <= 0x11ff) ||
    (c >= 0x2e80 && c <= 0x303f) ||
    (c >= 0x3040 && c <= 0x30ff) ||
    (c >= 0x3100 && c <= 0x31ff) ||
    (c >= 0x3200 && c <= 0x4dbf) ||
    (c >= 0x4e00 && c <= 0x9fff) ||
    (c >= 0xac00 && c <= 0xd7af) ||
    (c >= 0xf900 && c <= 0xfaff) ||
    (c >= 0xfe30 && c <= 0xfe4f) ||
    (c >= 0xff00 && c <= 0xffef) ||
    (c >= 0x20000 && c <= 0x3ffff)
  );
}

// The pieces between break opportunities: words (a Latin word, or one CJK character with
// the punctuation that must stay with it), spaces and line breaks.
function splitUnits(runs) {
  const units = [];
  let wordOpen = false,
    glueNext = false;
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

export function breakLines(runs, fonts, maxWidth) {
  const lines = [];
  let pending = [],
    wrapped = false,
    tallestKnown = false,
    lastRun = 0;
  const unitWidth = (unit) => unit.fragments.reduce((sum, f) => sum + measure(fonts[f.run], f.text), 0);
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
export function breakBalancedLines(runs, fonts, maxWidth) {
  if (maxWidth <= 0 || !runs.length) return breakLines(runs, fonts, maxWidth);
  const lines = [];
  let paragraph = [],
    origin = [];
  const endParagraph = (breakRun) => {
    if (!paragraph.length) {
      lines.push({ spans: [], width: 0, tallest: breakRun });
      return;
    }
    // The paragraph's runs keep their indices in `runs` once laid out.
    const balanced = balancedParagraph(
      paragraph,
      origin.map((run) => fonts[run]),
      maxWidth,
    );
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
