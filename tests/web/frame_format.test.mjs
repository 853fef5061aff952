// The frame format's names on the page's side come from the C++ header: read from its marked
// block by value (so reordering an enum changes nothing), refused when the block holds what
// the reader cannot read or the page uses a name it does not define, and the same in the
// built page as in the header.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { frameFormatModule, readFrameFormat, unknownUses } from '../../web/frame_format.mjs';
import { buildPageScript } from '../../web/join_page.mjs';
import { siteDir } from './support.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const header = readFileSync(join(root, 'src', 'backend', 'web', 'canvas_frame.h'), 'utf8');

const block = (body) =>
  `#pragma once\n// ---- frame format: begin ----\nnamespace frame {\n${body}\n}  // namespace frame\n// ---- frame format: end ----\n`;

test('the header block reads by value, whatever the order and line breaks', () => {
  const cases = [
    {
      body: 'inline constexpr int kFormat = 7;\nenum class Part : int { Glyph = 3, Ellipse = 1 };',
      expected: { constants: { kFormat: 7 }, enums: { Part: { Glyph: 3, Ellipse: 1 } } },
    },
    {
      // As clang-format breaks a long enum, with comments between.
      body: '// The kinds.\nenum class Align : int {\n    Right = 2,  // flush right\n    Left = 0,\n};',
      expected: { constants: {}, enums: { Align: { Right: 2, Left: 0 } } },
    },
  ];
  for (const { body, expected } of cases) assert.deepEqual(readFrameFormat(block(body)), expected);
});

test('a block the reader cannot read fails rather than leaving a name out', () => {
  const cases = [
    ['enum class Part : int { Glyph, Ellipse = 1 };', /Glyph" has no value/],
    ['enum class Part : int { Glyph = 1, Ellipse = 1 };', /repeats/],
    ['inline constexpr float kScale = 2;', /cannot read/],
    ['inline constexpr int kFormat = 2;\ninline constexpr int kFormat = 3;', /twice/],
  ];
  for (const [body, error] of cases) assert.throws(() => readFrameFormat(block(body)), error, body);
  assert.throws(() => readFrameFormat('#pragma once\n'), /no block/);
});

test("the page's uses of the format's names are all defined by the header", () => {
  const format = readFrameFormat(header);
  assert.equal(typeof format.constants.kFormat, 'number');
  for (const name of ['Command', 'Part', 'Align', 'Language']) assert.ok(format.enums[name], name);
  assert.deepEqual(
    unknownUses(format, { 'painter.js': 'if (kind === Part.Glyph || kind === Part.Triangle) draw();' }),
    ['painter.js: Part.Triangle'],
  );
  // The real sources: the build refuses to join them if any use were unknown.
  assert.doesNotThrow(() => buildPageScript(root));
});

test('the built page carries the header’s values', (t) => {
  const built = join(siteDir, 'page.js');
  if (!existsSync(built)) {
    t.skip('no built site (tools/web build)');
    return;
  }
  const generated = frameFormatModule(readFrameFormat(header)).replace(/^export /gm, '');
  const page = readFileSync(built, 'utf8');
  for (const line of generated.split('\n').filter((l) => l.startsWith('const '))) {
    assert.ok(page.includes(line), `the built page lacks: ${line} (run tools/web build)`);
  }
});
