// Keeps this build's page in the cache, so that after one visit the game loads and plays with
// the network off. The build (web/build_page.js) names the build for the files' contents and
// lists them. The origin may hold other copies of the game (under other paths) and other apps:
// this worker touches only the caches of its own scope, and of those drops only older builds.
"use strict";

const BUILD = "@BUILD@";
const PRECACHED = ["@PRECACHED@"];
const CACHE_PREFIX = "zarnovik ";
// "zarnovik BUILD SCOPE": a scope is a URL, which holds no space.
const CACHE_NAME = `${CACHE_PREFIX}${BUILD} ${self.registration.scope}`;

// Builds before the scope was in the name called their cache "zarnovik-HEX", whichever folder
// they were in: such a cache is this scope's when every file in it is a file of this folder.
const FIRST_NAMING = /^zarnovik-[0-9a-f]+$/;

const isFileOfScope = (url) => {
  const { scope } = self.registration;
  return url.startsWith(scope) && !url.slice(scope.length).split(/[?#]/)[0].includes("/");
};

async function isOlderOwnCache(name) {
  if (name === CACHE_NAME) return false;
  if (name.startsWith(CACHE_PREFIX)) return name.split(" ")[2] === self.registration.scope;
  if (!FIRST_NAMING.test(name)) return false;
  const requests = await (await caches.open(name)).keys();
  return requests.length > 0 && requests.every((request) => isFileOfScope(request.url));
}

// Every file is fetched before the cache is opened: a build with one missing fails to install
// and leaves no cache behind, as if it had never come.
async function fillCache() {
  const responses = await Promise.all(
    PRECACHED.map(async (name) => {
      const response = await fetch(new Request(name, { cache: "no-cache" }));
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return [name, response];
    }),
  );
  const cache = await caches.open(CACHE_NAME);
  try {
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(CACHE_NAME);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fillCache().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.map(async (name) => (await isOlderOwnCache(name)) && caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The folder's address and its index.html are one page, kept once, under the folder's.
const INDEX = new URL("index.html", self.registration.scope).href;

// The cache first, then the network: this build's files never change under their names. A
// lookup by cacheName opens no cache, so none is ever made here.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  url.search = "";
  url.hash = "";
  const key = url.href === INDEX ? self.registration.scope : event.request;
  event.respondWith(
    caches
      .match(key, { cacheName: CACHE_NAME, ignoreSearch: true })
      .then((cached) => cached || fetch(event.request)),
  );
});
