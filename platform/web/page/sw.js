// Keeps the whole site, so that after one visit the page opens and speaks with no network. The
// page's own files are kept when the worker is installed; the recordings as the page fetches
// them through it, so a first visit does not download them twice. Once the page has them all it
// says so, and anything missed (fetched before the worker took over the page) is kept then.
// The cache's name changes with the site's contents; an older one is dropped.
const CACHE = 'tallyo47-@VERSION@';
const FILES = @FILES@;
const SHELL = FILES.filter((file) => !file.startsWith('recordings/'));
const KEPT = new Set(FILES.map((file) => new URL(file, self.registration.scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const address = new URL(event.request.url);
  address.search = '';
  const answer = caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true })
    .then((kept) => kept ? { response: kept } : fetch(event.request).then((response) => ({
      response,
      keeping: response.ok && KEPT.has(address.href) ? cache.put(address.href, response.clone()) : null,
    }))));
  event.respondWith(answer.then((answered) => answered.response));
  event.waitUntil(answer.then((answered) => answered.keeping).catch(() => {}));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'keep-all') return;
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) =>
    cache.match(file).then((kept) => kept || cache.add(file))))));
});
