// The page as a screen reader on a Linux desktop meets it: Chromium (not headless; its
// accessibility tree reaches AT-SPI only so, with ACCESSIBILITY_ENABLED=1 and
// --force-renderer-accessibility) and Firefox, each on an X server on a private accessibility
// bus, the 113 tiles found there by name and place, and Orca saying the tiles that Tab and typed
// digits move to, also after a click beside the board. Orca's browse mode keeps the arrow keys
// for its own caret inside a web document; Tab and digits reach the page.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const python = '/usr/bin/python3';  // Debian's, which has pyatspi
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyo-web-reader-'));
const runtime = path.join(tmp, 'run'), said = path.join(tmp, 'said.txt');
const children = [];
let env, server, browser;

function start(argv, extra = {}, name = path.basename(argv[0])) {
  const out = fs.openSync(path.join(tmp, name + '.log'), 'a');
  const child = spawn(argv[0], argv.slice(1), { env: { ...env, ...extra }, stdio: ['ignore', out, out], detached: true });
  children.push(child);
  return child;
}

async function until(what, check, ms = 30000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await check()) return;
    await h.sleep(100);
  }
  throw new Error(what + " did not happen; Orca said:\n" + heard());
}

const heard = () => (fs.existsSync(said) ? fs.readFileSync(said, 'utf8') : '');

// An X server of its own (the display it picked read from -displayfd), a session bus, and
// at-spi2-core's launcher on it.
async function startDesktop() {
  fs.mkdirSync(runtime, { mode: 0o700 });
  fs.mkdirSync(path.join(tmp, 'home'));
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  children.push(xvfb);
  const display = await new Promise((resolve) => xvfb.stdout.once('data', (data) => resolve(':' + String(data).trim())));
  env = { ...process.env, DISPLAY: display, XDG_RUNTIME_DIR: runtime, HOME: path.join(tmp, 'home'),
          GSETTINGS_BACKEND: 'memory', DBUS_SESSION_BUS_ADDRESS: 'unix:path=' + path.join(runtime, 'bus') };
  delete env.AT_SPI_BUS_ADDRESS;
  delete env.NO_AT_BRIDGE;
  start(['dbus-daemon', '--session', '--nofork', '--address=' + env.DBUS_SESSION_BUS_ADDRESS]);
  await until('the session bus', () => fs.existsSync(path.join(runtime, 'bus')));
  start(['openbox']);
  start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately']);
}

// speech-dispatcher writing every utterance to `said`, as the desktop's Orca test has it, then Orca.
async function startOrca() {
  const conf = path.join(tmp, 'speechd');
  fs.mkdirSync(path.join(conf, 'modules'), { recursive: true });
  fs.writeFileSync(path.join(conf, 'speechd.conf'),
                   'AddModule "file" "sd_generic" "file.conf"\nDefaultModule file\nDefaultLanguage "en"\n' +
                   'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nLogDir "' + tmp + '"\n');
  const module = 'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> ' + said + '"\n' +
                 'AddVoice "en" "MALE1" "file"\nGenericLanguage "en" "en" "utf-8"\n';
  fs.writeFileSync(path.join(conf, 'modules', 'file.conf'), module);
  fs.writeFileSync(path.join(conf, 'file.conf'), module);
  const socket = path.join(runtime, 'speech-dispatcher', 'speechd.sock');
  fs.mkdirSync(path.dirname(socket), { recursive: true });
  start(['speech-dispatcher', '--run-single', '--timeout', '0', '--config-dir', conf, '--communication-method',
         'unix_socket', '--socket-path', socket]);
  await until('speech-dispatcher', () => fs.existsSync(socket));
  fs.mkdirSync(path.join(tmp, 'orca'));
  // Orca will not start while another of the same user runs anywhere on the machine (another
  // test's, on the shared machine): it is started again until it does, for two minutes.
  const end = Date.now() + 120000;
  for (;;) {
    const orca = start(['orca', '--user-prefs', path.join(tmp, 'orca')]);
    const gone = new Promise((resolve) => orca.once('exit', () => resolve(true)));
    const started = until('Orca', () => heard().includes('Screen reader on'), 60000).then(() => false);
    if (!(await Promise.race([started, gone]))) return;
    if (Date.now() > end) throw new Error('Orca did not start: another was running all along');
    await h.sleep(1000);
  }
}

// A click or a key from outside the browser, as a person's (x_input.py, through XTest).
const fromOutside = (...args) => new Promise((resolve, reject) => {
  execFile(python, [path.join(here, 'x_input.py'), ...args.map(String)], { env, timeout: 10000 },
           (error) => (error ? reject(error) : resolve()));
});

// Orca's words since `from` include these, in this order.
function saidInOrder(from, words) {
  let at = from;
  for (const word of words) {
    at = heard().indexOf(word, at);
    if (at < 0) return false;
    at += word.length;
  }
  return true;
}

// The page's controls as a reader finds them: [name, role, x, y, width, height] each, or none.
function findOnTheBus() {
  return new Promise((resolve) => {
    execFile(python, [path.join(here, 'atspi_page.py'), 'Tallyo_47'], { env, timeout: 60000 }, (error, stdout) =>
      resolve(error ? [] : stdout.trim().split('\n').map((l) => l.split('\t'))));
  });
}

// Each browser as a reader's user starts it: the page given as its first, so that the keyboard's
// focus starts in the page rather than in the address bar.
const browsers = {
  chromium: (url) => puppeteer.launch({
    executablePath: process.env.TALLYO_CHROMIUM || '/usr/bin/chromium', headless: false, protocolTimeout: 60000,
    env: { ...env, ACCESSIBILITY_ENABLED: '1' },
    // No offer to translate the page, which would take the focus away.
    args: ['--no-sandbox', '--disable-gpu', '--force-renderer-accessibility', '--window-position=0,0',
           '--window-size=800,600', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
           '--disable-features=Translate', url],
  }),
  // Firefox's accessibility reaches the bus through ATK's bridge, which it loads for a desktop
  // that asks for it.
  firefox: (url) => puppeteer.launch({
    browser: 'firefox', executablePath: process.env.TALLYO_FIREFOX || '/usr/bin/firefox-esr', headless: false,
    env: { ...env, GNOME_ACCESSIBILITY: '1' }, protocolTimeout: 60000, args: ['--width=800', '--height=600', url],
  }),
};

before(async () => {
  await startDesktop();
  await startOrca();
  server = await serve(h.site);
});

after(async () => {
  if (server) await server.close();
  for (const child of children.reverse()) {
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone already */ }
  }
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Each browser as a reader's user meets the board: tabbing and typing into it once the page has
// been read out, and tabbing into it after a click beside it (which must not leave the reader
// thinking its user is already on the first tile, and so say nothing of it).
for (const [name, launch] of Object.entries(browsers)) {
  test(`${name} puts the 113 tiles on the bus by name and place, and Orca says those Tab and digits reach`, async () => {
    browser = await launch(server.url);
    try {
      await readAloud(await tilesOnTheBus(name));
    } finally {
      await browser.close();
    }
  });
  test(`${name}: after a click beside the board, Orca says every tile Tab reaches, the first too`, async () => {
    browser = await launch(server.url);
    try {
      await tabAfterAClickBeside(await tilesOnTheBus(name));
    } finally {
      await browser.close();
    }
  });
}

// The page as opened, its buttons made, and the tiles as the bus has them, checked: {page, found}.
async function tilesOnTheBus(name) {
  let page;
  await until('the page', async () => (page = (await browser.pages()).find((p) => p.url().startsWith(server.url))));
  await h.waitForButtons(page, 30000);
  // A browser lays its tree out as it goes: asked until every tile has its place.
  // Firefox 153 may give the first tile no place (-1) until the page is laid out again: its place
  // is asked of Chromium alone. Firefox also reports no tile as showing: it takes what shows from
  // what the pointer could hit, and the buttons let the pointer through to the board (seen with
  // pyatspi: with the buttons hit-testable and the page laid out again, all 113 were showing).
  const first = name === 'firefox' ? 1 : 0;
  const placed = (f) => Number(f[4]) > 0 && Number(f[5]) > 0;
  let found = [];
  await until('every tile placed on the bus', async () => {
    found = await findOnTheBus();
    return found.length === 113 && found.slice(first).every(placed);
  }, 90000).catch(() => {});
  assert.equal(found.length, 113, found.map((f) => f[0]).join(' '));
  const names = [...Array(101).keys()].map(String).concat(['1000', '1000000'],
                                                          [...Array(9).keys()].map((i) => `${i + 1}-й`), ['Homepage']);
  assert.deepEqual(found.map((f) => f[0]), names);
  assert.deepEqual(found.map((f) => f[1]), Array(112).fill('push button').concat(['link']));
  // Places: on the screen, in board order (left to right within a row, rows downwards), none empty.
  const at = found.map((f) => f.slice(2).map(Number));
  for (const [x, y, w, hgt] of at.slice(first)) assert.ok(w > 0 && hgt > 0 && x >= 0 && y >= 0, `${x} ${y} ${w} ${hgt}`);
  for (let i = first; i < 2; ++i) assert.ok(at[i + 1][0] > at[i][0] && at[i + 1][1] === at[i][1], `tile ${i + 1} right of ${i}`);
  assert.ok(at[112][1] > at[1][1], 'the home tile below tile 1');
  return { page, found };
}

// Orca reads a page through once it has loaded, and may start again as the buttons appear:
// the keys come once it has finished, as a listener's would (pressed during that reading,
// the tile Tab reached went unsaid now and then).
async function orcaQuiet() {
  let last = heard(), quietSince = Date.now();
  await until('Orca quiet for two seconds', () => {
    if (heard() !== last) [last, quietSince] = [heard(), Date.now()];
    return Date.now() - quietSince >= 2000;
  }, 90000);
}

// Orca, reading as a blind user would: the keys go to the page, Orca says the tile they reach.
async function readAloud({ page }) {
  await orcaQuiet();
  const from = heard().length;
  const says = (words) => until(`Orca saying "${words}"`, () => heard().slice(from).includes(words));
  await page.keyboard.press('Tab');
  await says('0 push button');
  await page.keyboard.press('Tab');
  await says('1 push button');
  for (const digit of '56') await page.keyboard.press(digit);
  await says('56 push button');
}

// The steps of a reader's user who clicks the page to give it the keyboard, on the navy beside
// the board, then tabs: the click and the keys from outside the browser, Tab and Tab 700 ms apart.
async function tabAfterAClickBeside({ page, found }) {
  await orcaQuiet();
  // Screen points from the page's CSS pixels (a ratio of 1 here), by tile 1's place on the bus.
  const [beside, tile1] = await page.evaluate(() => {
    const board = document.getElementById('canvas').getBoundingClientRect();
    const tile = document.querySelectorAll('#tiles > *')[1].getBoundingClientRect();
    // In the margin the board leaves, at the side or above it.
    const point = board.left >= 4 ? [board.left / 2, board.top + board.height / 2]
                                  : [board.left + board.width / 2, board.top / 2];
    return [point, [tile.left, tile.top]];
  });
  const screen = [0, 1].map((i) => Math.round(beside[i] + Number(found[1][2 + i]) - tile1[i]));
  const clicked = page.evaluate(() => new Promise((resolve) => document.addEventListener('pointerdown',
    (event) => resolve(event.target.tagName.toLowerCase()), { once: true })));
  await fromOutside('click', ...screen);
  assert.equal(await clicked, 'body', 'the click was not beside the board');
  await h.sleep(1000);
  await orcaQuiet();
  const from = heard().length;
  await fromOutside('key', 'Tab');
  await h.sleep(700);
  await fromOutside('key', 'Tab');
  await until('Orca saying "0 push button" and then "1 push button"',
              () => saidInOrder(from, ['0 push button', '1 push button']));
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '1');
}
