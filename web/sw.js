// The offline copy of the game: the versioned app shell, cached when this worker installs and
// served from the cache first. A new build has a new version (and so a new worker), which
// takes over at once and drops the caches of older builds.
// The worker installs after the page drew its first frame, when the page has just fetched the
// versioned files: those (cached for good under their versioned addresses) are taken from the
// browser's HTTP cache, never downloaded twice; the rest is revalidated (a 304 when unchanged).
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'lexifuse-' + VERSION;
const SHELL = @SHELL@;

function keep(cache, address) {
  const versioned = address.includes('?v=' + VERSION);
  return fetch(new Request(address, { cache: versioned ? 'force-cache' : 'no-cache' })).then((response) => {
    if (!response.ok) throw new Error(address + ' answered ' + response.status);
    return cache.put(address, response);
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(SHELL.map((address) =>
    keep(cache, address)))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names.filter((name) =>
    name.startsWith('lexifuse-') && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page takes its settings from the address (?lang=, ?seed=, ?ads=): every address of
  // the page is the one cached page. The server's answers vary by Accept-Encoding, which the
  // cached copy (already decoded) does not.
  const lookup = request.mode === 'navigate' ?
    caches.match('./', { cacheName: CACHE, ignoreSearch: true, ignoreVary: true }) :
    caches.match(request, { cacheName: CACHE, ignoreVary: true });
  event.respondWith(lookup.then((cached) => cached || fetch(request)));
});
