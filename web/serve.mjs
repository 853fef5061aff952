// Serves the browser build's site on a local port and prints its address.
//   node web/serve.mjs SITE_DIR [PORT]     (default 8080; any free port when it is taken;
//                                           0: any free port)
// Only regular files inside SITE_DIR are served, once every link on the way is resolved: a
// link that leads out of the folder, a directory, a FIFO or a device is not found. Only GET
// and HEAD are answered, each with the page's security policy. Nothing is cached by HTTP (the
// service worker keeps the offline copy).
import { createServer } from 'node:http';
import { constants, realpathSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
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

// The bytes of a regular file, or null. The file is opened without following a link and
// without waiting for a FIFO's writer, and checked once open.
async function regularFileBytes(file) {
  let handle;
  try {
    handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    if (!(await handle.stat()).isFile()) return null;
    return await handle.readFile();
  } catch {
    return null;
  } finally {
    await handle?.close();
  }
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = await siteFile(root, request.url);
  const body = file && (await regularFileBytes(file));
  if (!body) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Content-Length': body.length,
    'Cache-Control': 'no-cache',
    'Content-Security-Policy': CONTENT_SECURITY_POLICY,
    'X-Content-Type-Options': 'nosniff',
  });
  response.end(request.method === 'HEAD' ? undefined : body);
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
