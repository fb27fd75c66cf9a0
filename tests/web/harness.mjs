// What the web page's tests share: a headless Chromium, the page opened at a size and a device
// pixel ratio, the canvas's pixels, the board's geometry written down from the design (not from
// the program's tables), and the recordings' own samples to compare what was heard with.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const site = process.env.TALLYO_WEB_SITE;
export const singlePage = process.env.TALLYO_WEB_SINGLE;
export const recordingsDir = process.env.TALLYO_RECORDINGS;
const chromium = process.env.TALLYO_CHROMIUM || '/usr/bin/chromium';

// autoplay: whether the page may start sound before a touch or key, as an installed page may.
// network: whether DevTools watches the page's requests, as the tests' waits on them need. It
// keeps every document's bytes while it does, decoding a page once more as it finishes loading.
export async function launch({ autoplay = true, network = true } = {}) {
  const args = ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none', '--disable-lcd-text'];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 60000,
                           networkEnabled: network });
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Collects the page's uncaught errors; a test ends by expecting none.
export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  return errors;
}

// Opens the page and waits for the board's first paint.
export async function open(browser, url, { width = 399, height = 279, dpr = 1, touch = false } = {}) {
  const page = await browser.newPage();
  const errors = watchErrors(page);
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch, isMobile: touch });
  await page.goto(url);
  await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0, { timeout: 20000 });
  return { page, errors };
}

// The tiles' buttons exist: the page makes them after its first paint, and on a busy machine that
// is well after the paint a test waits for.
export function waitForButtons(page, timeout = 20000) {
  return page.waitForFunction(() => window.Tallyo && Tallyo.status.buttonsMs !== null, { timeout });
}

export function waitForRecordings(page) {
  return page.waitForFunction(() => Tallyo.status.recordingsArrived === Tallyo.recordings.length,
                              { timeout: 30000 });
}

// Two animation frames: any paint asked for by the last input has been made.
export function settled(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The canvas as drawn, in device pixels: {width, height, at(x, y) -> [r, g, b]}.
export async function pixels(page) {
  await settled(page);
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < image.data.length; i += 65536)
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 65536));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  const bytes = Buffer.from(data, 'base64');
  return { width, height, at: (x, y) => { const i = (y * width + x) * 4; return [bytes[i], bytes[i + 1], bytes[i + 2]]; } };
}

// ---- The board as designed: 13 columns of 30-pixel cells from (5, 5), tiles of 29 pixels.
export const navy = [0, 0, 128], white = [255, 255, 255], red = [255, 0, 0];
export const highlight = [255, 255, 255], shadow = [160, 160, 160];
export const designedWidth = 399, designedHeight = 279;
const picture = ['..#..........', '..#..########', '#####........', '..#..########', '..#..........',
                 '#############', '.............', '#############', '.............'];

function span(row, column) {
  if (row === 7 && column === 11) return 2;
  if (row === 8 && column === 9) return 4;
  return 1;
}

// Designed pixels to device pixels at a DPI, rounding as the desktop's scaling does.
export function scaled(value, dpi) { return Math.floor((value * dpi + 48) / 96); }

// All 113 tiles in index order, in device pixels at the DPI.
export function tiles(dpi = 96) {
  const out = [];
  for (let row = 0; row < 9; ++row) {
    for (let column = 0; column < 13;) {
      const s = span(row, column), x = 5 + 30 * column, y = 5 + 30 * row;
      const left = scaled(x, dpi), top = scaled(y, dpi);
      out.push({ index: out.length, row, column, pictureWhite: picture[row][column] === '#',
                 x: left, y: top, width: scaled(x + 30 * s - 1, dpi) - left, height: scaled(y + 29, dpi) - top,
                 bevel: scaled(x + 1, dpi) - left,
                 // Inside the bevel: each of its edges is one designed pixel, scaled on its own.
                 inner: { left: scaled(x + 1, dpi), top: scaled(y + 1, dpi),
                          right: scaled(x + 30 * s - 2, dpi), bottom: scaled(y + 28, dpi) },
                 centre: [left + Math.floor((scaled(x + 30 * s - 1, dpi) - left) / 2),
                          top + Math.floor((scaled(y + 29, dpi) - top) / 2)] });
      column += s;
    }
  }
  return out;
}

// The DPI at which the board fills a page of that size, keeping its shape.
export function fittingDpi(width, height, dpr) {
  return Math.floor(96 * Math.min(width * dpr / designedWidth, height * dpr / designedHeight));
}

// Where a device pixel of the canvas is in the page's CSS pixels, for the mouse.
export async function pagePoint(page, [x, y]) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / document.getElementById('canvas').width };
  });
  return [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
}

export const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// Where c lies between bg (0) and fg (1), or -1 when it is off that line: anti-aliased text.
function blendPosition(c, bg, fg, tolerance = 4) {
  const d = [0, 1, 2].map((i) => fg[i] - bg[i]), v = [0, 1, 2].map((i) => c[i] - bg[i]);
  let widest = 0;
  for (let i = 1; i < 3; ++i) if (Math.abs(d[i]) > Math.abs(d[widest])) widest = i;
  const a = v[widest] / d[widest];
  if (a < -0.02 || a > 1.02) return -1;
  for (let i = 0; i < 3; ++i) if (Math.abs(v[i] - a * d[i]) > tolerance) return -1;
  return Math.min(1, Math.max(0, a));
}

// A tile's interior (inside its bevel): plain background, text at its colour, blends of the two,
// and anything else (stray); with the columns the text spans.
export function examine(image, tile, bg, fg) {
  const found = { background: 0, text: 0, blend: 0, stray: 0, firstStray: null, left: Infinity, right: -1 };
  for (let y = tile.inner.top; y < tile.inner.bottom; ++y) {
    for (let x = tile.inner.left; x < tile.inner.right; ++x) {
      const c = image.at(x, y);
      if (same(c, bg)) { ++found.background; continue; }
      const a = blendPosition(c, bg, fg);
      if (a >= 0.8) {
        ++found.text;
        found.left = Math.min(found.left, x);
        found.right = Math.max(found.right, x);
      } else if (a >= 0) {
        ++found.blend;
      } else if (found.stray++ === 0) {
        found.firstStray = `(${x},${y}) = ${c}`;
      }
    }
  }
  return found;
}

// '' when the tile shows some text of fg on bg and nothing else; else what is wrong.
export function captionMismatch(image, tile, bg, fg) {
  const f = examine(image, tile, bg, fg);
  if (f.text > 0 && f.stray === 0 && f.background > f.text + f.blend) return '';
  return `tile ${tile.index}: expected ${fg} text on ${bg}: ${f.background} background, ${f.text} text, ` +
         `${f.blend} blended, ${f.stray} other${f.firstStray ? ' (first ' + f.firstStray + ')' : ''}`;
}

// Every tile captioned: navy with white text, except the hot one (white, with hotText).
export function boardMismatches(image, dpi, hot = -1, hotText = navy) {
  const bad = [];
  for (const tile of tiles(dpi)) {
    const why = tile.index === hot ? captionMismatch(image, tile, white, hotText)
                                   : captionMismatch(image, tile, navy, white);
    if (why) bad.push(why);
  }
  return bad.slice(0, 10).join('\n');
}

// ---- The recordings.

// The 16-bit samples of a recording's data chunk, as the program carries them.
export function samplesOf(name) {
  const data = fs.readFileSync(path.join(recordingsDir, name + '.wav'));
  let at = 12, rate = 0;
  while (at + 8 <= data.length) {
    const chunk = data.toString('latin1', at, at + 4), size = data.readUInt32LE(at + 4);
    if (chunk === 'fmt ') rate = data.readUInt32LE(at + 12);
    if (chunk === 'data') {
      const samples = [];
      for (let i = 0; i + 1 < size; i += 2) samples.push(data.readInt16LE(at + 8 + i));
      return { rate, samples };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(name + ': no data chunk');
}

// What the page's tap heard at a rate, as 16-bit samples.
export function heard(page, rate) { return page.evaluate((r) => Tallyo.sound.heardSamples(r), rate); }

// Where the whole recording lies in what was heard, sample for sample; -1 when it does not.
export function findWhole(heardSamples, recording) {
  const n = recording.length;
  for (let start = 0; start + n <= heardSamples.length; ++start) {
    let k = 0;
    while (k < n && heardSamples[start + k] === recording[k]) ++k;
    if (k === n) return start;
  }
  return -1;
}

// Where the recording starts in what was heard: its first 64 samples from its first sound.
export function findStart(heardSamples, recording) {
  const from = recording.findIndex((s) => s !== 0);
  const head = recording.slice(from, from + 64);
  const at = findWhole(heardSamples, head);
  return at < 0 ? -1 : at - from;
}

// How many of the recording's first samples were heard exactly from a start, at most.
export function exactPrefix(heardSamples, recording, start) {
  let k = 0;
  while (start + k < heardSamples.length && k < recording.length && heardSamples[start + k] === recording[k]) ++k;
  return k;
}

// Waits until the tap has heard at least count samples at the rate, and then a little more
// silence-free time, so that what follows the recording is in too.
export async function waitHeard(page, rate, count, timeout = 15000) {
  await page.waitForFunction((r, c) => Tallyo.sound.heard.get(r) &&
    Tallyo.sound.heard.get(r).reduce((n, block) => n + block.length, 0) >= c, { timeout }, rate, count);
}
