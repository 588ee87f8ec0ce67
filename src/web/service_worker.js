// Keeps the page's files for offline play. Each build names its cache after the files' contents,
// so a new build installs beside the old and clears it once it takes over. The network comes
// first, so a new build served is played at once; a network that has not answered within a
// moment, or none, has the kept files play, and what it serves later is kept for the next visit
// (as the browser's own look for a new worker is). The script and the WebAssembly, asked for by
// their digest, come from the kept files at once. A first
// visit downloads each file once: the files are kept from the browser's own cache where the page
// has just loaded them (the page itself by the address it came from), from the network only
// where it has not. The page's small icon is the browser's own fetch (a favicon's), which a
// worker can neither share nor see: it is left out.
'use strict';

const kCache = 'duo-drop-@VERSION@';
// How long a request waits for the network before the kept copy answers: long enough for any
// network that answers at once, short against a slow one.
const kNetworkWait = 250;
// The page's script and WebAssembly by the addresses it asks for them (with their contents'
// digest), so that they come from the browser's cache.
const kFiles = ['@SCRIPT@', '@WASM@', 'manifest.webmanifest', 'icon-512.png',
  'icon-maskable-512.png'];

// Asked for by their contents' digest, these never change: the kept copy answers at once.
const kLasting = new Set(['@SCRIPT@', '@WASM@'].map((name) => new URL(name, self.location.href).href));

function keep(cache, address) {
  return fetch(new Request(address, { cache: 'force-cache' })).then((response) => {
    if (!response.ok) {
      throw new Error(`${address}: ${response.status}`);
    }
    return cache.put(keyOf(address), response);
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(kCache),
    self.clients.matchAll({ includeUncontrolled: true, type: 'window' })])
    .then(([cache, pages]) => {
      const page = pages.length ? pages[0].url : new URL('./', self.location.href).href;
      return Promise.all([keep(cache, page)].concat(kFiles.map((name) => keep(cache, name))));
    }).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('duo-drop-') && name !== kCache)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// Kept by the address without its query, so that ?deal=N and the rest share the one copy, and
// the folder's address and its index.html too; but with its digest (?v=), so that a copy of
// another build's file, fetched through this worker, never stands for this build's.
function keyOf(request) {
  const url = new URL(typeof request === 'string' ? request : request.url, self.location.href);
  const digest = url.searchParams.get('v');
  url.search = digest === null ? '' : `?v=${digest}`;
  url.hash = '';
  url.pathname = url.pathname.replace(/\/index\.html$/, '/');
  return url.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (kLasting.has(request.url)) {
    event.respondWith(caches.open(kCache).then((cache) => cache.match(keyOf(request)))
      .then((kept) => kept || fetch(request)));
    return;
  }
  const network = fetch(request).then((response) => {
    if (!response.ok) {
      return response;
    }
    const copy = response.clone();
    return caches.open(kCache).then((cache) => cache.put(keyOf(request), copy))
      .catch(() => {}).then(() => response);
  });
  const kept = caches.open(kCache).then((cache) => cache.match(keyOf(request)))
    .catch(() => undefined);
  event.respondWith(new Promise((resolve) => {
    let answered = false;
    const answer = (response) => {
      if (!answered && response) {
        answered = true;
        resolve(response);
      }
    };
    network.then(answer, () => kept.then((copy) => answer(copy || Response.error())));
    setTimeout(() => kept.then(answer), kNetworkWait);
  }));
  // Whatever the network serves late is still kept.
  event.waitUntil(network.catch(() => {}));
});
