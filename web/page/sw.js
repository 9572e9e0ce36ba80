// The offline copy of the game: every file of the page is kept after the first visit. Online,
// each file is asked for again (a server that has not changed it answers in a few bytes), so a
// new build arrives at the next visit; offline, the kept copy answers.
'use strict';
var CACHE = 'zolbar';
var FILES = ['./', 'index.html', 'page.css', 'page.js', 'manifest.webmanifest', 'zolbar.js',
  'zolbar.wasm', 'zolbar.data', 'art/Sky.svg', 'art/Loading.svg', 'art/Book.svg', 'art/Icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request, { cache: 'no-cache' }).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
