// Writes the site of the browser build: the page, the module, the manifest, the icons and the
// service worker, all stamped with one version taken from their contents, so that a new build
// is a new version for the browser's caches and the service worker. Beside every file that
// compresses it writes its brotli (.br) and gzip (.gz) forms, which web/serve.mjs sends.
//   node web/make_site.mjs MODULE_DIR SITE_DIR REPOSITORY_ROOT
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { buildPageScript } from './join_page.mjs';

const [moduleDir, siteDir, root] = process.argv.slice(2);
if (!moduleDir || !siteDir || !root) {
  console.error('usage: node web/make_site.mjs MODULE_DIR SITE_DIR REPOSITORY_ROOT');
  process.exit(2);
}
const web = join(root, 'web');
const sources = {
  'lexifuse.js': join(moduleDir, 'lexifuse.js'),
  'lexifuse.wasm': join(moduleDir, 'lexifuse.wasm'),
  'index.html': join(web, 'index.html'),
  'page.css': join(web, 'page.css'),
  'sw.js': join(web, 'sw.js'),
  'first_paint.js': join(web, 'first_paint.js'),
  'lexifuse.svg': join(root, 'data', 'lexifuse.svg'),
};

// The page's script, joined from its source files and the frame format's names.
const page = buildPageScript(root);

// The game's fonts, cut by the module's build (cmake/fonts.cmake): the woff2 forms, and the
// licence they come with.
const fontDir = join(moduleDir, 'fonts');
const fonts = readdirSync(fontDir).filter((name) => name.endsWith('.woff2') || name === 'COPYING.fonts');
if (!fonts.some((name) => name.endsWith('.woff2'))) {
  console.error(`make_site: no fonts in ${fontDir} (build the lexifuse_fonts target)`);
  process.exit(1);
}
for (const name of fonts) sources[`fonts/${name}`] = join(fontDir, name);

const hash = createHash('sha256');
hash.update('page.js').update(page);
for (const name of Object.keys(sources).sort()) hash.update(name).update(readFileSync(sources[name]));
const version = hash.digest('hex').slice(0, 12);

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(join(siteDir, 'fonts'), { recursive: true });
const stamp = (text) => text.replaceAll('@VERSION@', version);

for (const name of [
  'lexifuse.js',
  'lexifuse.wasm',
  'lexifuse.svg',
  'page.css',
  ...fonts.map((f) => `fonts/${f}`),
]) {
  copyFileSync(sources[name], join(siteDir, name));
}
const moduleBytes = statSync(sources['lexifuse.wasm']).size;
writeFileSync(join(siteDir, 'page.js'), stamp(page).replaceAll('@MODULE_BYTES@', String(moduleBytes)));
writeFileSync(join(siteDir, 'first_paint.js'), stamp(readFileSync(sources['first_paint.js'], 'utf8')));
writeFileSync(join(siteDir, 'index.html'), stamp(readFileSync(sources['index.html'], 'utf8')));

// The icons, drawn from the program's own icon.
for (const size of [192, 512]) {
  execFileSync('rsvg-convert', [
    '-w',
    String(size),
    '-h',
    String(size),
    '-o',
    join(siteDir, `icon-${size}.png`),
    sources['lexifuse.svg'],
  ]);
}

// The icons on a full square of the page's colour: the maskable one keeps the tile inside the
// central circle that every mask leaves (80 % of the side), and the home-screen icon of iOS,
// which must be opaque, shows the tile a little larger.
const BACKGROUND = '#FAF3E8';
function onSquare(svg, share) {
  const inner = svg.slice(svg.indexOf('>', svg.indexOf('<svg')) + 1, svg.lastIndexOf('</svg>'));
  const offset = (256 * (1 - share)) / 2;
  return (
    '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">' +
    `<rect width="256" height="256" fill="${BACKGROUND}"/>` +
    `<g transform="translate(${offset} ${offset}) scale(${share})">${inner}</g></svg>`
  );
}
const iconSvg = readFileSync(sources['lexifuse.svg'], 'utf8');
for (const [name, size, share] of [
  ['icon-maskable-512.png', 512, 0.56],
  ['apple-touch-icon.png', 180, 0.8],
]) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', join(siteDir, name)], {
    input: onSquare(iconSvg, share),
  });
}

const manifest = {
  // Stable where the site moves within its origin: the installed app stays the same app.
  id: 'lexifuse',
  name: 'Lexifuse',
  short_name: 'Lexifuse',
  description: 'A letter-merging puzzle on a 5 x 5 board.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  theme_color: BACKGROUND,
  background_color: BACKGROUND,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    { src: 'lexifuse.svg', sizes: 'any', type: 'image/svg+xml' },
  ],
};
writeFileSync(join(siteDir, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// Everything the page needs, by the addresses it asks for them.
const shell = [
  './',
  `first_paint.js?v=${version}`,
  `page.js?v=${version}`,
  `page.css?v=${version}`,
  `lexifuse.js?v=${version}`,
  `lexifuse.wasm?v=${version}`,
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'icon-maskable-512.png',
  'apple-touch-icon.png',
  'lexifuse.svg',
];
writeFileSync(
  join(siteDir, 'sw.js'),
  stamp(readFileSync(sources['sw.js'], 'utf8')).replace('@SHELL@', JSON.stringify(shell)),
);
writeFileSync(join(siteDir, 'version.txt'), version + '\n');

// A compressed form is kept only where it saves a twentieth of the file or more: not for the
// PNG icons or the woff2 fonts (already brotli inside), nor for files of a few bytes.
const worthKeeping = (compressed, original) => compressed.length <= original.length * 0.95;

function compressSite(dir) {
  const sizes = { files: 0, bytes: 0, brotli: 0, gzip: 0 };
  for (const entry of readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath ?? entry.path, entry.name);
    const bytes = readFileSync(path);
    const brotli = brotliCompressSync(bytes, {
      params: {
        [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
        [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    });
    const gzip = gzipSync(bytes, { level: 9 });
    sizes.files++;
    sizes.bytes += bytes.length;
    sizes.brotli += worthKeeping(brotli, bytes) ? brotli.length : bytes.length;
    sizes.gzip += worthKeeping(gzip, bytes) ? gzip.length : bytes.length;
    if (worthKeeping(brotli, bytes)) writeFileSync(path + '.br', brotli);
    if (worthKeeping(gzip, bytes)) writeFileSync(path + '.gz', gzip);
  }
  return sizes;
}

const sizes = compressSite(siteDir);
console.log(
  `site ${siteDir} (version ${version}): ${sizes.files} files, ${sizes.bytes} B, ` +
    `${sizes.brotli} B with brotli, ${sizes.gzip} B with gzip`,
);
