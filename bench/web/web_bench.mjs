// The web page's figures, each beside a minimal page of the same kind measured in the same run,
// in headless Chromium: page opened to board painted, cold and warm (beside a canvas filled
// once), the main thread's long tasks before and after that first paint, how soon a tap made
// while the page is still loading shows its pressed look, click to sound (beside a Web Audio page
// playing the same recording), and the bytes a first visit transfers. See bench/README.md.
//
//   node bench/web/web_bench.mjs <build dir of the web page> [RUNS=10] [--cpu-slowdown N]
//
// --cpu-slowdown N runs the page loads with Chromium's CPU throttled N times, as a cheap tablet
// is (Emulation.setCPUThrottlingRate); click to sound and the bytes are measured unthrottled.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import * as h from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/server.mjs';

const args = process.argv.slice(2);
let slowdown = 1;
const slowAt = args.indexOf('--cpu-slowdown');
if (slowAt >= 0) {
  slowdown = Number(args[slowAt + 1]);
  args.splice(slowAt, 2);
}
if (!(slowdown >= 1)) throw new Error('--cpu-slowdown wants a number of at least 1');
const build = path.resolve(args[0] || 'build/web');
const runs = Number(args[1] || 10);
const here = path.dirname(new URL(import.meta.url).pathname);

// The board's site and the floor pages, served from one place like any host would.
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-web-bench-'));
fs.cpSync(path.join(build, 'site'), path.join(root, 'site'), { recursive: true });
fs.mkdirSync(path.join(root, 'floor'));
for (const page of ['canvas-floor.html', 'audio-floor.html']) fs.copyFileSync(path.join(here, page), path.join(root, 'floor', page));
const recording56 = fs.readdirSync(path.join(build, 'site', 'recordings')).find((name) => /^NUM_56[-.]/.test(name));
fs.copyFileSync(path.join(build, 'site', 'recordings', recording56), path.join(root, 'floor', 'recording.flac'));

const server = await serve(root);
// DevTools left out of the pages' requests, as in a child's browser: watching them, it decodes the
// whole of the one-file page again once it has loaded, a task of 200 ms at four times slower.
const browser = await h.launch({ network: false });
// The browser's audio service starts with its first audio context, which takes it a while once:
// started here, before any page is measured, as on a device where sound has played before.
{
  const page = await browser.newPage();
  await page.evaluate(() => new AudioContext().close());
  await page.close();
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
function summary(values) {
  const s = sorted(values);
  return `median ${median(values).toFixed(1)} ms (min ${s[0].toFixed(1)}, max ${s[s.length - 1].toFixed(1)})`;
}

// Before any of the page's own scripts: every long task the main thread runs, and for each
// press how long until the frame that shows its pressed look. Where the program is there, or the
// page shows the press on the opening picture itself, that is the frame after the press (the
// look is painted in that frame's callbacks, asked for by the page's own handler, which runs
// before this one on the way up). A press the page did not show waits for the program: then it
// is the frame after the one in which the program is first seen to have taken over (counted a
// frame late, rather than early).
function watchMainThread() {
  window.benchLongTasks = [];
  window.benchRendering = [];
  window.benchPresses = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.benchLongTasks.push([entry.startTime, entry.duration]);
  }).observe({ type: 'longtask', buffered: true });
  // Chromium's long tasks here leave out a frame's rendering (its animation-frame callbacks, style,
  // layout and paint): the long animation frames say how long each frame's rendering took.
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const rendering = entry.renderStart ? entry.startTime + entry.duration - entry.renderStart : 0;
      // What ran longest in it, as Chromium names the script's entry (a timer, a promise's
      // callback, an animation frame's...), to tell a long task's cause.
      const longest = entry.scripts.reduce((a, b) => (b.duration > (a ? a.duration : -1) ? b : a), null);
      window.benchRendering.push([entry.startTime, rendering, longest ? longest.invoker : '']);
    }
  }).observe({ type: 'long-animation-frame', buffered: true });
  const programThere = () => window.Tallyo === undefined || Tallyo.ready !== false;
  let shownEarly = 0;
  window.addEventListener('pointerdown', (event) => {
    const painted = window.Tallyo ? Tallyo.status.firstPaintMs : window.floor && window.floor.paintedMs;
    if (painted == null || event.timeStamp < painted) return;
    const byPage = window.Tallyo !== undefined && Tallyo.status.pressesShownEarly > shownEarly;
    if (byPage) shownEarly = Tallyo.status.pressesShownEarly;
    let framesToGo = byPage || programThere() ? 1 : 2;
    const frame = () => requestAnimationFrame(() => {
      if (!(byPage || programThere()) || --framesToGo > 0) return frame();
      window.benchPresses.push(performance.now() - event.timeStamp);
    });
    frame();
  });
}

async function throttled(page) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  return session;
}

// What the board reports once it has loaded, or null before: its first paint, and when every
// recording has been decoded or given up.
const boardDone = `window.Tallyo && Tallyo.status.firstPaintMs !== null && Tallyo.status.recordingsDoneMs != null &&
  document.fonts.status === 'loaded' && Tallyo.canvas.fontReady`;
const board = {
  painted: 'window.Tallyo && Tallyo.status.firstPaintMs !== null',
  done: boardDone,
  read: '({ paintedMs: Tallyo.status.firstPaintMs, readyMs: Tallyo.status.readyMs, doneMs: Tallyo.status.recordingsDoneMs })',
};
const floor = {
  painted: 'window.floor && window.floor.paintedMs !== null',
  done: 'window.floor && window.floor.paintedMs !== null',
  read: '({ paintedMs: window.floor.paintedMs, readyMs: window.floor.paintedMs, doneMs: window.floor.paintedMs })',
};

// One load: to its first paint, then until it has loaded everything and a second more has
// passed, tapping tile 56 every 150 ms meanwhile when asked. The browser's own first
// contentful paint is read too.
async function load(page, url, kind, { tap = false } = {}) {
  const session = await throttled(page);
  // Pressed from the browser's side every 150 ms from the navigation on, whatever the page's
  // thread is doing (asking the page first would wait for it): each press carries the moment it
  // was made, and those after the first paint are timed.
  const [x, y] = h.tiles(96)[56].centre.map((v) => v + 0.5);
  const press = (type) => session.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 })
    .catch(() => {});
  const pressing = tap ? setInterval(() => { press('mousePressed'); press('mouseReleased'); }, 150) : null;
  try {
    await page.goto(url);
    await page.waitForFunction(kind.painted, { polling: 'raf', timeout: 60000 });
    await page.waitForFunction(kind.done, { timeout: 60000, polling: 50 });
  } finally {
    clearInterval(pressing);
  }
  await h.sleep(1000);
  const read = await page.evaluate(`(() => { const r = ${kind.read};
    const fcp = performance.getEntriesByName('first-contentful-paint')[0];
    return { ...r, fcpMs: fcp ? fcp.startTime : null, longTasks: window.benchLongTasks, rendering: window.benchRendering,
             presses: window.benchPresses }; })()`);
  read.before = read.longTasks.filter(([start]) => start < read.paintedMs).map(([, d]) => d);
  const after = read.longTasks.filter(([start]) => start >= read.paintedMs);
  read.after = after.map(([, d]) => d);
  // The program's start (its main()) is the task the page's ready moment falls in.
  const isStart = ([start, d]) => start <= read.readyMs && read.readyMs <= start + d + 1;
  read.startAfter = after.filter(isStart).map(([, d]) => d);
  // The others: what ran longest in the long animation frame each began.
  read.othersAfter = after.filter((task) => !isStart(task))
    .map(([start, d]) => {
      const frame = read.rendering.find(([at]) => Math.abs(at - start) < 1);
      return `${Math.round(d)} ms ${frame && frame[2] ? frame[2] : '(no script named)'}`;
    });
  read.renderingAfter = read.rendering.filter(([start, d]) => start >= read.paintedMs && d > 50).map(([, d]) => d);
  return read;
}

// A fresh profile: nothing cached, no service worker yet. The first load is cold; the second,
// in the same profile, warm (the site from its service worker).
async function coldAndWarm(url, kind, options) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 399, height: 279 });
    await page.evaluateOnNewDocument(watchMainThread);
    const cold = await load(page, url, kind, options);
    if (kind === board && url.startsWith('http')) {
      await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
        (await caches.keys()).length === 1, { timeout: 30000, polling: 200 });
    }
    const warm = await load(page, url, kind, options);
    return { cold, warm };
  } finally {
    await context.close();
  }
}

const singleUrl = pathToFileURL(path.join(build, 'Tallyo_47.html')).href;
const loads = { site: [], single: [], floor: [] };
for (let i = 0; i < runs; ++i) {
  loads.site.push(await coldAndWarm(server.url + 'site/', board));
  loads.single.push(await coldAndWarm(singleUrl, board));
  loads.floor.push(await coldAndWarm(server.url + 'floor/canvas-floor.html', floor));
}

const label = slowdown === 1 ? '' : ` (the CPU slowed ${slowdown} times)`;
console.log(`page opened to board painted, from the navigation's start${label}:`);
// The browser's own first contentful paint is when that frame was shown, which for the floor comes
// well after its frame's callbacks: it is given beside the board's, as a ratio too.
const fcpOf = (what, when) => loads[what].map((l) => l[when].fcpMs).filter((v) => v !== null);
const floorMedian = { cold: median(loads.floor.map((l) => l.cold.paintedMs)),
                      warm: median(loads.floor.map((l) => l.warm.paintedMs)) };
for (const [name, what] of [['site, from a local server', 'site'], ['one-file page, from disk', 'single'],
                            ['floor: canvas filled once', 'floor']]) {
  for (const when of ['cold', 'warm']) {
    const painted = loads[what].map((l) => l[when].paintedMs);
    const fcp = fcpOf(what, when), floorFcp = fcpOf('floor', when);
    const ratio = what === 'floor' ? '' : `, ${(median(painted) / floorMedian[when]).toFixed(2)} x the floor`;
    const fcpRatio = what === 'floor' || !fcp.length || !floorFcp.length ? ''
      : ` (${(median(fcp) / median(floorFcp)).toFixed(2)} x the floor's)`;
    console.log(`  ${(name + ', ' + when + ':').padEnd(36)}${summary(painted)}${ratio}; ` +
                `first contentful paint median ${fcp.length ? median(fcp).toFixed(1) : '-'} ms${fcpRatio}`);
  }
}

console.log(`the program ready to answer (its input handed over), from the navigation's start${label}:`);
for (const [name, what] of [['site', 'site'], ['one-file page', 'single']]) {
  for (const when of ['cold', 'warm']) {
    console.log(`  ${(name + ', ' + when + ':').padEnd(36)}${summary(loads[what].map((l) => l[when].readyMs))}`);
  }
}

const longest = (values) => (values.length ? Math.max(...values) : 0);
console.log(`long tasks on the main thread (over 50 ms), every run cold and warm${label}:`);
for (const [name, what] of [['site', 'site'], ['one-file page', 'single'], ['floor', 'floor']]) {
  const all = loads[what].flatMap((l) => [l.cold, l.warm]);
  const before = all.map((l) => l.before), after = all.map((l) => l.after);
  const start = what === 'floor' ? '' : `; ${all.flatMap((l) => l.startAfter).length} of them the program's start`;
  console.log(`  ${(name + ':').padEnd(15)}before the first paint: at most ${longest(before.flat()).toFixed(0)} ms ` +
              `(${median(before.map((b) => b.length))} tasks a load, median); after it, until loaded and 1 s more: ` +
              `${after.flat().length} tasks, the longest ${longest(after.flat()).toFixed(0)} ms${start}`);
  const others = all.flatMap((l) => l.othersAfter || []);
  if (what !== 'floor' && others.length > 0) console.log(`${' '.repeat(17)}the others: ${others.join('; ')}`);
}
console.log(`a frame's rendering (its animation-frame callbacks, style, layout, paint) over 50 ms after the first paint, every run cold and warm${label}:`);
for (const [name, what] of [['site', 'site'], ['one-file page', 'single'], ['floor', 'floor']]) {
  const rendering = loads[what].flatMap((l) => [...l.cold.renderingAfter, ...l.warm.renderingAfter]);
  console.log(`  ${(name + ':').padEnd(15)}${rendering.length} frames, the longest ${longest(rendering).toFixed(0)} ms`);
}

// Taps while the page loads: from the press to the frame that shows it.
const tapped = [];
for (let i = 0; i < Math.max(1, Math.ceil(runs / 2)); ++i) {
  const { cold } = await coldAndWarm(server.url + 'site/', board, { tap: true });
  tapped.push(...cold.presses);
  const single = await coldAndWarm(singleUrl, board, { tap: true });
  tapped.push(...single.cold.presses);
}
console.log(`a tap on tile 56 every 150 ms from the first paint until loaded, press to its frame${label}:`);
console.log(`  ${tapped.length} taps, site and one-file page: ` + (tapped.length ? summary(tapped) : '-'));

// Click to sound: from the release's event time to the first sound the tap hears. Each page is
// described by expressions: ready to be clicked, the tap cleared, and when it first heard sound.
async function clickToSound(url, { ready, clear, heard }, at) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 399, height: 279 });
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
  } finally {
    await context.close();
  }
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
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(visit.url);
  await page.waitForFunction(() => window.Tallyo && Tallyo.status.recordingsArrived === Tallyo.recordings.length, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await h.sleep(1000);
  await context.close();
}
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
