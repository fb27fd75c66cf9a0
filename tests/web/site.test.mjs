// The site as a host serves it, over several visits: a new version published replaces the old
// one at the next visit, whole, and the old version's kept files go; a recording that fails to
// arrive (missing, or cut short) leaves its tile silent and the others speaking, and arrives at
// the next visit, as nothing broken was kept. A program's wasm that fails to arrive is said so
// on the page; one served as no wasm still opens the board.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

let browser, scratch;
before(async () => {
  browser = await h.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-site-test-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const workerFiles = (folder) =>
  JSON.parse(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const FILES = (.*);/)[1]);
const cacheName = (folder) => fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];

// Version B of the site: the same but for its program's script, changed and so renamed, its page
// marked B and its worker's file list and cache name those of a new version.
function versionB() {
  const a = path.join(scratch, 'a'), b = path.join(scratch, 'b');
  fs.cpSync(h.site, a, { recursive: true });
  fs.cpSync(h.site, b, { recursive: true });
  const scriptA = fs.readdirSync(b).find((name) => /^tallyo47\.[0-9a-f]+\.js$/.test(name));
  const scriptB = 'tallyo47.0123456789.js';
  fs.writeFileSync(path.join(b, scriptB), fs.readFileSync(path.join(b, scriptA), 'utf8') + '\n// version B\n');
  fs.rmSync(path.join(b, scriptA));
  const edit = (file, change) => fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
  for (const [folder, version] of [[a, 'A'], [b, 'B']]) {
    edit(path.join(folder, 'index.html'), (text) => (version === 'B' ? text.replaceAll(scriptA, scriptB) : text)
      .replace('<head>', `<head>\n<meta name="tallyo-version" content="${version}">`));
    edit(path.join(folder, 'sw.js'), (text) => (version === 'B' ? text.replaceAll(scriptA, scriptB) : text)
      .replace(/const CACHE = '([^']+)'/, `const CACHE = '$1${version}'`));
  }
  return { a, b, scriptA, scriptB };
}

// What a visit shows: the version its page is marked with, and every file of the site it loaded.
async function visit(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0 && Tallyo.status.recordingsDoneMs !== null,
                             { timeout: 30000 });
  return page.evaluate(() => ({
    version: document.querySelector('meta[name=tallyo-version]')?.content ?? null,
    loaded: performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
      .filter((address) => address.origin === location.origin).map((address) => address.pathname.slice(1)),
  }));
}

async function keptEverything(page, folder) {
  await page.waitForFunction(async (name, count) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === name && (await (await caches.open(name)).keys()).length >= count;
  }, { timeout: 30000, polling: 300 }, cacheName(folder), workerFiles(folder).length);
}

describe('a new version of the site', () => {
  test('replaces the old one at the next visit, never mixed with it, and the old one\'s cache goes', async () => {
    const { a, b, scriptA, scriptB } = versionB();
    const server = await serve(a);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 399, height: 279 });
      assert.equal((await visit(page, server.url)).version, 'A');
      await keptEverything(page, a);
      server.serveFrom(b);
      const filesOfB = new Set(workerFiles(b));
      for (const which of ['second', 'third']) {
        const seen = await visit(page, server.url);
        assert.equal(seen.version, 'B', `the ${which} visit`);
        assert.ok(seen.loaded.includes(scriptB), `the ${which} visit did not run B's program`);
        assert.deepEqual(seen.loaded.filter((file) => !filesOfB.has(file)), [], `the ${which} visit loaded files not B's`);
      }
      await keptEverything(page, b);
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
      });
      assert.ok(!kept.includes(scriptA), 'A\'s program is still kept');
      assert.ok(kept.includes(scriptB), 'B\'s program is not kept');
      // B, whole, with no network.
      await server.close();
      await page.setOfflineMode(true);
      await page.goto(server.url);
      await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0, { timeout: 30000 });
      assert.equal(await page.evaluate(() => document.querySelector('meta[name=tallyo-version]').content), 'B');
    } finally {
      await context.close();
      await server.close();
    }
  });
});

describe('a recording that fails to arrive', () => {
  for (const how of ['missing', 'cut']) {
    test(`(${how}) leaves its tile silent and the others speaking, with one warning, and arrives at the next visit`, async () => {
      const name = fs.readdirSync(path.join(h.site, 'recordings')).find((file) => /^NUM_56\.[0-9a-f]+\.flac$/.test(file));
      const server = await serve(h.site);
      server.broken.set('recordings/' + name, how);
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        const warnings = [], errors = h.watchErrors(page);
        page.on('console', (message) => { if (message.type() === 'warn') warnings.push(message.text()); });
        await page.setViewport({ width: 399, height: 279 });
        await visit(page, server.url + '?tap');
        assert.equal(await page.evaluate(() => Tallyo.status.recordingsArrived), await page.evaluate(() => Tallyo.recordings.length - 1));
        assert.equal(warnings.length, 1, warnings.join('\n'));
        assert.match(warnings[0], /NUM_56/);
        // The browser's own note of a failed load is no error of the page's.
        assert.deepEqual(errors.filter((e) => !/Failed to load resource/.test(e)), []);
        await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
        await h.sleep(1500);  // the greeting has ended
        await page.evaluate(() => Tallyo.sound.clearHeard());
        await page.mouse.click(...(await h.pagePoint(page, h.tiles(96)[56].centre)));
        await h.sleep(700);
        await page.mouse.click(...(await h.pagePoint(page, h.tiles(96)[57].centre)));
        await page.waitForFunction(() => Tallyo.status.played.includes('NUM_57'), { timeout: 10000 });
        const { rate, samples } = h.samplesOf('NUM_57');
        await h.waitHeard(page, rate, samples.length);
        await h.sleep(300);
        assert.ok(h.findWhole(await h.heard(page, rate), samples) >= 0, 'NUM_57 was not heard whole');
        assert.ok(!(await page.evaluate(() => Tallyo.status.played.includes('NUM_56'))), 'NUM_56 played');
        // Mended on the server: the next visit fetches it again and it speaks.
        server.broken.clear();
        await visit(page, server.url + '?tap');
        assert.equal(await page.evaluate(() => Tallyo.status.recordingsArrived), await page.evaluate(() => Tallyo.recordings.length));
        await h.sleep(1500);
        await page.evaluate(() => Tallyo.sound.clearHeard());
        await page.mouse.click(...(await h.pagePoint(page, h.tiles(96)[56].centre)));
        const again = h.samplesOf('NUM_56');
        await h.waitHeard(page, again.rate, again.samples.length);
        await h.sleep(300);
        assert.ok(h.findWhole(await h.heard(page, again.rate), again.samples) >= 0, 'NUM_56 was not heard whole at the next visit');
      } finally {
        await context.close();
        await server.close();
      }
    });
  }
});

describe('the program\'s files', () => {
  const cases = [
    ['wasm', 'missing', 'the page says the program did not load', false],
    ['wasm', 'cut', 'the page says the program did not load', false],
    ['wasm', 'untyped', 'it is compiled once whole and the board opens', true],
    ['js', 'missing', 'the page says the program did not load', false],
  ];
  for (const [kind, how, outcome, opens] of cases) {
    test(`its ${kind} (${how}): ${outcome}`, async () => {
      const name = fs.readdirSync(h.site).find((file) => new RegExp(`^tallyo47\\.[0-9a-f]+\\.${kind}$`).test(file));
      const server = await serve(h.site);
      server.broken.set(name, how);
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        const errors = h.watchErrors(page);
        await page.setViewport({ width: 399, height: 279 });
        await page.goto(server.url);
        if (opens) {
          await page.waitForFunction(() => Tallyo.status.paints > 0, { timeout: 20000 });
          await h.waitForButtons(page);
          await page.keyboard.press('Home');
          assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '0');
          assert.deepEqual(errors, []);
        } else {
          await page.waitForSelector('.tallyo-error', { timeout: 20000 });
          assert.match(await page.$eval('.tallyo-error', (box) => box.textContent), /The program did not load/);
          assert.equal(await page.evaluate(() => Tallyo.status.paints), 0);
          assert.notEqual(await page.evaluate(() => Tallyo.status.firstPaintMs), null, 'the opening picture went');
        }
      } finally {
        await context.close();
        await server.close();
      }
    });
  }
});
