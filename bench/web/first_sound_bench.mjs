// The first sound a page makes, heard at a sound server: from the first click on tile 56 (the
// browser's first sound since it started) to its first sample at the sink, in Firefox and in
// Chromium, for the site, the one-file page and first-sound-floor.html beside them, round by
// round: the pages clicked once they have their recordings, and clicked the moment the program
// is ready. See bench/README.md.
//
//   node bench/web/first_sound_bench.mjs <build dir of the web page> [RUNS=5] [firefox|chromium]
//
// A private PulseAudio with one null sink, `bench`, whose monitor is recorded with parec (22050
// Hz mono, 1 ms fragments): a sample's time is its index over the rate from an origin fixed by
// the fragments that came soonest. Each load is in a browser started for it, with its own
// profile, and audio held back until a gesture as browsers have it by default; the click comes
// once the page has its recordings (the floor: its one recording decoded) and a second more.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from '../../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import * as h from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/server.mjs';

const args = process.argv.slice(2);
const build = path.resolve(args[0] || 'build/web');
const runs = Number(args[1] || 5);
const browsersAsked = args[2] ? [args[2]] : ['firefox', 'chromium'];
const here = path.dirname(new URL(import.meta.url).pathname);
const RATE = 22050;
const LOUD = 64;  // a sample past this (of 32768) is sound; the sink is silent otherwise

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-first-sound-'));
fs.cpSync(path.join(build, 'site'), path.join(root, 'site'), { recursive: true });
fs.mkdirSync(path.join(root, 'floor'));
fs.copyFileSync(path.join(here, 'first-sound-floor.html'), path.join(root, 'floor', 'first-sound-floor.html'));
const recording56 = fs.readdirSync(path.join(build, 'site', 'recordings')).find((name) => /^NUM_56[-.]/.test(name));
fs.copyFileSync(path.join(build, 'site', 'recordings', recording56), path.join(root, 'floor', 'recording.flac'));
const children = [];

// ---- The sound server and what its sink plays.
const runtime = path.join(root, 'run');
fs.mkdirSync(runtime, { mode: 0o700 });
const socket = path.join(runtime, 'pulse', 'native');
fs.mkdirSync(path.dirname(socket));
fs.writeFileSync(path.join(root, 'default.pa'),
                 'load-module module-null-sink sink_name=bench norewinds=1\nset-default-sink bench\n' +
                 `load-module module-native-protocol-unix socket=${socket} auth-anonymous=1\n`);
const soundEnv = { ...process.env, PULSE_SERVER: 'unix:' + socket, XDG_RUNTIME_DIR: runtime };
function start(argv, env = soundEnv) {
  const child = spawn(argv[0], argv.slice(1), { env, stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  children.push(child);
  return child;
}
start(['pulseaudio', '-n', '-F', path.join(root, 'default.pa'), '--daemonize=no', '--exit-idle-time=-1',
       '--use-pid-file=no']);
for (let i = 0; !fs.existsSync(socket); ++i) {
  if (i > 100) throw new Error('PulseAudio did not start');
  await h.sleep(100);
}

const monitor = { samples: [], fragments: [] };  // fragments: [arrival ms, samples so far]
{
  const parec = start(['parec', '-d', 'bench.monitor', '--raw', '--format=s16le', `--rate=${RATE}`, '--channels=1',
                       '--latency-msec=1']);
  let odd = null;
  parec.stdout.on('data', (chunk) => {
    const now = performance.now();
    if (odd) chunk = Buffer.concat([odd, chunk]);
    const whole = chunk.length & ~1;
    odd = whole < chunk.length ? chunk.subarray(whole) : null;
    for (let i = 0; i < whole; i += 2) monitor.samples.push(chunk.readInt16LE(i));
    monitor.fragments.push([now, monitor.samples.length]);
  });
  await h.sleep(1000);
}

// When sample `index` was at the sink: its fragment's soonest arrival, less what came after it
// at the sink's pace, over the fragments of the second around it.
function sampleTime(index) {
  let origin = Infinity;
  for (const [arrival, count] of monitor.fragments) {
    if (Math.abs(count - index) < RATE) origin = Math.min(origin, arrival - count / RATE * 1000);
  }
  return origin + index / RATE * 1000;
}

async function quietFor(ms) {
  for (;;) {
    let last = monitor.samples.length - 1;
    while (last >= 0 && Math.abs(monitor.samples[last]) <= LOUD) --last;
    if ((monitor.samples.length - 1 - last) / RATE * 1000 >= ms) return;
    await h.sleep(20);
  }
}

async function firstSoundAfter(from, ms = 6000) {
  const end = performance.now() + ms;
  for (let at = from; performance.now() < end; await h.sleep(20)) {
    for (; at < monitor.samples.length; ++at) if (Math.abs(monitor.samples[at]) > LOUD) return at;
  }
  return -1;
}

// ---- The browsers, each started for one load.
const launchers = {
  firefox: () => puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
                                    env: soundEnv, protocolTimeout: 60000 }),
  // Chromium's puppeteer mutes audio unless told not to; headless, Chromium lets pages play at once
  // unless told to keep sound back for a gesture, as it does on a desktop.
  chromium: () => puppeteer.launch({ executablePath: process.env.TALLYO_CHROMIUM || '/usr/bin/chromium',
                                     headless: true, env: soundEnv, protocolTimeout: 60000,
                                     ignoreDefaultArgs: ['--mute-audio'],
                                     args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=document-user-activation-required'] }),
};

const server = await serve(root);
// What the bench waits for, as the page's own script sees it. Looked at by a script installed
// before the page's own, which calls back into the bench: asking the page from the bench
// (puppeteer's evaluate) would count as a gesture in both browsers and let sound start before it.
const loaded = 'window.Tallyo && Tallyo.status.recordingsArrived === Tallyo.recordings.length';
const ready = 'window.Tallyo && Tallyo.status.readyMs !== null';
const siteUrl = server.url + 'site/', singleUrl = pathToFileURL(path.join(build, 'Tallyo_47.html')).href;
// Each as [url, what it waits for, how long it waits after that]: the pages clicked once loaded
// and a second more, and the moment the program is ready (their recordings still on their way).
const loads = {
  'site, loaded': [siteUrl, loaded, 1000],
  'one-file page, loaded': [singleUrl, loaded, 1000],
  'site, at ready': [siteUrl, ready, 0],
  'one-file page, at ready': [singleUrl, ready, 0],
  'floor': [server.url + 'floor/first-sound-floor.html', 'window.floor && window.floor.ready', 1000],
};

// {held}: resolves, once the page holds `condition`, to whether it had played anything by then (a
// page let play at once greets).
async function whenThePageHolds(page, condition) {
  let tell;
  const held = new Promise((resolve) => { tell = resolve; });
  await page.exposeFunction('benchTell', (played) => tell(played));
  await page.evaluateOnNewDocument(`(function look() {
    if (${condition}) benchTell(window.Tallyo ? Tallyo.status.played.length > 0 : false);
    else setTimeout(look, 10);
  })();`);
  return { held };
}

async function firstSound(browserName, [url, condition, wait]) {
  const browser = await launchers[browserName]();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 399, height: 279 });
    const { held } = await whenThePageHolds(page, condition);
    await page.goto(url);
    const greeted = await Promise.race([held, h.sleep(30000).then(() => { throw new Error(url + ': ' + condition); })]);
    await h.sleep(wait);
    if (greeted) await quietFor(300);
    // The board fills a page of its designed size from its corner: tile 56's centre, on either page.
    const [x, y] = h.tiles(96)[56].centre.map((v) => v + 0.5);
    const from = monitor.samples.length;
    const clicked = performance.now();
    await page.mouse.click(x, y);
    const at = await firstSoundAfter(from);
    if (at < 0) return null;
    await h.sleep(1500);  // played out
    // A greeting that began on its own as the click came is what was heard first: told apart.
    const before56 = await page.evaluate(() => (window.Tallyo ? Tallyo.status.played.indexOf('NUM_56') : 0));
    return { ms: sampleTime(at) - clicked, greeted: greeted || before56 !== 0 };
  } finally {
    await browser.close();
  }
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
try {
  for (const browserName of browsersAsked) {
    const heard = Object.fromEntries(Object.keys(loads).map((name) => [name, []]));
    const greeted = Object.fromEntries(Object.keys(loads).map((name) => [name, 0]));
    let unheard = 0;
    for (let round = 0; round < runs; ++round) {
      for (const [name, load] of Object.entries(loads)) {
        const result = await firstSound(browserName, load);
        if (result === null) {
          ++unheard;
          continue;
        }
        heard[name].push(result.ms);
        if (result.greeted) ++greeted[name];
      }
    }
    console.log(`${browserName}: the first click on 56 to its first sample at the sink, ${runs} rounds` +
                (unheard ? ` (${unheard} loads heard nothing)` : ''));
    for (const [name, values] of Object.entries(heard)) {
      if (values.length === 0) continue;
      const s = sorted(values);
      const over = name === 'floor' || heard.floor.length === 0 ? ''
        : `, ${(median(values) - median(heard.floor)).toFixed(0)} ms over the floor`;
      const after = greeted[name] ? ` (${greeted[name]} after the greeting, which the browser let play at once)` : '';
      console.log(`  ${name.padEnd(24)} median ${median(values).toFixed(0)} ms (${s.map((v) => v.toFixed(0)).join(', ')})` +
                  over + after);
    }
  }
} finally {
  await server.close();
  for (const child of children.reverse()) {
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
  }
  fs.rmSync(root, { recursive: true, force: true });
}
