// The page's script as the site ships it: minified, it reads as the same tokens and runs the same.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { tokenizer } from 'acorn';
import { buildPageScript, minifyScript } from '../../web/join_page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

const tokens = (script) =>
  [...tokenizer(script, { ecmaVersion: 'latest' })].map(
    (t) => `${t.type.label}:${script.slice(t.start, t.end)}`,
  );

// Each case is the body of a function that returns a value; minified, it returns the same one.
const CASES = [
  ['line breaks that end statements', 'let a = 1\nlet b = 2\nlet c = a\n++b\nreturn [a, b, c]'],
  ['a return before a line break', 'function f() {\n  return\n  1;\n}\nreturn f()'],
  ['unary operators in a row', 'const a = 2; const b = a - -a + +a; return b'],
  ['increments beside additions', 'let a = 1; let b = a++ + ++a; return [a, b]'],
  ['a number before a dot', 'return 5 .toString() + 0.5.toFixed(1)'],
  ['comments between words', 'const /* a */ a = /* b */ typeof /* c */ 1; return a'],
  ['text that looks like a comment', "return ['// not a comment', '/* nor this */', `x ${1 + 1} // y`]"],
  ['a template keeps its spaces', 'const n = 3; return `  ${ n }  apart  `'],
  ['a regular expression after a division', 'const a = 8 / 2 / 2; return [a, /a b\\/ /g.test("a b/ ")]'],
  [
    'optional chains and defaults',
    'const o = { a: { b: 0 } }; return [o?.a?.b ?? 1, o.c ?. d, true ? .5 : 1]',
  ],
];

test('a minified script runs as its source does', () => {
  for (const [what, body] of CASES) {
    const source = `(function () {\n${body}\n})();\n`;
    const minified = minifyScript(source);
    const run = (text) => (0, eval)(text);
    assert.deepEqual(run(minified), run(source), what);
    assert.deepEqual(tokens(minified), tokens(source), what);
  }
});

test("the page's script is minified without a token changed, comments and indentation gone", () => {
  const shipped = buildPageScript(root);
  assert.ok(!/^\s*\/\//m.test(shipped), 'no comment lines');
  assert.ok(!/^[ \t]+/m.test(shipped), 'no indentation');
  assert.equal(minifyScript(shipped), shipped, 'minifying twice changes nothing');
});
