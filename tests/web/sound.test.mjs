// What the page says, heard through its test tap (?tap: a worklet between the sources and the
// speakers, in an audio context at the recording's own rate), compared sample for sample with
// the recording's data chunk: a click, typed digits, a click cutting off the one before, the
// 32 kHz ordinals, the greeting at opening and how it gives way when sound is held back until
// the first touch, a recording asked for before it arrived, audio suspended behind the page's
// back, the audio session asked for playback where the browser has one, and a page with no
// audio at all.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

let server;
before(async () => { server = await serve(h.site); });
after(async () => { await server.close(); });

const tapped = () => server.url + 'index.html?tap';

async function clickTile(page, dpi, index) {
  await page.mouse.click(...(await h.pagePoint(page, h.tiles(dpi)[index].centre)));
}

// Holds back the page's requests for addresses that match until the function returned is called.
async function holdBack(page, address) {
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((done) => { release = done; });
  page.on('request', (request) => {
    if (address.test(request.url())) held.then(() => request.continue());
    else request.continue();
  });
  return release;
}

// Waits for the whole recording in what the tap heard at its rate; returns where it starts.
async function hearWhole(page, name) {
  const { rate, samples } = h.samplesOf(name);
  let at = -1;
  const deadline = Date.now() + 15000;
  while (at < 0 && Date.now() < deadline) {
    await h.sleep(250);
    at = h.findWhole(await h.heard(page, rate), samples);
  }
  return at;
}

for (const dpr of [1, 2]) {
  describe(`sound at ratio ${dpr}`, () => {
    let browser;
    const dpi = 96 * dpr;
    before(async () => { browser = await h.launch(); });
    after(async () => { await browser.close(); });

    async function board() {
      const opened = await h.open(browser, tapped(), { dpr });
      await h.waitForRecordings(opened.page);
      return opened;
    }

    test('the greeting plays when the page opens, exactly its samples', async () => {
      const { page, errors } = await board();
      await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
      const greeting = await page.evaluate(() => Tallyo.status.played[0]);
      assert.match(greeting, /^GOOD_(NIGT|MORN|NOON|EVEN)$/);
      assert.ok(await hearWhole(page, greeting) >= 0, `${greeting} was not heard whole`);
      assert.deepEqual(errors, []);
    });

    test('a click on tile 56 plays NUM_56, exactly its samples', async () => {
      const { page, errors } = await board();
      await page.evaluate(() => Tallyo.sound.clearHeard());
      await clickTile(page, dpi, 56);
      assert.ok(await hearWhole(page, 'NUM_56') >= 0, 'NUM_56 was not heard whole');
      assert.deepEqual(errors, []);
    });

    test('typed digits say their number: 4 2 at once, 7 after the pause', async () => {
      const { page } = await board();
      await page.evaluate(() => Tallyo.sound.clearHeard());
      await page.keyboard.type('42');
      assert.ok(await hearWhole(page, 'NUM_42') >= 0, 'NUM_42 was not heard whole');
      await page.keyboard.type('7');
      assert.ok(await hearWhole(page, 'NUM_7') >= 0, 'NUM_7 was not heard whole');
    });

    test('a second click cuts the first recording off', async () => {
      const { page } = await board();
      await clickTile(page, dpi, 56);  // the greeting is cut too
      await page.evaluate(() => Tallyo.sound.clearHeard());
      await clickTile(page, dpi, 100);
      const first = h.samplesOf('NUM_100').samples;
      await h.waitHeard(page, 22050, 4000);
      await clickTile(page, dpi, 7);
      const at = await hearWhole(page, 'NUM_7');
      assert.ok(at >= 0, 'NUM_7 was not heard whole');
      const samples = await h.heard(page, 22050);
      const start = h.findStart(samples, first);
      assert.ok(start >= 0, 'NUM_100 was not heard');
      const played = h.exactPrefix(samples, first, start);
      assert.ok(played >= 1000, `only ${played} samples of NUM_100 were heard exactly before the cut`);
      assert.ok(played < first.length - 1000, 'NUM_100 was heard to its end');
      assert.equal(h.findWhole(samples, first), -1, 'NUM_100 was heard whole');
    });

    test('the ordinals play at 32 kHz, exactly their samples', async () => {
      const { page } = await board();
      // The greeting plays at 22050 and may still be going on a loaded machine: let it end, so
      // that whatever is heard at 22050 from here on came with the ordinals.
      await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
      const greeting = await page.evaluate(() => Tallyo.status.played[0]);
      assert.ok(await hearWhole(page, greeting) >= 0, `${greeting} was not heard whole`);
      await page.evaluate(() => Tallyo.sound.clearHeard());
      for (const index of [103, 111]) {
        const name = 'NUM_' + index;
        assert.equal(h.samplesOf(name).rate, 32000);
        await clickTile(page, dpi, index);
        assert.ok(await hearWhole(page, name) >= 0, `${name} was not heard whole at 32000`);
      }
      // Their context runs at their rate, so they keep their pitch and length.
      assert.equal(await page.evaluate(() => Tallyo.sound.contexts.get(32000).sampleRate), 32000);
      assert.equal((await h.heard(page, 22050)).filter((s) => s !== 0).length, 0, 'they were heard at 22050');
    });

    test('a click before its recording has arrived speaks when it arrives', async () => {
      // A context of its own, where no service worker has kept the recordings yet.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 399, height: 279, deviceScaleFactor: dpr });
      // The page's own fetches, not the service worker's, are the ones held back here.
      await page.setBypassServiceWorker(true);
      const release = await holdBack(page, /\/NUM_56\.[0-9a-f]+\.flac$/);
      await page.goto(tapped());
      await page.waitForFunction(() => window.Tallyo && Tallyo.status.recordingsArrived === Tallyo.recordings.length - 1,
                                 { timeout: 30000 });
      await clickTile(page, dpi, 56);
      await h.sleep(500);
      assert.ok(!(await page.evaluate(() => Tallyo.status.played.includes('NUM_56'))), 'played before it arrived');
      release();
      await page.waitForFunction(() => Tallyo.status.played.includes('NUM_56'), { timeout: 10000 });
      assert.ok(await hearWhole(page, 'NUM_56') >= 0, 'NUM_56 was not heard whole');
      await context.close();
    });

    test('a click on the opening picture before the program has arrived speaks once it has', async () => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 399, height: 279, deviceScaleFactor: dpr });
      const release = await holdBack(page, /\/tallyo47\.[0-9a-f]+\.js$/);
      await page.goto(tapped(), { waitUntil: 'domcontentloaded' });  // the load waits for the program
      await page.waitForFunction(() => window.Tallyo && Tallyo.status.firstPaintMs !== null, { timeout: 20000 });
      await clickTile(page, dpi, 56);
      assert.equal(await page.evaluate(() => Tallyo.ready), false, 'the program was there before the click');
      release();
      await page.waitForFunction(() => Tallyo.status.played.includes('NUM_56'), { timeout: 20000 });
      assert.ok(await hearWhole(page, 'NUM_56') >= 0, 'NUM_56 was not heard whole');
      // The movement before the press captioned the board: tile 2, white in the picture, is navy
      // now, and tile 56 under the pointer is lit.
      const image = await h.pixels(page);
      const corner = (index) => image.at(h.tiles(dpi)[index].inner.left, h.tiles(dpi)[index].inner.top);
      assert.deepEqual([corner(2), corner(56)], [h.navy, h.white]);
      await context.close();
    });

    test('audio suspended behind the page speaks again at the next click', async () => {
      const { page } = await board();
      await page.evaluate(() => Promise.all([...Tallyo.sound.contexts.values()].map((c) => c.suspend())));
      await page.evaluate(() => Tallyo.sound.clearHeard());
      await clickTile(page, dpi, 56);
      assert.ok(await hearWhole(page, 'NUM_56') >= 0, 'NUM_56 was not heard after the suspension');
    });
  });
}

describe('sound held back until the first touch or key', () => {
  let browser;
  before(async () => { browser = await h.launch({ autoplay: false }); });
  after(async () => { await browser.close(); });

  // Puppeteer runs its page functions as a user's gesture, which would let the sound go: until
  // the first touch or key the page is only asked through the protocol, as no gesture.
  async function openUntouched(touch) {
    const page = await browser.newPage();
    const errors = h.watchErrors(page);
    await page.setViewport({ width: 399, height: 279, hasTouch: touch, isMobile: touch });
    await page.goto(tapped());
    const session = await page.createCDPSession();
    const ready = 'window.Tallyo && Tallyo.status.paints > 0 && Tallyo.sound.wanted !== null && ' +
                  'Tallyo.status.recordingsArrived === Tallyo.recordings.length';
    for (const deadline = Date.now() + 30000; ;) {
      const { result } = await session.send('Runtime.evaluate', { expression: ready, returnByValue: true, userGesture: false });
      if (result.value === true) break;
      assert.ok(Date.now() < deadline, 'the page did not get ready');
      await h.sleep(100);
    }
    await session.detach();
    return { page, errors };
  }

  // A mouse press lets sound go as it goes down; a finger as it lifts.
  for (const [how, touch, press] of [
    ['a tap', true, async (page, point) => page.touchscreen.tap(...point)],
    ['a press held a while', false, async (page, point) => {
      await page.mouse.move(...point);
      await page.mouse.down();
      await h.sleep(700);
      await page.mouse.up();
    }]]) {
    test(`a first touch on a tile, ${how}, plays its number, not the greeting`, async () => {
      const { page, errors } = await openUntouched(touch);
      await press(page, h.tiles(96)[56].centre.map((v) => v + 0.5));
      await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
      await h.sleep(500);
      assert.deepEqual(await page.evaluate(() => Tallyo.status.played), ['NUM_56']);
      assert.ok(await hearWhole(page, 'NUM_56') >= 0, 'NUM_56 was not heard whole');
      assert.deepEqual(errors.filter((e) => !/AudioContext/.test(e)), []);
    });
  }

  test('a first tap off the tiles plays the greeting held back', async () => {
    const { page } = await openUntouched(true);
    await page.touchscreen.tap(2.5, 2.5);
    await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
    const played = await page.evaluate(() => Tallyo.status.played);
    assert.match(played[0], /^GOOD_/);
    assert.ok(await hearWhole(page, played[0]) >= 0, `${played[0]} was not heard whole`);
  });

  test('a first key plays the greeting held back', async () => {
    const { page } = await openUntouched(false);
    await page.keyboard.press('Home');
    await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
    const played = await page.evaluate(() => Tallyo.status.played);
    assert.match(played[0], /^GOOD_/);
    assert.ok(await hearWhole(page, played[0]) >= 0, `${played[0]} was not heard whole`);
  });
});

describe('the audio session', () => {
  // Safari's navigator.audioSession, which no browser here has: a stand-in that notes each type
  // set and how many audio contexts the page had made by then; or none at all.
  function standIn(present) {
    window.sessionLog = [];
    let contexts = 0;
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...options) { super(...options); ++contexts; }
    };
    delete Navigator.prototype.audioSession;
    if (!present) return;
    let type = 'auto';
    const session = {};
    Object.defineProperty(session, 'type', {
      get: () => type,
      set: (value) => { type = value; window.sessionLog.push([value, contexts]); },
    });
    Object.defineProperty(Navigator.prototype, 'audioSession', { get: () => session, configurable: true });
  }

  for (const [how, present, log] of [['where the browser has one, is asked for playback before any sound', true, [['playback', 0]]],
                                     ['where it has none, is not missed', false, []]]) {
    test(how, async () => {
      const browser = await h.launch();
      try {
        const page = await browser.newPage();
        const errors = h.watchErrors(page);
        await page.evaluateOnNewDocument(standIn, present);
        await page.setViewport({ width: 399, height: 279 });
        await page.goto(tapped());
        await page.waitForFunction(() => window.Tallyo && Tallyo.status.played.length > 0, { timeout: 30000 });
        const greeting = await page.evaluate(() => Tallyo.status.played[0]);
        assert.ok(await hearWhole(page, greeting) >= 0, `${greeting} was not heard whole`);
        assert.deepEqual(await page.evaluate(() => window.sessionLog), log);
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });
  }
});

describe('a page with no audio at all', () => {
  test('shows and answers the board, silently and without an error', async () => {
    const browser = await h.launch();
    try {
      const page = await browser.newPage();
      const errors = h.watchErrors(page);
      await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
      await page.setViewport({ width: 399, height: 279 });
      await page.goto(server.url);
      await page.waitForFunction(() => window.Tallyo && Tallyo.status.paints > 0, { timeout: 20000 });
      await clickTile(page, 96, 56);
      await page.keyboard.type('42');
      assert.equal(h.boardMismatches(await h.pixels(page), 96, 42), '');
      assert.deepEqual(await page.evaluate(() => Tallyo.status.played), []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
});
