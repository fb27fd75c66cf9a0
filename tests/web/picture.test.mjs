// The opening picture, at device pixel ratios 1 and 2: every tile's centre at its picture colour,
// no caption inside any tile, every tile's raised bevel, and navy everywhere off the tiles.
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
