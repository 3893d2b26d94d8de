// swingrun's offline worker: after the first visit the game plays without the network. The game's
// files carry their content in their names, so they are served from the cache for good; the page
// itself is asked of the network first (a new build shows at once) and comes from the cache when the
// network is gone. A new build's worker takes over and drops the caches of the old ones.
'use strict';
const CACHE = 'swingrun-@BUILD@';
const FILES = [/*@CACHED@*/];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('swingrun-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' || url.pathname === scope.pathname || url.pathname.endsWith('/index.html');
  if (page) {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('index.html', copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match('index.html'))
      .then((hit) => hit || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
