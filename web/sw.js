// The offline copy of the game: the versioned app shell, cached when this worker installs and
// served from the cache first. A new build has a new version (and so a new worker), which
// takes over at once and drops the caches of older builds.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'lexifuse-' + VERSION;
const SHELL = @SHELL@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() =>
    self.skipWaiting()));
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
  // the page is the one cached page.
  const lookup = request.mode === 'navigate' ?
    caches.match('./', { cacheName: CACHE, ignoreSearch: true }) :
    caches.match(request, { cacheName: CACHE });
  event.respondWith(lookup.then((cached) => cached || fetch(request)));
});
