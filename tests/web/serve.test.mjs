// The local server of the site: only regular files inside the site folder, once links are
// resolved, and only GET and HEAD; the compressed forms beside a file by the request's
// Accept-Encoding; versioned addresses cached for good and the rest revalidated by ETag.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { acceptedQuality, serveSite } from '../../web/serve.mjs';

const VERSION = 'abc123def456';
// A script worth compressing, with both forms beside it; a stylesheet whose brotli form is
// older than itself (left from an earlier build); a page with only a gzip form.
const SCRIPT = 'const lexifuse = "' + 'merge letters '.repeat(200) + '";\n';
const STYLE = 'body { background: #FAF3E8; }\n'.repeat(50);
const PAGE = '<!doctype html><title>site</title>\n' + '<p>a letter-merging puzzle</p>\n'.repeat(20);

let folder;
let server;

// A site folder beside a secret outside it, with every kind of path the server must refuse.
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'lexifuse-serve-'));
  const site = join(folder, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(folder, 'secret.txt'), 'outside the site\n');
  writeFileSync(join(site, 'index.html'), PAGE);
  writeFileSync(join(site, 'sub', 'page.js'), 'inside the site\n');
  writeFileSync(join(site, 'empty.txt'), '');
  symlinkSync(join(folder, 'secret.txt'), join(site, 'out.txt'));
  symlinkSync('../secret.txt', join(site, 'relative-out.txt'));
  symlinkSync(folder, join(site, 'out-folder'));
  symlinkSync('/etc/passwd', join(site, 'system.txt'));
  symlinkSync(join(site, 'missing.txt'), join(site, 'dangling.txt'));
  symlinkSync('sub/page.js', join(site, 'inside-link.js'));
  execFileSync('mkfifo', [join(site, 'pipe.txt')]);
  writeFileSync(join(site, 'version.txt'), VERSION + '\n');
  writeFileSync(join(site, 'app.js'), SCRIPT);
  writeFileSync(join(site, 'app.js.br'), brotliCompressSync(SCRIPT));
  writeFileSync(join(site, 'app.js.gz'), gzipSync(SCRIPT));
  writeFileSync(join(site, 'style.css'), STYLE);
  writeFileSync(join(site, 'style.css.br'), 'stale bytes');
  writeFileSync(join(site, 'style.css.gz'), gzipSync(STYLE));
  const earlier = new Date(Date.now() - 60000);
  utimesSync(join(site, 'style.css.br'), earlier, earlier);
  writeFileSync(join(site, 'index.html.gz'), gzipSync(PAGE));
  // A compressed form that is a link out of the site is never followed.
  writeFileSync(join(site, 'linked.js'), SCRIPT);
  symlinkSync(join(folder, 'secret.txt'), join(site, 'linked.js.br'));
  server = await serveSite(site, 0);
});

after(async () => {
  server?.closeAllConnections();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  rmSync(folder, { recursive: true, force: true });
});

// One raw request (no URL normalisation on the way, so ".." reaches the server as sent), with
// no Accept-Encoding unless `headers` gives one; `bytes` is the body as sent.
function fetchRaw(method, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const options = { host: '127.0.0.1', port: server.address().port, method, path, headers };
    const sent = request(options, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: response.statusCode, headers: response.headers, bytes, body: bytes.toString() });
      });
    });
    sent.on('error', reject);
    sent.setTimeout(5000, () => sent.destroy(new Error(`${method} ${path} got no answer`)));
    sent.end(method === 'POST' || method === 'PUT' ? 'x=1' : undefined);
  });
}

test('regular files inside the site are served, a link inside it too', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', PAGE],
    ['/index.html', 'text/html; charset=utf-8', PAGE],
    ['/sub/page.js', 'text/javascript; charset=utf-8', 'inside the site\n'],
    ['/inside-link.js', 'text/javascript; charset=utf-8', 'inside the site\n'],
    ['/sub/../sub/page.js?v=1', 'text/javascript; charset=utf-8', 'inside the site\n'],
    ['/empty.txt', 'text/plain; charset=utf-8', ''],
  ];
  for (const [path, type, body] of cases) {
    const answer = await fetchRaw('GET', path);
    assert.equal(answer.status, 200, path);
    assert.equal(answer.headers['content-type'], type, path);
    assert.equal(answer.body, body, path);
  }
});

test('links out of the site, dangling links, folders, FIFOs and escapes are not found', async () => {
  const refused = [
    '/out.txt',
    '/relative-out.txt',
    '/out-folder/secret.txt',
    '/system.txt',
    '/dangling.txt',
    '/pipe.txt',
    '/sub',
    '/missing.txt',
    '/../secret.txt',
    '/%2e%2e/secret.txt',
    '/sub/%2e%2e/%2e%2e/secret.txt',
    '/..%2fsecret.txt',
    '/index.html%00.txt',
    '/%zz',
  ];
  for (const path of refused) {
    const answer = await fetchRaw('GET', path);
    assert.equal(answer.status, 404, path);
    assert.doesNotMatch(answer.body, /outside the site|root:/, path);
  }
});

test('only GET and HEAD are answered; HEAD sends the headers without the body', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
    const answer = await fetchRaw(method, '/index.html');
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, 'GET, HEAD', method);
    assert.equal(answer.body, '', method);
  }
  const head = await fetchRaw('HEAD', '/sub/page.js');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String('inside the site\n'.length));
  assert.equal(head.body, '');
  assert.equal((await fetchRaw('HEAD', '/out.txt')).status, 404);
});

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, identity: (bytes) => bytes };

test('the compressed form the request accepts is sent, decoding to the file', async () => {
  const cases = [
    // [path, Accept-Encoding, the encoding sent, the file]
    ['/app.js', 'gzip, deflate, br, zstd', 'br', SCRIPT],
    ['/app.js', 'gzip, deflate', 'gzip', SCRIPT],
    ['/app.js', undefined, 'identity', SCRIPT],
    ['/app.js', '', 'identity', SCRIPT],
    ['/app.js', 'identity', 'identity', SCRIPT],
    ['/app.js', 'br;q=0, gzip', 'gzip', SCRIPT],
    ['/app.js', 'br;q=0, gzip;q=0', 'identity', SCRIPT],
    ['/app.js', 'gzip;q=1, br;q=0.5', 'gzip', SCRIPT],
    ['/app.js', 'BR;Q=0.8, GZIP;q=0.4', 'br', SCRIPT],
    ['/app.js', '*', 'br', SCRIPT],
    ['/app.js', '*;q=0', 'identity', SCRIPT],
    ['/app.js', 'gzip;q=0, *', 'br', SCRIPT],
    ['/app.js?v=' + VERSION, 'br', 'br', SCRIPT],
    // An older brotli form than its file is left from an earlier build: not sent.
    ['/style.css', 'br, gzip', 'gzip', STYLE],
    ['/style.css', 'br', 'identity', STYLE],
    // The page at "/" and by name, with only its gzip form.
    ['/', 'br, gzip', 'gzip', PAGE],
    ['/index.html', 'br', 'identity', PAGE],
    ['/linked.js', 'br', 'identity', SCRIPT],
    // Nothing beside it.
    ['/sub/page.js', 'br, gzip', 'identity', 'inside the site\n'],
  ];
  for (const [path, accept, encoding, file] of cases) {
    const what = `${path} with ${accept}`;
    const answer = await fetchRaw('GET', path, accept === undefined ? {} : { 'Accept-Encoding': accept });
    assert.equal(answer.status, 200, what);
    assert.equal(answer.headers['content-encoding'] ?? 'identity', encoding, what);
    assert.equal(answer.headers.vary, 'Accept-Encoding', what);
    assert.equal(answer.headers['content-length'], String(answer.bytes.length), what);
    assert.match(
      answer.headers['content-type'],
      path.includes('.js') ? /^text\/javascript/ : /^text\//,
      what,
    );
    assert.equal(DECODE[encoding](answer.bytes).toString(), file, what);
    if (encoding !== 'identity') assert.ok(answer.bytes.length < Buffer.byteLength(file), what);
  }
});

test('the q-values of Accept-Encoding', () => {
  const cases = [
    ['br', 'br', 1],
    ['gzip;q=0.5, br;q=0.25', 'br', 0.25],
    ['gzip; q=0.5', 'gzip', 0.5],
    ['*;q=0.3', 'gzip', 0.3],
    ['br;q=0, *', 'br', 0],
    ['gzip;q=2', 'gzip', 1],
    ['gzip;q=nonsense', 'gzip', 0],
    ['deflate', 'gzip', 0],
    [undefined, 'br', 0],
  ];
  for (const [header, coding, quality] of cases) {
    assert.equal(acceptedQuality(header, coding), quality, `${coding} in ${header}`);
  }
});

test('versioned addresses are cached for good, everything else is revalidated', async () => {
  const immutable = 'public, max-age=31536000, immutable';
  const cases = [
    ['/app.js?v=' + VERSION, immutable],
    ['/sub/page.js?v=' + VERSION, immutable],
    ['/app.js', 'no-cache'],
    ['/app.js?v=0123456789ab', 'no-cache'],
    ['/app.js?version=' + VERSION, 'no-cache'],
    ['/', 'no-cache'],
    ['/index.html?v=' + VERSION, 'no-cache'],
    ['/version.txt?v=' + VERSION, 'no-cache'],
  ];
  for (const [path, cacheControl] of cases) {
    const answer = await fetchRaw('GET', path, { 'Accept-Encoding': 'br, gzip' });
    assert.equal(answer.status, 200, path);
    assert.equal(answer.headers['cache-control'], cacheControl, path);
    assert.match(answer.headers.etag, /^"[\w-]+"$/, path);
  }
});

test('a matching If-None-Match is answered 304, per encoding', async () => {
  const gzip = await fetchRaw('GET', '/app.js', { 'Accept-Encoding': 'gzip' });
  const plain = await fetchRaw('GET', '/app.js');
  assert.notEqual(gzip.headers.etag, plain.headers.etag, 'each form has its own tag');
  const cases = [
    // [Accept-Encoding, If-None-Match, status]
    ['gzip', gzip.headers.etag, 304],
    ['gzip', `"other", ${gzip.headers.etag}`, 304],
    ['gzip', `W/${gzip.headers.etag}`, 304],
    ['gzip', '*', 304],
    ['gzip', plain.headers.etag, 200],
    ['gzip', '"other"', 200],
    [undefined, plain.headers.etag, 304],
    [undefined, gzip.headers.etag, 200],
  ];
  for (const [accept, tag, status] of cases) {
    const headers = { 'If-None-Match': tag, ...(accept ? { 'Accept-Encoding': accept } : {}) };
    const answer = await fetchRaw('GET', '/app.js', headers);
    const what = `${accept} with ${tag}`;
    assert.equal(answer.status, status, what);
    assert.equal(answer.headers.etag, accept ? gzip.headers.etag : plain.headers.etag, what);
    assert.equal(answer.headers.vary, 'Accept-Encoding', what);
    assert.ok(answer.headers['content-security-policy'], what);
    if (status === 304) assert.equal(answer.bytes.length, 0, what);
  }
});

test('a HEAD gives the headers of the form a GET would send', async () => {
  const headers = { 'Accept-Encoding': 'br, gzip' };
  const get = await fetchRaw('GET', '/app.js?v=' + VERSION, headers);
  const head = await fetchRaw('HEAD', '/app.js?v=' + VERSION, headers);
  assert.equal(head.status, 200);
  assert.equal(head.bytes.length, 0);
  for (const name of [
    'content-encoding',
    'content-length',
    'content-type',
    'etag',
    'cache-control',
    'vary',
  ]) {
    assert.equal(head.headers[name], get.headers[name], name);
  }
  assert.equal(head.headers['content-encoding'], 'br');
});
