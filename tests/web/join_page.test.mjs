// The page's files joined into one script: each after the files it imports, sharing one
// scope (an imported variable is the exporter's own, so a change to it is seen), and the
// mistakes that would break the page in the browser refused at build time instead.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { joinPage } from '../../web/join_page.mjs';

function withFiles(files, use) {
  const dir = mkdtempSync(join(tmpdir(), 'lexifuse-page-'));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
    return use(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const entry = (body) =>
  `import { count, step } from './counter.js';\n${body}\nexport const lexifusePage = { count: () => count, step };\n`;
const counter = 'export let count = 0;\n\nexport function step() {\n  count += 1;\n}\n';

test('the joined script runs its files in import order with live shared variables', () => {
  const script = withFiles({ 'boot.js': entry(''), 'counter.js': counter }, (dir) => joinPage(dir));
  assert.ok(script.indexOf('counter.js') < script.indexOf('boot.js'), 'the imported file comes first');
  const context = {};
  vm.runInNewContext(`${script}\nthis.page = lexifusePage;`, context);
  context.page.step();
  context.page.step();
  assert.equal(context.page.count(), 2);
});

test('mistakes that would break the page fail the build', () => {
  const cases = [
    [
      'an unknown name',
      { 'boot.js': entry('').replace('step }', 'stop }'), 'counter.js': counter },
      /imports stop, which counter.js does not export/,
    ],
    ['a missing file', { 'boot.js': entry('') }, /counter\.js, which is not there/],
    [
      'a file nothing imports',
      { 'boot.js': entry(''), 'counter.js': counter, 'old.js': 'const x = 1;\n' },
      /old\.js/,
    ],
    [
      'a name declared twice',
      { 'boot.js': entry('function step() {}'), 'counter.js': counter },
      /step is declared in both/,
    ],
    ['a default export', { 'boot.js': entry('export default 1;'), 'counter.js': counter }, /export default/],
  ];
  for (const [what, files, error] of cases) {
    assert.throws(() => withFiles(files, (dir) => joinPage(dir)), error, what);
  }
});
