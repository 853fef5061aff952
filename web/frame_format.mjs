// The frame format's names for the page, read from the block of src/backend/web/canvas_frame.h
// between "---- frame format: begin ----" and "---- frame format: end ----": its
// `inline constexpr int kName = 1;` constants and `enum class Name : int { A = 0, B = 1 };`
// enums, every enumerator with its value written out. Anything else in the block (apart from
// comments and the namespace around it) is an error, so a name the page needs can never be
// left out quietly.
import { readFileSync } from 'node:fs';

const BEGIN = '// ---- frame format: begin ----';
const END = '// ---- frame format: end ----';
const CONSTANT = /inline\s+constexpr\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;/g;
const ENUM = /enum\s+class\s+(\w+)\s*:\s*int\s*\{([^}]*)\}\s*;/g;

function fail(message) {
  throw new Error(`frame format: ${message}`);
}

// { constants: { kFormat: 2 }, enums: { Part: { Glyph: 3, ... } } } from the header's text.
export function readFrameFormat(header) {
  const begin = header.indexOf(BEGIN);
  const end = header.indexOf(END);
  if (begin < 0 || end < begin) fail(`no block between "${BEGIN}" and "${END}"`);
  const block = header
    .slice(begin + BEGIN.length, end)
    .replace(/\/\/.*$/gm, '')
    .replace(/namespace\s+\w+\s*\{/, '')
    .replace(/\}\s*$/, '');
  const constants = {};
  const enums = {};
  const named = (name) => {
    if (name in constants || name in enums) fail(`${name} is defined twice`);
  };
  for (const [, name, value] of block.matchAll(CONSTANT)) {
    named(name);
    constants[name] = Number(value);
  }
  for (const [, name, body] of block.matchAll(ENUM)) {
    named(name);
    const members = {};
    const values = new Set();
    for (const item of body.split(',').map((s) => s.trim())) {
      if (!item) continue;
      const match = /^(\w+)\s*=\s*(-?\d+)$/.exec(item);
      if (!match) fail(`${name}: "${item}" has no value of its own`);
      const value = Number(match[2]);
      if (match[1] in members || values.has(value)) fail(`${name}: ${match[1]} repeats a name or value`);
      members[match[1]] = value;
      values.add(value);
    }
    enums[name] = members;
  }
  const left = block.replace(CONSTANT, '').replace(ENUM, '').trim();
  if (left) fail(`cannot read "${left.split('\n')[0].trim()}"`);
  return { constants, enums };
}

// The page's source file of the format's names.
export function frameFormatModule(format) {
  const lines = ['// The frame format, made by web/frame_format.mjs from src/backend/web/canvas_frame.h.'];
  for (const [name, value] of Object.entries(format.constants))
    lines.push(`export const ${name} = ${value};`);
  for (const [name, members] of Object.entries(format.enums)) {
    lines.push(`export const ${name} = Object.freeze(${JSON.stringify(members)});`);
  }
  return lines.join('\n') + '\n';
}

// The uses of the format's enums in the page's sources ({ 'file.js': text }) that name no
// member, as "file.js: Part.Triangle": undefined in the browser, so an error here.
export function unknownUses(format, sources) {
  const unknown = [];
  const names = Object.keys(format.enums).join('|');
  if (!names) return unknown;
  const use = new RegExp(`\\b(${names})\\.(\\w+)`, 'g');
  for (const [file, text] of Object.entries(sources)) {
    for (const [whole, name, member] of text.matchAll(use)) {
      if (!(member in format.enums[name])) unknown.push(`${file}: ${whole}`);
    }
  }
  return unknown;
}

export function readFrameFormatFile(path) {
  return readFrameFormat(readFileSync(path, 'utf8'));
}
