// The local server of the site: only regular files inside the site folder, once links are
// resolved, and only GET and HEAD.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serveSite } from '../../web/serve.mjs';

let folder;
let server;

// A site folder beside a secret outside it, with every kind of path the server must refuse.
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'lexifuse-serve-'));
  const site = join(folder, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(folder, 'secret.txt'), 'outside the site\n');
  writeFileSync(join(site, 'index.html'), '<!doctype html><title>site</title>\n');
  writeFileSync(join(site, 'sub', 'page.js'), 'inside the site\n');
  writeFileSync(join(site, 'empty.txt'), '');
  symlinkSync(join(folder, 'secret.txt'), join(site, 'out.txt'));
  symlinkSync('../secret.txt', join(site, 'relative-out.txt'));
  symlinkSync(folder, join(site, 'out-folder'));
  symlinkSync('/etc/passwd', join(site, 'system.txt'));
  symlinkSync(join(site, 'missing.txt'), join(site, 'dangling.txt'));
  symlinkSync('sub/page.js', join(site, 'inside-link.js'));
  execFileSync('mkfifo', [join(site, 'pipe.txt')]);
  server = await serveSite(site, 0);
});

after(async () => {
  server?.closeAllConnections();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  rmSync(folder, { recursive: true, force: true });
});

// One raw request (no URL normalisation on the way, so ".." reaches the server as sent).
function fetchRaw(method, path) {
  return new Promise((resolve, reject) => {
    const sent = request({ host: '127.0.0.1', port: server.address().port, method, path }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks).toString(),
        }),
      );
    });
    sent.on('error', reject);
    sent.setTimeout(5000, () => sent.destroy(new Error(`${method} ${path} got no answer`)));
    sent.end(method === 'POST' || method === 'PUT' ? 'x=1' : undefined);
  });
}

test('regular files inside the site are served, a link inside it too', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', '<!doctype html><title>site</title>\n'],
    ['/index.html', 'text/html; charset=utf-8', '<!doctype html><title>site</title>\n'],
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
