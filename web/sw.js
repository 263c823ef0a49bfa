// Keeps the game playable offline: the page and every file it needs are cached on the first
// visit and served from the cache afterwards; a new build (a new cache name) replaces the old one.
// The files are fetched past the browser's HTTP cache when installing: a server that lets them
// be cached for long would otherwise fill a new build's cache with the old build's files.
var CACHE = 'shortorder-@BUILD@';
var FILES = ['./', 'index.html', 'texts.js', 'about.html', 'copyright.txt', 'shortorder.js', 'shortorder.wasm',
             'shortorder.data', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
             'icons/icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  var fresh = FILES.map(function (f) { return new Request(f, { cache: 'reload' }); });
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(fresh); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('shortorder-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
