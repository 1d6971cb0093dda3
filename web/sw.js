// The service worker: keeps the site so the game starts and plays without a network once it has
// been played. Files whose names carry their content's hash never change: they come from the
// cache when there. Everything else (the page, packages.json) comes from the network when it
// answers, so a new build shows at once, and from the cache when it does not.
"use strict";
const CACHE = "dressup";
const SHELL = ["./", "index.html", "page.js", "packages.json", "manifest.webmanifest", "favicon-32.png",
  "icon-180.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png"];
const HASHED = /\.[0-9a-f]{12}\.(js|wasm|pack)$/;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

// The page that registered the worker is taken over at once: the packages it fetches from then on
// pass through here.
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// The page names what it fetched before the worker ran ("cache") and every hashed file of its
// build ("keep"): hashed files of older builds go.
self.addEventListener("message", (event) => {
  const { cache: urls, keep } = event.data || {};
  if (!Array.isArray(urls) || !Array.isArray(keep)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const wanted = new Set(keep.map((u) => new URL(u, self.registration.scope).href));
    for (const request of await cache.keys()) {
      if (HASHED.test(new URL(request.url).pathname) && !wanted.has(request.url)) await cache.delete(request);
    }
    for (const url of urls) {
      if (!(await cache.match(url))) await cache.add(url).catch(() => {});
    }
  })());
});

async function fromCacheFirst(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok && response.status === 200) cache.put(request, response.clone()).catch(() => {});
  return response;
}

async function fromNetworkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok && response.status === 200) cache.put(request, response.clone()).catch(() => {});
    return response;
  } catch (e) {
    // Offline: the page's address may carry a query (?scene=...); the page is the same.
    const kept = (await cache.match(request, { ignoreSearch: true })) ||
      (request.mode === "navigate" ? await cache.match("./") : undefined);
    if (kept) return kept;
    throw e;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Ranges (a paused download going on) and other sites go straight to the network.
  if (request.method !== "GET" || url.origin !== self.location.origin || request.headers.has("range")) return;
  event.respondWith(HASHED.test(url.pathname) ? fromCacheFirst(request) : fromNetworkFirst(request));
});
