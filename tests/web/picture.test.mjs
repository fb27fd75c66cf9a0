// The opening picture, at device pixel ratios 1 and 2: every tile's centre at its picture colour,
// no caption inside any tile, every tile's raised bevel, and navy everywhere off the tiles. And
// the picture the page paints on its first frame, before the program has arrived, is the
// program's own to the pixel, at any scale.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

for (const dpr of [1, 2]) {
  describe(`opening picture at ratio ${dpr}`, () => {
    let server, browser, page, errors, image;
    const dpi = 96 * dpr, tiles = h.tiles(dpi);
    before(async () => {
      server = await serve(h.site);
      browser = await h.launch();
      ({ page, errors } = await h.open(browser, server.url, { dpr }));
      image = await h.pixels(page);
    });
    after(async () => { await browser.close(); await server.close(); });

    test('the canvas is the board in device pixels', () => {
      assert.equal(image.width, h.scaled(h.designedWidth, dpi));
      assert.equal(image.height, h.scaled(h.designedHeight, dpi));
    });

    test('every tile centre shows the picture', () => {
      const bad = tiles.filter((t) => !h.same(image.at(...t.centre), t.pictureWhite ? h.white : h.navy))
        .map((t) => `tile ${t.index} centre ${t.centre}: ${image.at(...t.centre)}`);
      assert.deepEqual(bad, []);
    });

    test('no tile carries a caption', () => {
      const bad = [];
      for (const t of tiles) {
        const want = t.pictureWhite ? h.white : h.navy;
        for (let y = t.inner.top; y < t.inner.bottom; ++y)
          for (let x = t.inner.left; x < t.inner.right; ++x)
            if (!h.same(image.at(x, y), want)) { bad.push(`tile ${t.index} (${x},${y}) = ${image.at(x, y)}`); y = Infinity; break; }
      }
      assert.deepEqual(bad, []);
    });

    test('every tile has a raised bevel', () => {
      const bad = [];
      for (const t of tiles) {
        const right = t.x + t.width - 1, bottom = t.y + t.height - 1, b = t.bevel;
        const check = (x, y, want, edge) => {
          if (!h.same(image.at(x, y), want)) bad.push(`tile ${t.index} ${edge} (${x},${y}) = ${image.at(x, y)}`);
        };
        // Each edge is the scaled width of one designed pixel; corners where light meets dark are left open.
        for (let x = t.x; x < right - b + 1; ++x) check(x, t.y, h.highlight, 'top');
        for (let y = t.y; y < bottom - b + 1; ++y) check(t.x, y, h.highlight, 'left');
        for (let x = t.x + b; x <= right; ++x) check(x, bottom, h.shadow, 'bottom');
        for (let y = t.y + b; y <= bottom; ++y) check(right, y, h.shadow, 'right');
      }
      assert.deepEqual(bad.slice(0, 10), []);
    });

    test('everything off the tiles is navy', () => {
      const onTile = new Uint8Array(image.width * image.height);
      for (const t of tiles)
        for (let y = t.y; y < t.y + t.height; ++y) onTile.fill(1, y * image.width + t.x, y * image.width + t.x + t.width);
      const bad = [];
      for (let y = 0; y < image.height; ++y)
        for (let x = 0; x < image.width; ++x)
          if (!onTile[y * image.width + x] && !h.same(image.at(x, y), h.navy) && bad.length < 10) bad.push(`(${x},${y}) = ${image.at(x, y)}`);
      assert.deepEqual(bad, []);
    });

    test('the page raised no error', () => assert.deepEqual(errors, []));
  });
}

// The site and a browser for a suite, opened before it and closed after it.
function siteAndBrowser() {
  const opened = {};
  before(async () => {
    opened.server = await serve(h.site);
    opened.browser = await h.launch();
  });
  after(async () => { await opened.browser.close(); await opened.server.close(); });
  return opened;
}

const programScript = /\/tallyo47\.[0-9a-f]+\.js$/;

// A page of a context of its own at a view, every request answered by route: run(page, errors)
// on it, the context closed after.
async function onPage(browser, { width, height, dpr }, route, run) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    await page.setViewport({ width, height, deviceScaleFactor: dpr });
    await page.setRequestInterception(true);
    page.on('request', route);
    return await run(page, errors);
  } finally {
    await context.close();
  }
}

// The first pixels (at most ten) where two pictures of one size differ.
function differences(a, b) {
  const found = [];
  for (let y = 0; y < a.height && found.length < 10; ++y)
    for (let x = 0; x < a.width && found.length < 10; ++x)
      if (!h.same(a.at(x, y), b.at(x, y))) found.push(`(${x},${y}): ${a.at(x, y)} against ${b.at(x, y)}`);
  return found;
}

describe('the opening picture before the program', () => {
  const opened = siteAndBrowser();

  // The canvas as painted: by the page alone (the program's script never arrives, which the page
  // then says), or by the program once it has.
  function painted(view, withProgram) {
    const route = (request) => {
      if (!withProgram && programScript.test(request.url())) request.abort();
      else request.continue();
    };
    return onPage(opened.browser, view, route, async (page, errors) => {
      await page.goto(opened.server.url);
      await page.waitForFunction(withProgram ? 'Tallyo.status.paints > 0' : 'Tallyo.status.firstPaintMs !== null',
                                 { timeout: 20000 });
      const image = await h.pixels(page);
      const programPaints = await page.evaluate(() => Tallyo.status.paints);
      const expected = /Failed to load resource|The program did not load/;
      return { image, programPaints, errors: errors.filter((e) => !expected.test(e)) };
    });
  }

  // Whole ratios and fractional ones, where every edge's rounding shows, wide and tall.
  const views = [{ width: 399, height: 279, dpr: 1 }, { width: 399, height: 279, dpr: 2 },
                 { width: 1023, height: 767, dpr: 1.5 }, { width: 390, height: 844, dpr: 3 },
                 { width: 1280, height: 500, dpr: 1.25 }];
  for (const view of views) {
    test(`is the program's own to the pixel on a ${view.width} x ${view.height} page at ratio ${view.dpr}`, async () => {
      const alone = await painted(view, false), program = await painted(view, true);
      assert.equal(alone.programPaints, 0, 'the program painted, where it should not have been there');
      assert.deepEqual(alone.errors, []);
      const dpi = h.fittingDpi(view.width, view.height, view.dpr);
      assert.deepEqual([alone.image.width, alone.image.height],
                       [h.scaled(h.designedWidth, dpi), h.scaled(h.designedHeight, dpi)]);
      assert.deepEqual([program.image.width, program.image.height], [alone.image.width, alone.image.height]);
      assert.deepEqual(differences(alone.image, program.image), []);
    });
  }
});

describe('a press on the opening picture before the program', () => {
  const opened = siteAndBrowser();

  // The program's script and the font are held back: the page shows the press alone, then the
  // program arrives, takes the press over (the button still down) and paints; the captions are in
  // the browser's own sans-serif in both, as the font has not come.
  function pressedThenProgram(view, tileIndex) {
    let releaseProgram;
    const programHeld = new Promise((resolve) => { releaseProgram = resolve; });
    const route = (request) => {
      if (programScript.test(request.url())) programHeld.then(() => request.continue());
      else if (!/\/font\.[0-9a-f]+\.ttf$/.test(request.url())) request.continue();
    };
    return onPage(opened.browser, view, route, async (page, errors) => {
      await page.goto(opened.server.url, { waitUntil: 'domcontentloaded' });  // the load waits for the program
      await page.waitForFunction('Tallyo.status.firstPaintMs !== null', { timeout: 20000 });
      const opening = await h.pixels(page);
      const dpi = h.fittingDpi(view.width, view.height, view.dpr);
      await page.mouse.move(...await h.pagePoint(page, h.tiles(dpi)[tileIndex].centre));
      await page.mouse.down();
      await page.waitForFunction('Tallyo.status.pressesShownEarly === 1', { timeout: 10000 });
      const early = await h.pixels(page);
      const programPaintsThen = await page.evaluate(() => Tallyo.status.paints);
      releaseProgram();
      await page.waitForFunction('Tallyo.status.paints > 0', { timeout: 20000 });
      const program = await h.pixels(page);
      await page.mouse.up();
      return { opening, early, program, programPaintsThen, errors };
    });
  }

  // A number, an ordinal and the home tile, at whole and fractional ratios.
  const cases = [{ view: { width: 399, height: 279, dpr: 1 }, tile: 56 },
                 { view: { width: 399, height: 279, dpr: 2 }, tile: 104 },
                 { view: { width: 1023, height: 767, dpr: 1.5 }, tile: 112 },
                 { view: { width: 390, height: 844, dpr: 3 }, tile: 0 }];
  for (const { view, tile } of cases) {
    test(`shows tile ${tile} pressed as the program then paints it, on a ${view.width} x ${view.height} page at ratio ${view.dpr}`, async () => {
      const { opening, early, program, programPaintsThen, errors } = await pressedThenProgram(view, tile);
      assert.equal(programPaintsThen, 0, 'the program was there before the press was shown');
      assert.notDeepEqual(differences(early, opening), [], 'the press changed nothing on the page');
      const dpi = h.fittingDpi(view.width, view.height, view.dpr);
      assert.equal(h.boardMismatches(early, dpi, tile, h.red), '');
      assert.deepEqual(differences(early, program), []);
      assert.deepEqual(errors, []);
    });
  }
});
