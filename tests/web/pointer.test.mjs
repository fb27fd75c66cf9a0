// The board under the pointer, at device pixel ratios 1 and 2: movement off the tiles changes
// nothing; the first movement over a tile captions the board and lights that tile; a pressed
// tile (any button) shows red text, navy again on moving, and the tile goes back to navy on
// leaving; captions are as wide as their text; a touch tap acts as movement, press and release.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

let server;
before(async () => { server = await serve(h.site); });
after(async () => { await server.close(); });

for (const dpr of [1, 2]) {
  describe(`pointer at ratio ${dpr}`, () => {
    let browser;
    const dpi = 96 * dpr, tiles = h.tiles(dpi);
    before(async () => { browser = await h.launch(); });
    after(async () => { await browser.close(); });

    async function board() { return h.open(browser, server.url, { dpr }); }
    const moveTo = async (page, point) => page.mouse.move(...(await h.pagePoint(page, point)));

    test('movement off the tiles leaves the picture', async () => {
      const { page, errors } = await board();
      const t56 = tiles[56];
      // The margin, a gap between tiles, and below the board.
      for (const point of [[h.scaled(2, dpi), h.scaled(2, dpi)], [t56.x + t56.width, t56.centre[1]],
                           [t56.centre[0], h.scaled(277, dpi)]]) {
        await moveTo(page, point);
        const now = await h.pixels(page);
        assert.ok(h.same(now.at(...tiles[2].centre), h.white) && h.same(now.at(...tiles[0].centre), h.navy),
                  `the picture changed after a move to ${point}`);
        assert.equal(h.captionMismatch(now, tiles[0], h.navy, h.white) !== '', true, 'captions appeared');
      }
      assert.deepEqual(errors, []);
    });

    for (const index of [0, 56, 102, 112]) {
      test(`the first movement, onto tile ${index}, captions the board and lights it`, async () => {
        const { page, errors } = await board();
        await moveTo(page, tiles[index].centre);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, index), '');
        assert.deepEqual(errors, []);
      });
    }

    test('captions are as wide as their text', async () => {
      const { page } = await board();
      await moveTo(page, [h.scaled(2, dpi), h.scaled(2, dpi)]);
      await moveTo(page, tiles[0].centre);
      await moveTo(page, [h.scaled(2, dpi), h.scaled(2, dpi)]);
      await page.mouse.move(-1, -1);
      const image = await h.pixels(page);
      assert.equal(h.boardMismatches(image, dpi), '');
      const width = tiles.map((t) => { const f = h.examine(image, t, h.navy, h.white); return f.right - f.left + 1; });
      const widest = (from, to) => Math.max(...width.slice(from, to + 1));
      const narrowest = (from, to) => Math.min(...width.slice(from, to + 1));
      assert.ok(widest(0, 9) < narrowest(10, 99), 'a caption of 0-9 is as wide as one of 10-99');
      assert.ok(widest(10, 99) < width[100], 'a caption of 10-99 is as wide as that of 100');
      assert.ok(width[102] > width[100] + 10 * dpr, '"1000000" is not much wider than "100"');
      assert.ok(width[112] > width[102], '">>Homepage>>" is not wider than "1000000"');
    });

    for (const [button, name] of [['left', 'left'], ['middle', 'middle'], ['right', 'right']]) {
      test(`the ${name} button: red text, navy on moving, navy tile on leaving`, async () => {
        const { page, errors } = await board();
        const t = tiles[56];
        await moveTo(page, t.centre);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, 56), '', 'before pressing');
        await page.mouse.down({ button });
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, 56, h.red), '', 'held');
        await page.mouse.up({ button });
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, 56, h.red), '', 'let go, not yet moved');
        await moveTo(page, [t.centre[0] + 1, t.centre[1]]);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, 56), '', 'moved over the pressed tile');
        await moveTo(page, tiles[57].centre);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi, 57), '', 'moved on to tile 57');
        await moveTo(page, [h.scaled(2, dpi), h.scaled(2, dpi)]);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi), '', 'pointer in the margin');
        await page.mouse.move(-5, -5);
        assert.equal(h.boardMismatches(await h.pixels(page), dpi), '', 'pointer off the page');
        assert.deepEqual(errors, []);
      });
    }

    test('the hand over the tiles, the arrow off them', async () => {
      const { page } = await board();
      const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('canvas')).cursor);
      await moveTo(page, tiles[56].centre);
      assert.equal(await cursor(), 'pointer');
      await moveTo(page, [h.scaled(2, dpi), h.scaled(2, dpi)]);
      assert.equal(await cursor(), 'default');
    });

    test('a touch tap captions the board, speaks its tile, and leaves it unlit', async () => {
      const { page, errors } = await h.open(browser, server.url, { dpr, touch: true });
      await h.waitForRecordings(page);
      const t = tiles[56];
      await page.touchscreen.tap(...(await h.pagePoint(page, t.centre)));
      await page.waitForFunction(() => Tallyo.status.played.includes('NUM_56'), { timeout: 10000 });
      // The finger has gone: the tile had its press (red) and then the leave.
      assert.equal(h.boardMismatches(await h.pixels(page), dpi), '');
      assert.deepEqual(errors, []);
    });
  });
}
