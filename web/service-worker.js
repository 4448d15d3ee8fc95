// Keeps the page's files for playing offline. The network comes first, so a new build is
// picked up as soon as there is a connection; the kept copy serves when there is none.
var CACHE = 'puckbreak';
var FILES = ['./', 'index.html', 'puckbreak.js', 'puckbreak.wasm', 'puckbreak.data', 'manifest.webmanifest',
             'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }));
  self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(event.request, { ignoreSearch: true });
  }));
});
