// Keeps the page's files for offline play. Each build names its cache after the files' contents,
// so a new build installs beside the old and clears it once it takes over. The network comes
// first, so a new build served is played at once; without one the kept files play.
'use strict';

const kCache = 'duo-drop-@VERSION@';
const kFiles = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('duo-drop-') && name !== kCache)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// Kept by the address without its query, so that ?deal=N and the rest share the one copy.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(keyOf(request), copy));
    }
    return response;
  }).catch(() => caches.open(kCache).then((cache) => cache.match(keyOf(request)))
    .then((kept) => kept || Response.error())));
});
