// The web page's figures, each beside a minimal page of the same kind measured in the same run,
// in headless Chromium: page opened to board painted (beside a canvas filled once), click to
// sound (beside a Web Audio page playing the same recording), and the bytes a first visit
// transfers. See bench/README.md.
//
//   node bench/web/web_bench.mjs <build dir of the web page> [RUNS=10]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import * as h from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/server.mjs';

const build = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 10);
const here = path.dirname(new URL(import.meta.url).pathname);

// The board's site and the floor pages, served from one place like any host would.
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-web-bench-'));
fs.cpSync(path.join(build, 'site'), path.join(root, 'site'), { recursive: true });
fs.mkdirSync(path.join(root, 'floor'));
for (const page of ['canvas-floor.html', 'audio-floor.html']) fs.copyFileSync(path.join(here, page), path.join(root, 'floor', page));
fs.copyFileSync(path.join(build, 'site', 'recordings', 'NUM_56.flac'), path.join(root, 'floor', 'recording.flac'));

const server = await serve(root);
const browser = await h.launch();

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms (min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)})`;
}

// A fresh profile each time: nothing cached, no service worker yet.
async function inFreshContext(work) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 399, height: 279 });
    return await work(page);
  } finally {
    await context.close();
  }
}

const opened = { board: [], single: [], floor: [] };
for (let i = 0; i < runs; ++i) {
  opened.board.push(await inFreshContext(async (page) => {
    await page.goto(server.url + 'site/');
    await page.waitForFunction(() => window.Tallyo && Tallyo.status.firstPaintMs !== null, { polling: 'raf' });
    return page.evaluate(() => Tallyo.status.firstPaintMs);
  }));
  opened.single.push(await inFreshContext(async (page) => {
    await page.goto(pathToFileURL(path.join(build, 'Tallyo_47.html')).href);
    await page.waitForFunction(() => window.Tallyo && Tallyo.status.firstPaintMs !== null, { polling: 'raf' });
    return page.evaluate(() => Tallyo.status.firstPaintMs);
  }));
  opened.floor.push(await inFreshContext(async (page) => {
    await page.goto(server.url + 'floor/canvas-floor.html');
    await page.waitForFunction(() => window.floor.paintedMs !== null, { polling: 'raf' });
    return page.evaluate(() => window.floor.paintedMs);
  }));
}
console.log('page opened to board painted (from the navigation\'s start, a fresh profile each time):');
console.log('  site, from a local server:    ' + summary(opened.board));
console.log('  one-file page, from disk:     ' + summary(opened.single));
console.log('  floor: canvas filled once:    ' + summary(opened.floor));

// Click to sound: from the release's event time to the first sound the tap hears. Each page is
// described by expressions: ready to be clicked, the tap cleared, and when it first heard sound.
async function clickToSound(url, { ready, clear, heard }, at) {
  return inFreshContext(async (page) => {
    await page.goto(url);
    await page.waitForFunction(ready, { timeout: 30000 });
    await h.sleep(3000);  // the greeting has ended
    await page.evaluate(() => window.addEventListener('pointerup', (e) => { window.releasedAt = e.timeStamp; }, true));
    const times = [];
    for (let i = 0; i < runs; ++i) {
      await page.evaluate(clear);
      await page.mouse.click(...at);
      await page.waitForFunction(`(${heard}) !== null`, { timeout: 10000 });
      times.push(await page.evaluate(`(${heard}) - window.releasedAt`));
      await h.sleep(1500);  // the recording has ended: the next sound heard is the next click's
    }
    return times;
  });
}
const tile56 = h.tiles(96)[56].centre.map((v) => v + 0.5);
const boardClick = await clickToSound(server.url + 'site/?tap', {
  ready: 'window.Tallyo && Tallyo.status.recordingsArrived === Tallyo.recordings.length && Tallyo.status.played.length > 0',
  clear: 'Tallyo.sound.clearHeard()', heard: 'Tallyo.sound.firstHeardMs' }, tile56);
const floorClick = await clickToSound(server.url + 'floor/audio-floor.html', {
  ready: 'window.floor.ready', clear: 'window.floor.firstHeardMs = null', heard: 'window.floor.firstHeardMs' }, tile56);
console.log('click to sound (release to the first sound through the tap, both at 22050 Hz):');
console.log('  board, tile 56:               ' + summary(boardClick));
console.log('  floor: Web Audio, one buffer: ' + summary(floorClick));

// The bytes of a first visit: everything the server sends until the recordings have all
// arrived and the service worker has kept the site.
const visit = await serve(path.join(root, 'site'));
await inFreshContext(async (page) => {
  await page.goto(visit.url);
  await page.waitForFunction(() => window.Tallyo && Tallyo.status.recordingsArrived === Tallyo.recordings.length, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await h.sleep(1000);
});
let onDisk = 0;
const walk = (dir) => { for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
  const p = path.join(dir, entry.name); if (entry.isDirectory()) walk(p); else onDisk += fs.statSync(p).size; } };
walk(path.join(root, 'site'));
console.log('bytes:');
console.log(`  the site on disk:             ${onDisk}`);
console.log(`  a first visit transfers:      ${visit.bytesSent()} (the page's own loads, and the service worker's copy of the page's files)`);
console.log(`  the one-file page:            ${fs.statSync(path.join(build, 'Tallyo_47.html')).size}`);
await visit.close();

await browser.close();
await server.close();
fs.rmSync(root, { recursive: true, force: true });
