// The page as a whole: its title, icon and manifest; the home tile's new tab; the board filling
// a phone's and a desktop's page and following a turn; the board as buttons a screen reader
// reads, the focus following the keys; the web's own accessibility audit (axe-core) on the opened
// page and on the captioned board; the one-file page from disk, loading nothing else; and the
// site opened again with no network after one visit.
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

const axeSource = fs.readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

// What axe-core finds wrong with the page as it is now: "rule: the first offending element".
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes[0].target.join(' ')}`));
}

let server, browser;
before(async () => { server = await serve(h.site); browser = await h.launch(); });
after(async () => { await browser.close(); await server.close(); });

describe('the page', () => {
  test('is titled Tallyo_47, with its icon and an installable manifest', async () => {
    const { page } = await h.open(browser, server.url);
    assert.equal(await page.title(), 'Tallyo_47');
    const links = await page.evaluate(() => ({
      icon: document.querySelector('link[rel=icon]').href,
      manifest: document.querySelector('link[rel=manifest]').href,
    }));
    const manifest = await (await fetch(links.manifest)).json();
    assert.equal(manifest.name, 'Tallyo_47');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'));
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, links.manifest));
      assert.equal(response.status, 200, icon.src);
    }
    assert.equal((await fetch(links.icon)).status, 200);
    // Chromium's own check, which an install prompt waits on.
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { errors } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    await session.detach();
  });

  // Android wants 192 and 512 pixel PNGs, and shapes an icon to a circle, a squircle or another
  // shape, keeping at least the circle of 40 % of its size around its centre: a maskable icon's
  // picture lies inside it, on a background that fills the whole square.
  test('offers Android its icons at 192 and 512 pixels, plain and maskable', async () => {
    const { page } = await h.open(browser, server.url);
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = await (await fetch(manifestUrl)).json();
    const purposes = (icon) => (icon.purpose || 'any').split(' ');
    for (const [size, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']]) {
      const label = `${size} pixels, ${purpose}`;
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.type === 'image/png' &&
                                              purposes(i).includes(purpose));
      assert.ok(icon, `no icon of ${label}`);
      // As the browser decodes it: its size, and its colours outside the safe circle.
      const seen = await page.evaluate(async (address, safe) => {
        const image = await createImageBitmap(await (await fetch(address)).blob());
        const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
        context.drawImage(image, 0, 0);
        const { data } = context.getImageData(0, 0, image.width, image.height);
        const centre = image.width / 2, radius = safe * image.width;
        const outside = new Set();
        let inside = 0;
        for (let y = 0; y < image.height; ++y) {
          for (let x = 0; x < image.width; ++x) {
            const at = 4 * (y * image.width + x), colour = [data[at], data[at + 1], data[at + 2], data[at + 3]].join();
            if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > radius) outside.add(colour);
            else if (colour === '255,255,255,255') ++inside;
          }
        }
        return { width: image.width, height: image.height, outside: [...outside], inside };
      }, new URL(icon.src, manifestUrl).href, 0.4);
      assert.deepEqual([seen.width, seen.height], [size, size], label);
      assert.ok(seen.inside > 0, `${label}: no picture inside the safe circle`);
      // A maskable icon: nothing but the opaque navy background outside the circle.
      if (purpose === 'maskable') assert.deepEqual(seen.outside, ['0,0,128,255'], label);
    }
  });

  for (const dpr of [1, 2]) {
    test(`the home tile opens its address in a new tab with no way back, at ratio ${dpr}`, async () => {
      const { page } = await h.open(browser, server.url, { dpr });
      await h.waitForRecordings(page);
      await page.mouse.click(...(await h.pagePoint(page, h.tiles(96 * dpr)[56].centre)));
      await page.waitForFunction(() => Tallyo.status.played.includes('NUM_56'));
      const opened = browser.waitForTarget((t) => t.url() === 'http://tallyo47.example/Morvik.html', { timeout: 10000 });
      await page.mouse.click(...(await h.pagePoint(page, h.tiles(96 * dpr)[112].centre)));
      const tab = await opened;
      assert.equal(tab.type(), 'page');
      const session = await browser.target().createCDPSession();
      const { targetInfos } = await session.send('Target.getTargets');
      const info = targetInfos.find((t) => t.url === 'http://tallyo47.example/Morvik.html');
      await session.detach();
      assert.equal(info.canAccessOpener, false, 'the new tab can reach back into the board');
      assert.deepEqual(await page.evaluate(() => Tallyo.status.played.filter((n) => n !== 'NUM_56' && !n.startsWith('GOOD_'))), []);
      const other = await tab.page();
      if (other) await other.close();
    });
  }

  // The board's box on the page, in CSS pixels, and its canvas in device pixels.
  const box = (page) => page.evaluate(() => {
    const canvas = document.getElementById('canvas'), r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [canvas.width, canvas.height],
             page: [document.documentElement.clientWidth, document.documentElement.clientHeight] };
  });

  function assertFills(b, dpr, label) {
    const dpi = h.fittingDpi(b.page[0], b.page[1], dpr);
    assert.deepEqual(b.pixels, [h.scaled(h.designedWidth, dpi), h.scaled(h.designedHeight, dpi)], label);
    assert.ok(Math.abs(b.width - b.pixels[0] / dpr) < 0.01 && Math.abs(b.height - b.pixels[1] / dpr) < 0.01,
              `${label}: shown at ${b.width}x${b.height}, not one CSS pixel per ${dpr} device pixels`);
    // Filling one side of the page, all but a part of a 1/96 step, centred on the other.
    const across = b.width / b.page[0], down = b.height / b.page[1];
    assert.ok(Math.max(across, down) > 0.98 && Math.max(across, down) <= 1, `${label}: fills ${across} x ${down}`);
    assert.ok(Math.abs(b.left * 2 + b.width - b.page[0]) < 1.01 && Math.abs(b.top * 2 + b.height - b.page[1]) < 1.01,
              `${label}: not centred`);
  }

  for (const [what, width, height, dpr, touch] of [['a phone', 390, 844, 2, true], ['a desktop', 1920, 1080, 1, false],
                                                  ['a desktop at ratio 2', 1280, 800, 2, false]]) {
    test(`the board fills ${what}'s page, keeping its shape, and follows a turn`, async () => {
      const { page, errors } = await h.open(browser, server.url, { width, height, dpr, touch });
      assertFills(await box(page), dpr, 'opened');
      // Around the board the page is navy.
      const corner = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      assert.equal(corner, 'rgb(0, 0, 128)');
      await page.setViewport({ width: height, height: width, deviceScaleFactor: dpr, hasTouch: touch, isMobile: touch });
      await page.waitForFunction((w) => document.getElementById('canvas').getBoundingClientRect().height <= w + 0.5,
                                 {}, width);
      await h.settled(page);
      const turned = await box(page);
      assertFills(turned, dpr, 'turned');
      // Painted at the new scale: tile 2 white at its scaled centre.
      const dpi = h.fittingDpi(turned.page[0], turned.page[1], dpr);
      const image = await h.pixels(page);
      assert.ok(h.same(image.at(...h.tiles(dpi)[2].centre), h.white) && h.same(image.at(...h.tiles(dpi)[0].centre), h.navy));
      // A tap still lands on its tile.
      const t = h.tiles(dpi)[56];
      if (touch) await page.touchscreen.tap(...(await h.pagePoint(page, t.centre)));
      else await page.mouse.move(...(await h.pagePoint(page, t.centre)));
      assert.equal(h.boardMismatches(await h.pixels(page), dpi, touch ? -1 : 56), '');
      assert.deepEqual(errors, []);
    });
  }

  test('the tiles are buttons and the home tile a link, named, lying on their tiles', async () => {
    const { page } = await h.open(browser, server.url, { dpr: 2 });
    await h.waitForButtons(page);
    const snapshot = await page.accessibility.snapshot({ interestingOnly: true });
    const nodes = [];
    const walk = (node) => { if (node.role === 'button' || node.role === 'link') nodes.push(node); (node.children || []).forEach(walk); };
    walk(snapshot);
    assert.equal(nodes.length, 113);
    assert.deepEqual(nodes.slice(0, 3).map((n) => [n.role, n.name]), [['button', '0'], ['button', '1'], ['button', '2']]);
    assert.deepEqual([nodes[101].name, nodes[102].name, nodes[103].name, nodes[111].name], ['1000', '1000000', '1-й', '9-й']);
    assert.deepEqual([nodes[112].role, nodes[112].name], ['link', 'Homepage']);
    const rect = await page.evaluate(() => { const r = document.querySelectorAll('#tiles > *')[56].getBoundingClientRect();
      const c = document.getElementById('canvas').getBoundingClientRect(); return [r.left - c.left, r.top - c.top, r.width, r.height]; });
    const t = h.tiles(192)[56];
    assert.deepEqual(rect, [t.x / 2, t.y / 2, t.width / 2, t.height / 2]);
  });

  // Between the program's start and the buttons' making, the page knows the tiles from the tree
  // the program gave, waiting: a first touch then on a tile is one on a tile (its number plays,
  // not the greeting held back).
  test('a point is known to be on its tile before the buttons are made', async () => {
    const { page } = await h.open(browser, server.url);
    await h.waitForButtons(page);
    const found = await page.evaluate((points) => {
      const accessible = Tallyo.accessible, made = accessible.nodes;
      accessible.waiting = { tree: { name: 'Tallyo_47', nodes: made }, focused: -1 };
      accessible.nodes = [];
      const at = points.map(([x, y]) => accessible.nodeAt(x, y));
      [accessible.nodes, accessible.waiting] = [made, null];
      return at;
    }, [h.tiles(96)[56].centre, [1, 1]]);
    assert.deepEqual(found, [56, -1]);
  });

  test('the focus follows the keys, and a reader\'s focus and press come back to the board', async () => {
    const { page } = await h.open(browser, server.url);
    await h.waitForRecordings(page);
    await h.waitForButtons(page);
    const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    await page.keyboard.press('Home');
    assert.equal(await focused(), '0');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), '14');
    // A reader moves its focus to tile 30: the board lights it.
    await page.evaluate(() => document.querySelectorAll('#tiles > *')[30].focus());
    assert.equal(h.boardMismatches(await h.pixels(page), 96, 30), '');
    // A reader presses tile 57.
    await page.evaluate(() => document.querySelectorAll('#tiles > *')[57].click());
    await page.waitForFunction(() => Tallyo.status.played.includes('NUM_57'), { timeout: 10000 });
    assert.equal(await focused(), '57');
  });
});

describe('the accessibility audit', () => {
  for (const [what, address] of [['the site', () => server.url], ['the one-file page', () => pathToFileURL(h.singlePage).href]]) {
    test(`finds nothing on ${what}, opened and captioned`, async () => {
      const { page, errors } = await h.open(browser, address());
      await h.waitForButtons(page);
      assert.deepEqual(await axeViolations(page), [], 'opened');
      assert.ok(await page.evaluate(() => document.querySelector('meta[name=description]').content.length > 20),
                'no description for search engines');
      await page.mouse.move(...(await h.pagePoint(page, h.tiles(96)[56].centre)));
      await page.waitForFunction(() => Tallyo.canvas.fontReady, { timeout: 20000 });
      assert.equal(h.boardMismatches(await h.pixels(page), 96, 56), '');
      assert.deepEqual(await axeViolations(page), [], 'captioned');
      assert.deepEqual(errors, []);
    });
  }
});

describe('the one-file page', () => {
  test('opens from disk, loads no other file, paints and speaks exactly', async () => {
    const page = await browser.newPage();
    const errors = h.watchErrors(page);
    const address = pathToFileURL(h.singlePage).href;
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.setViewport({ width: 399, height: 279, deviceScaleFactor: 2 });
    await page.goto(address + '?tap');
    await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0, { timeout: 20000 });
    await h.waitForRecordings(page);
    const image = await h.pixels(page);
    assert.ok(h.same(image.at(...h.tiles(192)[2].centre), h.white));
    await page.evaluate(() => Tallyo.sound.clearHeard());
    await page.mouse.click(...(await h.pagePoint(page, h.tiles(192)[56].centre)));
    const { rate, samples } = h.samplesOf('NUM_56');
    await h.waitHeard(page, rate, samples.length);
    await h.sleep(300);
    assert.ok(h.findWhole(await h.heard(page, rate), samples) >= 0, 'NUM_56 was not heard whole');
    const others = requests.filter((url) => !url.startsWith(address) && !url.startsWith('data:') && !url.startsWith('blob:'));
    assert.deepEqual(others, []);
    assert.deepEqual(errors, []);
  });

  test('refuses to load anything from outside itself', async () => {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(h.singlePage).href);
    const refused = await page.evaluate(async (address) => {
      // Each refusal is reported in a task of its own: three, or whatever has come in two seconds.
      const seen = [];
      const reported = new Promise((resolve) => {
        setTimeout(resolve, 2000);
        document.addEventListener('securitypolicyviolation', (event) => {
          if (seen.push(event.effectiveDirective) === 3) resolve();
        });
      });
      const tried = (element, file) => new Promise((resolve) => {
        element.onload = element.onerror = resolve;
        element.src = address + file;
        document.head.append(element);
      });
      await fetch(address + 'index.html').catch(() => {});
      await tried(document.createElement('img'), 'picture.png');
      await tried(document.createElement('script'), 'script.js');
      await reported;
      return seen.sort();
    }, server.url);
    assert.deepEqual(refused, ['connect-src', 'img-src', 'script-src-elem']);
    await page.close();
  });

  test('is all ASCII, its words as character references that read as the site\'s', async () => {
    assert.ok(fs.readFileSync(h.singlePage).every((byte) => byte < 0x80), 'a byte past ASCII');
    const siteWords = fs.readFileSync(path.join(h.site, 'index.html'), 'utf8').match(/<meta name="description" content="([^"]*)"/)[1];
    assert.match(siteWords, /[^\x00-\x7f]/);
    const page = await browser.newPage();
    await page.goto(pathToFileURL(h.singlePage).href);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=description]').content), siteWords);
    await page.close();
  });
});

describe('the site after one visit', () => {
  test('opens and speaks with no network at all', async () => {
    const own = await serve(h.site);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 399, height: 279 });
      await page.goto(own.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
                                        Tallyo.status.recordingsArrived === Tallyo.recordings.length, { timeout: 30000 });
      // Kept: every file of the site is in the worker's cache.
      const files = JSON.parse((await (await fetch(own.url + 'sw.js')).text()).match(/const FILES = (.*);/)[1]);
      await page.waitForFunction(async (count) => {
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= count;
      }, { timeout: 30000, polling: 500 }, files.length);
      await own.close();
      await page.setOfflineMode(true);
      await page.goto(own.url + '?tap');
      await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0 &&
                                        Tallyo.status.recordingsArrived === Tallyo.recordings.length, { timeout: 30000 });
      await page.evaluate(() => Tallyo.sound.clearHeard());
      await page.mouse.click(...(await h.pagePoint(page, h.tiles(96)[56].centre)));
      const { rate, samples } = h.samplesOf('NUM_56');
      await h.waitHeard(page, rate, samples.length);
      await h.sleep(300);
      assert.ok(h.findWhole(await h.heard(page, rate), samples) >= 0, 'NUM_56 was not heard whole offline');
    } finally {
      await context.close();
    }
  });
});
