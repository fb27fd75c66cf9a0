// Keeps the whole site, so that after one visit the page opens and speaks with no network.
// Every file but the page itself, this worker and the manifest is named after its contents:
// a name once kept never changes, so those are answered from the cache. The page is asked of
// the network first, so that a new version shows at the next visit, whole, since its page names
// only its own files; the kept page answers when the network fails or is slow.
// The page and its own files are kept when the worker is installed; the recordings as the page
// fetches them through it, so a first visit does not download them twice. Once the page has them
// all it says so, and anything missed (fetched before the worker took over the page) is kept
// then. The cache's name changes with the site's contents; an older one is dropped, and a worker
// whose cache has been dropped keeps nothing more.
const CACHE = 'tallyo47-@VERSION@';
const FILES = @FILES@;
const SHELL = FILES.filter((file) => !file.startsWith('recordings/'));
const scope = self.registration.scope;
// Only what is named after its contents is kept as it passes: a page, worker or manifest of
// another version, fetched while this worker still answers, must not enter this one's cache.
const NAMED_BY_CONTENTS = FILES.filter((file) => !['./', 'index.html', 'manifest.webmanifest'].includes(file));
const KEPT = new Set(NAMED_BY_CONTENTS.map((file) => new URL(file, scope).href));
const PAGE_WAIT_MS = 3000;  // how long the network may take for the page before the kept one answers

// This version's cache, or null once a newer version has dropped it.
function ownCache() {
  return caches.has(CACHE).then((has) => (has ? caches.open(CACHE) : null));
}

function kept(request) {
  return ownCache().then((cache) => (cache ? cache.match(request, { ignoreSearch: true }) : undefined));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    // The page is asked for while the worker starts, not after.
    .then(() => self.registration.navigationPreload && self.registration.navigationPreload.enable())
    .then(() => self.clients.claim()));
});

// The network's page when it comes in time and is good; else the kept one; else whatever the
// network said.
function pageAnswer(event) {
  const request = event.request;
  return new Promise((resolve, reject) => {
    let answered = false;
    const answer = (response) => {
      if (answered || !response) return false;
      answered = true;
      resolve(response);
      return true;
    };
    const network = Promise.resolve(event.preloadResponse).then((preloaded) => preloaded || fetch(request));
    network.then((response) => {
      if (!response.ok) return kept(request).then((own) => answer(own) || answer(response));
      return answer(response);
    }, (error) => kept(request).then((own) => answer(own) || answered || ((answered = true), reject(error))));
    setTimeout(() => kept(request).then(answer), PAGE_WAIT_MS);
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith(pageAnswer(event));
    if (event.preloadResponse) event.waitUntil(event.preloadResponse.catch(() => {}));
    return;
  }
  const address = new URL(request.url);
  address.search = '';
  const answer = kept(request).then((own) => own ? { response: own } : fetch(request).then((response) => {
    // Copied before the page reads it: once the body is being read there is nothing to copy.
    const copy = response.ok && KEPT.has(address.href) ? response.clone() : null;
    return { response, keeping: copy && ownCache().then((cache) => cache && cache.put(address.href, copy)) };
  }));
  event.respondWith(answer.then((answered) => answered.response));
  event.waitUntil(answer.then((answered) => answered.keeping).catch(() => {}));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'keep-all') return;
  event.waitUntil(ownCache().then((cache) => cache && Promise.all(NAMED_BY_CONTENTS.map((file) =>
    cache.match(file).then((own) => own || cache.add(file).catch(() => {}))))));
});
