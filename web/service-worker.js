// Keeps one build of the page for playing offline, in a cache named by that build, and never
// hands out files of two builds together:
// - the page (index.html) comes from the network first, so a launch after a deploy gets the
//   new page, which names the new build's files; the kept page serves only when offline;
// - the program's files carry their content's hash in their names (scripts/web writes them
//   here), so whatever a page asks for is that page's own build, from the cache or the network;
// - a new build's worker keeps a whole new cache, checked to be one build, and drops the old.
var BUILD = 'unbuilt';  // scripts/web writes the build's hash here
var PREFIX = 'puckbreak-';
var BEFORE_HASHES = 'puckbreak';  // the one cache of the builds before hashed names
var CACHE = PREFIX + BUILD;
// The page is kept once, at the folder's address the browser opens (and the manifest starts
// from), and answers for index.html too: a first visit downloads it once.
var PAGE = './';
var FILES = [PAGE, 'puckbreak.js', 'puckbreak.wasm', 'puckbreak.data', 'manifest.webmanifest',
             'icon.svg', 'icon-192.png', 'icon-512.png'];
// The program's files: the page must name each of them, or it belongs to another build.
var PROGRAM = FILES.filter(function (name) { return /^puckbreak\.([0-9a-f]+\.)?(js|wasm|data)$/.test(name); });

function isPage(url) {
  var path = new URL(url).pathname;
  var scope = new URL('./', self.location.href).pathname;
  return path === scope || path === scope + 'index.html';
}

self.addEventListener('install', function (event) {
  // All of it before anything is kept. A hashed name's content never changes, so the copy the
  // page has just downloaded serves (a first visit downloads nothing twice); the other files
  // are checked with the server (cache: 'no-cache').
  event.waitUntil(Promise.all(FILES.map(function (name) {
    var hashed = PROGRAM.indexOf(name) >= 0 && name.split('.').length > 2;
    return fetch(new Request(name, { cache: hashed ? 'default' : 'no-cache' })).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response;
    });
  })).then(function (responses) {
    return responses[FILES.indexOf(PAGE)].clone().text().then(function (page) {
      // A deploy landing mid-install would pair this build's files with another's page.
      PROGRAM.forEach(function (name) {
        if (page.indexOf(name) < 0) throw new Error('index.html is not of build ' + BUILD);
      });
      return caches.open(CACHE);
    }).then(function (cache) {
      return Promise.all(FILES.map(function (name, i) { return cache.put(name, responses[i]); }));
    });
  }).catch(function (error) {
    return caches.delete(CACHE).then(function () { throw error; });
  }));
  self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return (name.indexOf(PREFIX) === 0 || name === BEFORE_HASHES) && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate' || isPage(request.url)) {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) { return cache.match(PAGE); }).then(function (kept) {
        if (kept) return kept;
        throw new Error('offline, and no page kept');
      });
    }));
    return;
  }
  // Everything else is of one build: the kept copy if this build has it, else the network's
  // (a newer page's files, while this worker is still the one in charge), not kept.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
