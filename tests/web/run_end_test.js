// The end of a run's additions and the setting that goes with them: the deal of the day on a
// date the page's clock is set to, dealt as the native program deals it, with its date in the
// deal line beside where the win slipped away, `Share` (the clipboard where there is no share
// sheet) and `Today's deal`; and `Winnable deals only`, kept for the next visit.
'use strict';

const { spawnSync } = require('child_process');
const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, idle, typeWhenIdle: type } = require('./browser');

const args = options(['build', 'native']);
const site = path.resolve(args.build, 'site');
// The deal of 2027-01-03, as the program's own tests have it.
const kDayDeal = 15493319;

// No instructions, a pass at every prompt to the edge, then no other game.
async function passOneGame(page) {
  await type(page, 'n\r');
  for (let pass = 0; pass < 7; ++pass) {
    await type(page, '\r');
  }
  await type(page, 'n\r');
  await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
}

// The same game played by the native program, through its plain front: its exit line.
function nativeLine(deal) {
  const result = spawnSync(args.native, ['--plain', '--quiet', '--no-record', '--deal',
    String(deal)], { input: 'n\n' + '\n'.repeat(7) + 'n\n', encoding: 'utf8' });
  assert.strictEqual(result.status, 0, result.stderr);
  return result.stdout.trimEnd().split('\n').pop();
}

function dealLines(page) {
  return page.$$eval('#deal-lines li', (items) => items.map((item) =>
    [item.firstChild.textContent.trim(), item.querySelector('a').textContent]));
}

// The page's clock on 2027-01-03 at noon UTC, no share sheet, and a clipboard that keeps what
// it is given.
function onTheDay() {
  const shift = Date.UTC(2027, 0, 3, 12) - Date.now();
  const now = Date.now;
  Date.now = () => now() + shift;
  Object.defineProperty(navigator, 'share', { value: undefined });
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: (text) => {
    window.copied = text;
    return Promise.resolve();
  } } });
}

async function withPage(use) {
  await withBrowser(site, async (browser, url) => {
    const context = await browser.newContext();
    await context.addInitScript(onTheDay);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await use(page, url);
    assert.deepStrictEqual(errors, []);
  });
}

test('?daily on 2027-01-03: the day\'s deal as the program deals it, Share and Today\'s deal',
  async () => {
    await withPage(async (page, url) => {
      await page.goto(`${url}?daily`);
      await passOneGame(page);
      const native = nativeLine(kDayDeal);
      assert.match(native, /^deal 15493319: lost over the edge \(it could have been won: the pair at card \d+ was passed\)$/);
      assert.deepStrictEqual(await dealLines(page), [[native.replace('(',
        '(the deal of 2027-01-03; '), `play deal ${kDayDeal} again`]]);
      await page.click('#share');
      await page.waitForFunction(() => window.copied);
      assert.strictEqual(await page.evaluate(() => window.copied),
        'DUO-DROP 2027-01-03: lost over the edge');
      assert.match(await page.textContent('#share-said'), /^Copied to the clipboard: DUO-DROP /);

      // Play again deals from the clock, and offers no Share; Today's deal brings the day back.
      await page.evaluate(() => {
        window.typed = 0;
      });
      await page.click('#play-again');
      await page.waitForFunction(() => !duoDrop.state.ended);
      assert.strictEqual(await page.evaluate(() => window.location.search), '');
      await passOneGame(page);
      assert.strictEqual(await page.locator('#share').count(), 0);
      assert.doesNotMatch((await dealLines(page))[0][0], /the deal of/);
      await page.evaluate(() => {
        window.typed = 0;
      });
      await page.click('#todays-deal');
      await page.waitForFunction(() => !duoDrop.state.ended);
      assert.strictEqual(await page.evaluate(() => window.location.search), '?daily');
      await passOneGame(page);
      assert.match((await dealLines(page))[0][0], /^deal 15493319: .*\(the deal of 2027-01-03; /);
    });
  });

test('Winnable deals only: kept for the next visit, every deal then winnable', async () => {
  await withPage(async (page, url) => {
    await page.goto(url);
    await idle(page);
    await page.click('#settings-button');
    await page.click('#winnable');
    assert.ok(await page.isHidden('#settings'), 'the settings close');
    assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    await page.reload();
    await idle(page);
    assert.strictEqual(await page.getAttribute('#winnable', 'aria-pressed'), 'true');
    assert.strictEqual(await page.textContent('#winnable .state'), 'on');
    for (let game = 0; game < 3; ++game) {
      await passOneGame(page);
      const record = await page.evaluate(() => localStorage.getItem('duo-drop.record'));
      assert.match(record.trimEnd().split('\n').pop(), /\twinnable$/, `game ${game}`);
      await page.evaluate(() => {
        window.typed = 0;
      });
      await page.click('#play-again');
      await page.waitForFunction(() => !duoDrop.state.ended);
    }
  });
});
