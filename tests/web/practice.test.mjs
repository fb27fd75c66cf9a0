// Practice on the page: ?practice=0-20 asks only 0 to 20 after the greeting, each question and
// result told in the page's live region as it is heard; a tap on the question's tile is praised
// (the praise heard sample for sample), a wrong one says itself before the question comes again;
// ?practice alone asks any number; a page without it is asked nothing; and the control beside the
// board, where the page leaves room for it, starts and leaves practice as F2 does.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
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

async function practising(address, options = {}) {
  const { page, errors } = await h.open(browser, server.url + address, options);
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

// Every way the board takes a tile takes an answer: a finger, the keys, a screen reader.
const answers = [
  ['a tap', { touch: true }, async (page, n) => page.touchscreen.tap(...(await h.pagePoint(page, h.tiles(96)[n].centre)))],
  ['typing its number', {}, (page, n) => page.keyboard.type(String(n))],
  ['a reader\'s press', {}, (page, n) => page.evaluate((i) => document.querySelectorAll('#tiles > *')[i].click(), n)],
];
for (const [how, options, answer] of answers) {
  test(`the question answered by ${how} is praised`, async () => {
    const { page, question } = await practising('index.html?practice=0-20', options);
    await h.waitForButtons(page);
    await answer(page, question);
    assert.equal(await nextPlayed(page, 2), 'PRAISE');
    assert.equal(await told(page), 'Right: ' + question);
  });
}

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

test('the control beside the board starts and leaves practice, and is there only beside it', async () => {
  const { page } = await h.open(browser, server.url + 'index.html', { width: 800, height: 400 });
  await h.waitForRecordings(page);
  await page.waitForFunction(() => Tallyo.status.played.length > 0, { timeout: 10000 });
  const box = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  }, selector);
  const [left, top, right, bottom] = await box('#practise');
  const [boardLeft, boardTop] = await box('#canvas');
  assert.ok(right <= boardLeft || bottom <= boardTop, `the control ${[left, top, right, bottom]} lies on the board`);
  const snapshot = await page.accessibility.snapshot({ interestingOnly: true });
  const named = [];
  const walk = (node) => { if (node.role === 'button' && node.name === 'Practice') named.push(node); (node.children || []).forEach(walk); };
  walk(snapshot);
  assert.equal(named.length, 1, 'a reader finds no button "Practice"');
  await page.click('#practise');
  const question = await nextPlayed(page, 1);
  assert.match(question, /^NUM_\d+$/);
  assert.equal(await told(page), 'Find ' + (await page.evaluate((n) => document.querySelectorAll('#tiles > *')[n].getAttribute('aria-label'),
                                                                  Number(question.slice(4)))));
  await page.click('#practise');
  assert.equal(await told(page), '');
  await page.click('#tiles > :nth-child(57)');  // where tile 56 is painted, at the page's scale
  assert.equal(await nextPlayed(page, 2), 'NUM_56');

  // Where the board fills the page, no room is left beside it: no control.
  const tight = await h.open(browser, server.url + 'index.html');
  assert.equal(await tight.page.evaluate(() => document.getElementById('practise').hidden), true);
});

// Firefox, headless, has no sound device to play to: what it says is read from the live region,
// which tells each question and result as the page says them.
test('in Firefox, a question is told, its tile is right and the next question follows', async () => {
  const firefox = await puppeteer.launch({ browser: 'firefox', headless: true, protocolTimeout: 60000,
                                           executablePath: process.env.TALLYO_FIREFOX || '/usr/bin/firefox-esr' });
  try {
    const page = await firefox.newPage();
    await page.setViewport({ width: 399, height: 279 });
    await page.goto(server.url + 'index.html?practice=0-20');
    const asked = async () => {
      await page.waitForFunction(() => /^Find /.test(document.getElementById('told').textContent), { timeout: 30000 });
      return Number((await told(page)).slice('Find '.length));
    };
    const question = await asked();
    assert.ok(question <= 20, `asked ${question}`);
    await clickTile(page, question);
    await page.waitForFunction((n) => document.getElementById('told').textContent === 'Right: ' + n, { timeout: 10000 },
                               question);
    const next = await asked();
    assert.ok(next <= 20 && next !== question, `then asked ${next}`);
  } finally {
    await firefox.close();
  }
});
