// Keeps this build's page in the cache, so that after one visit the game loads and plays with
// the network off. The build (web/build_page.js) names the cache for the files' contents and
// lists them; a new build is a new worker, which fills its own cache and drops the others.
"use strict";

const CACHE_NAME = "@CACHE_NAME@";
const PRECACHED = ["@PRECACHED@"];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.addAll(PRECACHED))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE_NAME).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The cache first, then the network: this build's files never change under their names.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)),
  );
});
