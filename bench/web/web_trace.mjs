// Where the page's main thread goes after its first paint, from Chromium's own trace: the longest
// tasks after the first contentful paint, of any length (the long tasks web_bench counts are
// only those over 50 ms), each with what took most of it, for the one-file page, the site and the
// canvas floor, each load cold in a profile of its own. See bench/README.md.
//
//   node bench/web/web_trace.mjs <build dir of the web page> [RUNS=5] [--cpu-slowdown N] [--devtools-network]
//
// --devtools-network has DevTools watch the pages' requests, as puppeteer does by default and a
// child's browser never does.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import * as h from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/server.mjs';

const args = process.argv.slice(2);
const flag = (name) => {
  const at = args.indexOf(name);
  if (at >= 0) args.splice(at, 1);
  return at >= 0;
};
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [, value] = args.splice(at, 2);
  return Number(value);
};
const network = flag('--devtools-network');
const slowdown = option('--cpu-slowdown', 1);
const build = path.resolve(args[0] || 'build/web');
const runs = Number(args[1] || 5);
const here = path.dirname(new URL(import.meta.url).pathname);

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-web-trace-'));
fs.cpSync(path.join(build, 'site'), path.join(root, 'site'), { recursive: true });
fs.mkdirSync(path.join(root, 'floor'));
fs.copyFileSync(path.join(here, 'canvas-floor.html'), path.join(root, 'floor', 'canvas-floor.html'));
const server = await serve(root);
const browser = await h.launch({ network });
// The browser's audio service, started before anything is traced, as web_bench has it.
{
  const page = await browser.newPage();
  await page.evaluate(() => new AudioContext().close());
  await page.close();
}

const boardLoaded = 'window.Tallyo && Tallyo.status.recordingsDoneMs != null && Tallyo.canvas.fontReady';
const pages = {
  'one-file page': [pathToFileURL(path.join(build, 'Tallyo_47.html')).href, boardLoaded],
  site: [server.url + 'site/', boardLoaded],
  floor: [server.url + 'floor/canvas-floor.html', 'window.floor && window.floor.paintedMs !== null'],
};
const SHOWN = 3;  // tasks a load

// The renderer's main thread's tasks after the first contentful paint, longest first: {ms, at, what}.
function tasksAfterFirstPaint(events) {
  // Marked by the page's renderer on its main thread.
  const paint = events.find((e) => e.name === 'firstContentfulPaint');
  if (!paint) return [];
  const main = events.filter((e) => e.pid === paint.pid && e.tid === paint.tid && e.ph === 'X');
  const tasks = main.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.ts > paint.ts);
  return tasks.sort((a, b) => b.dur - a.dur).slice(0, SHOWN).map((task) => {
    // What took most of it: the innermost event that still covers most of it, and the longest of
    // the others.
    const inside = main.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur &&
                                      !['RunTask', 'ThreadControllerImpl::RunTask'].includes(e.name));
    const most = (e) => e.dur >= 0.8 * task.dur;
    const what = [inside.filter(most).sort((a, b) => a.dur - b.dur)[0],
                  inside.filter((e) => !most(e)).sort((a, b) => b.dur - a.dur)[0]]
      .filter(Boolean).map((e) => `${e.name} ${(e.dur / 1000).toFixed(1)}`);
    return { ms: task.dur / 1000, at: (task.ts - paint.ts) / 1000, what: what.join(', ') };
  });
}

const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'loading', 'toplevel', 'v8'];
try {
  const label = (slowdown === 1 ? '' : `, the CPU slowed ${slowdown} times`) + (network ? ', DevTools watching the requests' : '');
  console.log(`the longest main-thread tasks after the first contentful paint, cold${label}:`);
  for (const [name, [url, loaded]] of Object.entries(pages)) {
    const longest = [];
    console.log(`  ${name}:`);
    for (let run = 0; run < runs; ++run) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.setViewport({ width: 399, height: 279 });
        const session = await page.createCDPSession();
        await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
        await page.tracing.start({ categories });
        await page.goto(url);
        await page.waitForFunction(loaded, { timeout: 60000, polling: 50 });
        await h.sleep(1000);
        const tasks = tasksAfterFirstPaint(JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8')).traceEvents);
        if (tasks.length) longest.push(tasks[0].ms);
        console.log(`    load ${run + 1}: ` + tasks.map((t) => `${t.ms.toFixed(1)} ms at +${t.at.toFixed(0)} (${t.what})`).join('; '));
      } finally {
        await context.close();
      }
    }
    const sorted = [...longest].sort((a, b) => a - b);
    if (sorted.length) {
      console.log(`    the longest of each load: median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, ` +
                  `at most ${sorted[sorted.length - 1].toFixed(1)} ms`);
    }
  }
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
}
