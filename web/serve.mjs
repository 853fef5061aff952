// Serves the browser build's site on a local port and prints its address.
//   node web/serve.mjs SITE_DIR [PORT]     (default 8080; any free port when it is taken;
//                                           0: any free port)
// Only regular files inside SITE_DIR are served, once every link on the way is resolved: a
// link that leads out of the folder, a directory, a FIFO or a device is not found. Only GET
// and HEAD are answered, each with the page's security policy.
// - A file's brotli or gzip form written beside it by web/make_site.mjs (NAME.br, NAME.gz) is
//   sent instead when the request accepts that encoding, with Content-Encoding and Vary.
// - A file asked for under the site's version (?v=VERSION, VERSION from version.txt) never
//   changes under that address: it is cached for a year, immutable. Everything else (the page,
//   the service worker, the manifest, version.txt, the icons) is revalidated each time by its
//   strong ETag, and a matching If-None-Match is answered 304 without the body.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { constants, realpathSync } from 'node:fs';
import { open, readFile, realpath } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.woff2': 'font/woff2',
};

// What the page may load and run: its own files, and its own WebAssembly module compiled.
// No inline script or handler runs, nothing is fetched from elsewhere, no one frames it.
// web/index.html holds the same policy in a meta tag, but for frame-ancestors.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "font-src 'self'",
  "connect-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

const inside = (root, path) => path === root || path.startsWith(root + sep);

// The real path of the regular file the request names inside `root`, or null.
async function siteFile(root, requestUrl) {
  let path;
  try {
    path = decodeURIComponent(new URL(requestUrl, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const named = resolve(join(root, path));
  if (!inside(root, named)) return null;
  try {
    const real = await realpath(named);
    return inside(root, real) ? real : null;
  } catch {
    return null;
  }
}

// A regular file's bytes and modification time, or null. The file is opened without following
// a link and without waiting for a FIFO's writer, and checked once open.
async function regularFile(file) {
  let handle;
  try {
    handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const stat = await handle.stat();
    if (!stat.isFile()) return null;
    return { bytes: await handle.readFile(), modified: stat.mtimeMs };
  } catch {
    return null;
  } finally {
    await handle?.close();
  }
}

// The compressed forms beside a file, best first, by their Content-Encoding names.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// The q-value the Accept-Encoding header gives `coding` (an explicit entry, else "*"); 0 when
// the header does not accept it.
export function acceptedQuality(header, coding) {
  let star = 0;
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const qParam = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const q = qParam === undefined ? 1 : Number(qParam.slice(2));
    const quality = Number.isFinite(q) ? Math.min(Math.max(q, 0), 1) : 0;
    if (name === coding) return quality;
    if (name === '*') star = quality;
  }
  return star;
}

// The form of `file` to send for `acceptEncoding`: its brotli or gzip form when accepted and
// not older than the file itself, else the file. Compressed forms sit beside the file's real
// path, so inside the site, and are opened like it.
async function chosenForm(file, original, acceptEncoding) {
  const wanted = ENCODINGS.map((encoding) => ({
    ...encoding,
    quality: acceptedQuality(acceptEncoding, encoding.name),
  }))
    .filter((encoding) => encoding.quality > 0)
    .sort((a, b) => b.quality - a.quality);
  for (const encoding of wanted) {
    const form = await regularFile(file + encoding.suffix);
    if (form && form.modified >= original.modified) return { ...form, encoding: encoding.name };
  }
  return { ...original, encoding: null };
}

const strongTag = (bytes) => '"' + createHash('sha256').update(bytes).digest('base64url').slice(0, 27) + '"';

// Whether If-None-Match names `tag` (or "*"); weak tags compare by their opaque part.
function matchesTag(ifNoneMatch, tag) {
  if (!ifNoneMatch) return false;
  return ifNoneMatch.split(',').some((t) => {
    const candidate = t.trim().replace(/^W\//, '');
    return candidate === '*' || candidate === tag;
  });
}

// The site's version, which names its versioned files (?v=VERSION); null without version.txt.
async function siteVersion(root) {
  try {
    return (await readFile(join(root, 'version.txt'), 'utf8')).trim() || null;
  } catch {
    return null;
  }
}

// The page, its worker and its manifest are how a browser finds a new version: always fresh.
const ALWAYS_REVALIDATED = new Set(['index.html', 'sw.js', 'manifest.webmanifest', 'version.txt']);

async function cacheControl(root, requestUrl, file) {
  const version = await siteVersion(root);
  const asked = new URL(requestUrl, 'http://localhost').searchParams.get('v');
  const name = file.slice(root.length + 1);
  const versioned = version !== null && asked === version && !ALWAYS_REVALIDATED.has(name);
  return versioned ? 'public, max-age=31536000, immutable' : 'no-cache';
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = await siteFile(root, request.url);
  const original = file && (await regularFile(file));
  if (!original) {
    response.writeHead(404).end();
    return;
  }
  const form = await chosenForm(file, original, request.headers['accept-encoding']);
  const tag = strongTag(form.bytes);
  const headers = {
    'Cache-Control': await cacheControl(root, request.url, file),
    ETag: tag,
    Vary: 'Accept-Encoding',
    'Content-Security-Policy': CONTENT_SECURITY_POLICY,
    'X-Content-Type-Options': 'nosniff',
  };
  if (matchesTag(request.headers['if-none-match'], tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, {
    ...headers,
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Content-Length': form.bytes.length,
    ...(form.encoding ? { 'Content-Encoding': form.encoding } : {}),
  });
  response.end(request.method === 'HEAD' ? undefined : form.bytes);
}

export function serveSite(siteDir, port = 0, host = '127.0.0.1') {
  const root = realpathSync(resolve(siteDir));
  const server = createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolveServer(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const wanted = port === undefined ? 8080 : Number(port);
  let server;
  try {
    server = await serveSite(siteDir, wanted);
  } catch (error) {
    if (error.code !== 'EADDRINUSE') throw error;
    server = await serveSite(siteDir, 0);
  }
  console.log(`Lexifuse is at http://127.0.0.1:${server.address().port}/`);
}
