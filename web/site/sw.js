// The page's service worker: it keeps every file of the site, so that the page runs offline once it
// has been visited. Network first, so that a new build shows as soon as it is served; the kept
// copy answers only when the network cannot.
'use strict';

const Kept = 'pv27-site';
const Files = ['./', 'index.html', 'pv27.js', 'pv27.css', 'pv27.wasm', 'face.png', 'digits.png', 'rom.bin',
               'pv27.webmanifest', 'icon-32.png', 'icon-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Kept).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(Kept).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(async () => {
    const kept = await caches.match(request, { ignoreSearch: true });
    if (kept)
      return kept;
    throw new Error(`${request.url} is not kept for offline use`);
  }));
});
