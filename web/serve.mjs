// Serves the browser build's site on a local port and prints its address.
//   node web/serve.mjs SITE_DIR [PORT]     (default 8080; any free port when it is taken;
//                                           0: any free port)
// Only files inside SITE_DIR are served; nothing is cached by HTTP (the service worker keeps
// the offline copy).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
  '.woff2': 'font/woff2',
};

export function serveSite(siteDir, port = 0, host = '127.0.0.1') {
  const root = resolve(siteDir);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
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
