// The page's service worker, so that the page starts and runs with its server gone. Online,
// every file comes from the server and a copy is kept; offline the kept copy is used. The page
// itself is kept at once; the programs and the default data as the page fetches them, and all
// of them once the page asks (after its first program has started, or a while after it is
// ready), so that a program never run before also starts offline.
'use strict';

const CACHE = 'tegel';
const PAGE = ['./', 'index.html', 'page.js', 'page.css', 'folder.js', 'folder.wasm',
  'manifest.webmanifest', 'icon-64.png', 'icon-192.png', 'icon-512.png'];
const PROGRAMS = ['kavel', 'dorne', 'velkor'].flatMap((p) => [p + '.js', p + '.wasm']);

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(PAGE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      e.waitUntil(caches.open(CACHE).then((c) => c.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});

// Keeps every program and the default data; answers "kept" when they all are.
async function keepAll() {
  const cache = await caches.open(CACHE);
  const list = await fetch('default/files.txt');
  if (!list.ok) throw new Error('no default data');
  const text = await list.clone().text();
  await cache.put('default/files.txt', list);
  const names = text.split('\n').filter((n) => n && n !== 'files.txt');
  const wanted = PROGRAMS.concat(names.map((n) => 'default/' + encodeURIComponent(n)));
  for (const url of wanted)
    if (!(await cache.match(url))) await cache.add(url);
}

self.addEventListener('message', (e) => {
  if (e.data !== 'keep-all') return;
  e.waitUntil(keepAll().then(() => 'kept', (err) => 'not kept: ' + err)
    .then((answer) => e.source && e.source.postMessage(answer)));
});
