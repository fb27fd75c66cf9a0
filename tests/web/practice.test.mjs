// Practice on the page: ?practice=0-20 asks only 0 to 20 after the greeting, each question and
// result told in the page's live region as it is heard; a tap on the question's tile is praised
// (the praise heard sample for sample), a wrong one says itself before the question comes again;
// ?practice alone asks any number; and a page without it is asked nothing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { serve } from './server.mjs';

let server, browser;
before(async () => {
  server = await serve(h.site);
  browser = await h.launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

async function clickTile(page, index) {
  await page.mouse.click(...(await h.pagePoint(page, h.tiles(96)[index].centre)));
}

const played = (page) => page.evaluate(() => Tallyo.status.played.slice());
const told = (page) => page.evaluate(() => document.getElementById('told').textContent);

// The played recording after the first `count`, once there is one.
async function nextPlayed(page, count) {
  await page.waitForFunction((n) => Tallyo.status.played.length > n, { timeout: 15000 }, count);
  return (await played(page))[count];
}

async function practising(address) {
  const { page, errors } = await h.open(browser, server.url + address);
  await h.waitForRecordings(page);
  assert.match(await nextPlayed(page, 0), /^GOOD_/);
  const question = await nextPlayed(page, 1);
  assert.match(question, /^NUM_\d+$/);
  return { page, errors, question: Number(question.slice(4)) };
}

test('?practice=0-20 asks a number from 0 to 20, told and heard; its tile is praised', async () => {
  const { page, errors, question } = await practising('index.html?tap&practice=0-20');
  assert.ok(question <= 20, `asked ${question}`);
  assert.equal(await told(page), 'Find ' + question);
  await page.evaluate(() => Tallyo.sound.clearHeard());
  await clickTile(page, question);
  assert.equal(await nextPlayed(page, 2), 'PRAISE');
  assert.equal(await told(page), 'Right: ' + question);
  const { rate, samples } = h.samplesOf('PRAISE');
  await h.waitHeard(page, rate, samples.length + 2000);
  assert.ok(h.findWhole(await h.heard(page, rate), samples) >= 0, 'PRAISE was not heard whole');
  const next = Number((await nextPlayed(page, 3)).slice(4));
  assert.ok(next <= 20 && next !== question, `then asked ${next}`);
  assert.deepEqual(errors, []);
});

test('a wrong tile says itself, then the question comes again', async () => {
  const { page, question } = await practising('index.html?practice=0-20');
  const wrong = question === 7 ? 8 : 7;
  await clickTile(page, wrong);
  assert.equal(await nextPlayed(page, 2), 'NUM_' + wrong);
  assert.equal(await told(page), wrong + ' is not it');
  assert.equal(await nextPlayed(page, 3), 'NUM_' + question);
  assert.equal(await told(page), 'Find ' + question);
});

test('?practice alone asks any number on the board', async () => {
  const { question } = await practising('index.html?practice');
  assert.ok(question >= 0 && question < 112, `asked ${question}`);
});

test('without practice the page asks nothing and tells nothing', async () => {
  const { page } = await h.open(browser, server.url + 'index.html');
  await h.waitForRecordings(page);
  await h.sleep(4000);  // past the greeting and the pause a first question would follow
  assert.deepEqual((await played(page)).filter((name) => !name.startsWith('GOOD_')), []);
  assert.equal(await told(page), '');
});
