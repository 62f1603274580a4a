// The page's service worker: after the first visit the game starts and plays without the
// network. It keeps this build's files in a cache named after the build; a new build is a new
// sw.js (the build writes its name and files in below), which the browser fetches on every visit,
// installs beside the old one, and which then takes the old cache's place. The page that is
// open keeps running the build it started with; the next visit opens the new one.
'use strict';
const BUILD = '@BUILD@';
const FILES = ['./', ...@FILES@];
const CACHE = 'housestack-' + BUILD;

self.addEventListener('install', event => {
  // Asked again of the server (or the browser's own cache when it still holds the same bytes),
  // never from an old cache: a file of another build must not slip in.
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('housestack-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page with any flags in its address is the one page; every other file as it is named.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then(hit => hit || fetch(request)));
});
