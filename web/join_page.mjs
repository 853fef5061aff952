// Joins the page's source files (web/page/*.js, written as ES modules) into the one classic
// script the page loads: each file once, after the files it imports, all in one function's
// scope, so an imported name is the exporting file's own variable. The files keep to a small
// subset of module syntax that this checks: `import { a, b } from './file.js';` and `export`
// before a top-level function, class, const or let; no two files declare the same top-level
// name. The entry file's export `lexifusePage` is the script's one global.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { parse as parseScript } from 'acorn';
import { frameFormatModule, readFrameFormatFile, unknownUses } from './frame_format.mjs';

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w.]+)';[ \t]*\n/gm;
const EXPORT = /^export (?=(?:async )?(?:function|class|const|let) )/gm;
const DECLARED = /^(?:export )?(?:async )?(?:function\*?|class|const|let)\s+([\w$]+)/gm;

function fail(message) {
  throw new Error(`web/page: ${message}`);
}

// One source file: its imports ({ names, from }), its exports and its text without either.
function parse(name, text) {
  const imports = [];
  for (const [, names, from] of text.matchAll(IMPORT)) {
    imports.push({
      from,
      names: names
        .split(',')
        .map((n) => n.trim())
        .filter(Boolean),
    });
  }
  const declared = [...text.matchAll(DECLARED)].map((m) => m[1]);
  const exports = [...text.matchAll(/^export (?:async )?(?:function\*?|class|const|let)\s+([\w$]+)/gm)].map(
    (m) => m[1],
  );
  const body = text.replace(IMPORT, '').replace(EXPORT, '');
  const stray = body.match(/^\s*(?:import|export)\b.*$/m);
  if (stray) fail(`${name}: a module statement this joiner does not read: ${stray[0].trim()}`);
  return { name, imports, exports, declared, body };
}

// The joined script. `generated` adds files made at build time ({ 'name.js': text }).
export function joinPage(dir, entry = 'boot.js', generated = {}) {
  const files = {};
  for (const name of readdirSync(dir).filter((n) => n.endsWith('.js'))) {
    files[name] = parse(name, readFileSync(join(dir, name), 'utf8'));
  }
  for (const [name, text] of Object.entries(generated)) files[name] = parse(name, text);
  if (!files[entry]) fail(`no entry file ${entry}`);

  const order = [];
  const visiting = new Set();
  const visit = (name) => {
    if (order.includes(name) || visiting.has(name)) return;
    visiting.add(name);
    for (const { from, names } of files[name].imports) {
      if (!files[from]) fail(`${name} imports from ${from}, which is not there`);
      for (const imported of names) {
        if (!files[from].exports.includes(imported))
          fail(`${name} imports ${imported}, which ${from} does not export`);
      }
      visit(from);
    }
    order.push(name);
  };
  visit(entry);
  const unused = Object.keys(files).filter((name) => !order.includes(name));
  if (unused.length) fail(`files no other file imports: ${unused.join(', ')}`);
  if (!files[entry].exports.includes('lexifusePage')) fail(`${entry} does not export lexifusePage`);

  const owner = new Map();
  for (const name of order) {
    for (const declared of files[name].declared) {
      if (owner.has(declared)) fail(`${declared} is declared in both ${owner.get(declared)} and ${name}`);
      owner.set(declared, name);
    }
  }

  const parts = order.map((name) => `// ---- ${name} ----\n${files[name].body.trim()}\n`);
  return (
    '// The page around the Lexifuse module, joined from web/page/ by web/join_page.mjs.\n' +
    "'use strict';\n\n" +
    `const lexifusePage = (() => {\n${parts.join('\n')}\nreturn lexifusePage;\n})();\n`
  );
}

// `script` without its comments and indentation, for fewer bytes to download: its tokens as they
// are, a line break wherever the source had one between two tokens (so that automatic semicolons
// fall where they fell) and one space wherever it had spaces or a comment on a line.
export function minifyScript(script) {
  const tokens = [];
  parseScript(script, { ecmaVersion: 'latest', sourceType: 'script', onToken: tokens });
  let out = '';
  let last = null;
  for (const token of tokens) {
    if (token.type.label === 'eof') break;
    if (last && token.start > last.end) {
      out += script.slice(last.end, token.start).includes('\n') ? '\n' : ' ';
    }
    out += script.slice(token.start, token.end);
    last = token;
  }
  return out + '\n';
}

// The page's script of the repository at `root`: web/page/ with the frame format's names
// (frame_format.js) made from the C++ header, minified. A use of a name the header does not
// define fails.
export function buildPageScript(root) {
  const dir = join(root, 'web', 'page');
  const format = readFrameFormatFile(join(root, 'src', 'backend', 'web', 'canvas_frame.h'));
  const sources = {};
  for (const name of readdirSync(dir).filter((n) => n.endsWith('.js'))) {
    sources[name] = readFileSync(join(dir, name), 'utf8');
  }
  const unknown = unknownUses(format, sources);
  if (unknown.length) fail(`names the frame format does not define: ${unknown.join(', ')}`);
  return minifyScript(joinPage(dir, 'boot.js', { 'frame_format.js': frameFormatModule(format) }));
}
