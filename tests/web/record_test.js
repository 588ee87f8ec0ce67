// The player's record in the browser's storage: a line per game in the program's own format,
// kept across reloads; a game cut short by a reload kept as not finished; the statistics at the
// end of the run as the native program's --stats prints them for the same record, damaged or
// not; and storage that refuses leaves the game playing.
'use strict';

const { spawnSync } = require('child_process');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, idle, typeWhenIdle: type } = require('./browser');

const kKey = 'duo-drop.record';
const kLine = /^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)\t(\d+)\t(won|over-the-edge|[1-8]-left|not-finished)\t(winnable|unwinnable)$/;
const args = options(['build', 'native']);
const site = path.resolve(args.build, 'site');

// What the native program's --stats says of `text` as its record: [stdout, stderr].
function nativeStats(text) {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-drop-record-'));
  try {
    fs.mkdirSync(path.join(state, 'duo-drop'));
    fs.writeFileSync(path.join(state, 'duo-drop', 'history'), text);
    const result = spawnSync(args.native, ['--stats'],
      { env: { ...process.env, XDG_STATE_HOME: state, LANG: 'C.UTF-8' }, encoding: 'utf8' });
    assert.strictEqual(result.status, 0, result.stderr);
    return [result.stdout, result.stderr];
  } finally {
    fs.rmSync(state, { recursive: true, force: true });
  }
}

// No instructions, a pass at every prompt to the game's end, then (after `atLastQuestion`) no
// other game.
async function playOneGame(page, atLastQuestion = async () => {}) {
  await type(page, 'n\r');
  for (;;) {
    await idle(page);
    if (await page.evaluate(() => DuoLiveRegion.said.includes('Another game (Y/N) ?'))) {
      break;
    }
    await type(page, '\r');
  }
  await atLastQuestion();
  await type(page, 'n\r');
  await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
}

async function open(page, url, deal) {
  await page.goto(`${url}?deal=${deal}`);
  await idle(page);
}

function stored(page) {
  return page.evaluate((key) => localStorage.getItem(key), kKey);
}

// The statistics block: its rows, the notes under them, and the links of the lost deals.
function shownRecord(page) {
  return page.$eval('#statistics', (block) => ({
    rows: [...block.querySelectorAll('div')].map((row) => row.textContent),
    notes: [...block.querySelectorAll('p')].map((note) => note.textContent),
    links: [...block.querySelectorAll('a')].map((link) => [link.textContent,
      link.getAttribute('href')]),
  }));
}

// The page shows what --stats prints for the record stored, each winnable deal lost a link, and
// its chart with words for screen readers. Returns the statistics above the chart.
async function checkStatistics(page, text) {
  const [all, err] = nativeStats(text);
  const [out, bars] = all.split('\n\n');
  const shown = await shownRecord(page);
  assert.deepStrictEqual(shown.rows, out.trimEnd().split('\n'), 'the statistics of --stats');
  const chart = await page.$eval('#run-extras', (box) => {
    const figure = box.querySelector('#outcome-chart');
    return figure && [figure.getAttribute('role'), figure.getAttribute('aria-label'),
      figure.textContent];
  });
  if (bars) {
    assert.ok(chart, 'a chart');
    assert.deepStrictEqual([chart[0], chart[2]], ['img', bars.trimEnd()], 'the chart of --stats');
    assert.match(chart[1], /^Outcomes: /);
  } else {
    assert.strictEqual(chart, null, 'no chart with no game finished');
  }
  const skipped = err ? [err.replace(/^duo-drop: /, '').trimEnd() + '.'] : [];
  assert.deepStrictEqual(shown.notes, skipped, 'the skipped lines as --stats warns of them');
  const lost = /the last: ([\d, ]+)\)/.exec(out);
  const deals = lost ? lost[1].split(', ') : [];
  assert.deepStrictEqual(shown.links, deals.map((deal) => [deal, `?deal=${deal}`]));
  return out.trimEnd() + '\n';
}

function linesOf(text) {
  assert.ok(text.endsWith('\n'), 'whole lines');
  return text.slice(0, -1).split('\n').map((line) => {
    const fields = kLine.exec(line);
    assert.ok(fields, `a record line: ${JSON.stringify(line)}`);
    return { time: Date.parse(fields[1]) / 1000, deal: Number(fields[2]), result: fields[3],
      winnable: fields[4] };
  });
}

async function withPage(use, initScript, expectedErrors = []) {
  await withBrowser(site, async (browser, url) => {
    const context = await browser.newContext();
    if (initScript) {
      await context.addInitScript(initScript);
    }
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await use(page, url);
    assert.deepStrictEqual(errors, expectedErrors);
  });
}

test('the record across a reload: a line for each game, and statistics that count both',
  async () => {
    await withPage(async (page, url) => {
      const before = Math.floor(Date.now() / 1000);
      await open(page, url, 42);
      await playOneGame(page);
      const first = linesOf(await stored(page));
      assert.deepStrictEqual(first.map((line) => line.deal), [42]);
      await checkStatistics(page, await stored(page));
      await open(page, url, 7);  // an ended run leaves nothing more to write
      await playOneGame(page);
      const text = await stored(page);
      const lines = linesOf(text);
      assert.deepStrictEqual(lines.map((line) => line.deal), [42, 7]);
      const dealLines = await page.$$eval('#deal-lines li', (items) => items.map((item) =>
        item.firstChild.textContent.trim()));
      assert.strictEqual(dealLines.length, 1);
      for (const line of lines) {
        assert.ok(line.time >= before && line.time <= Date.now() / 1000, 'the time in UTC');
        assert.notStrictEqual(line.result, 'not-finished');
      }
      // The deal line of the last game and its record line agree on the deal's chances.
      assert.strictEqual(/could have been won/.test(dealLines[0]),
        lines[1].winnable === 'winnable' && lines[1].result !== 'won');
      const out = await checkStatistics(page, text);
      assert.match(out, /^games: 2 played, /);
      assert.match(out, /last deal played: 7\n$/);
    });
  });

test('a game cut short by a reload is recorded as not finished, at the time it was cut',
  async () => {
    await withPage(async (page, url) => {
      await open(page, url, 42);
      await type(page, 'n\r');
      await type(page, '\r');
      await idle(page);
      await page.waitForTimeout(1100);  // the line takes the time of the reload, not the deal
      const cut = Math.floor(Date.now() / 1000);
      await open(page, url, 9);
      const lines = linesOf(await stored(page));
      assert.deepStrictEqual(lines.map((line) => [line.deal, line.result]),
        [[42, 'not-finished']]);
      assert.ok(lines[0].time >= cut, 'the time the game was cut short');
      // The next game, played to its end, adds its own line, and no other.
      await playOneGame(page);
      const text = await stored(page);
      assert.deepStrictEqual(linesOf(text).map((line) => line.deal), [42, 9]);
      assert.match(await checkStatistics(page, text), /^games: 2 played, 0 won/);
    });
  });

test('a page kept in the history and shown again takes back its game\'s unfinished line',
  async () => {
    await withPage(async (page, url) => {
      // A game of an earlier visit stays, before the line taken back.
      const earlier = '2026-12-24T22:50:00Z\t7\twon\twinnable\n';
      await page.goto(`${url}sw.js`);
      await page.evaluate(([key, text]) => localStorage.setItem(key, text), [kKey, earlier]);
      await open(page, url, 42);
      await type(page, 'n\r');
      await idle(page);
      // The browser's own back-forward cache is turned off under automation: its events.
      const transition = (kind) => page.evaluate((type) => {
        window.dispatchEvent(new PageTransitionEvent(type, { persisted: true }));
      }, kind);
      await transition('pagehide');
      assert.deepStrictEqual(linesOf(await stored(page)).map((line) => line.result),
        ['won', 'not-finished'], 'a page kept may never come back');
      await transition('pageshow');
      assert.strictEqual(await stored(page), earlier, 'the game goes on');
      await playOneGame(page);
      assert.deepStrictEqual(linesOf(await stored(page)).map((line) => line.deal), [7, 42]);
    });
  });

test('a game stopped by an error is recorded as not finished once, and Play again goes on',
  async () => {
    await withPage(async (page, url) => {
      await open(page, url, 42);
      await type(page, 'n\r');
      await idle(page);
      // An error inside a call of the program's own: the next key's echo cannot be drawn.
      await page.evaluate(() => {
        window.present = duoDrop.present;
        duoDrop.present = () => {
          throw new Error('a fault in the program');
        };
      });
      await page.keyboard.type('5');
      await page.waitForSelector('#message:not([hidden])');
      assert.deepStrictEqual(linesOf(await stored(page)).map((line) => [line.deal, line.result]),
        [[42, 'not-finished']]);
      await page.evaluate(() => {
        duoDrop.present = window.present;
        window.typed = duoDrop.state.keysTaken;
      });
      await page.click('#play-again');
      await page.waitForFunction(() => !duoDrop.state.ended && duoDrop.state.keysTaken === 0);
      await page.evaluate(() => {
        window.typed = 0;
      });
      await playOneGame(page);
      const lines = linesOf(await stored(page));
      assert.strictEqual(lines.length, 2);
      assert.notStrictEqual(lines[1].result, 'not-finished');
    }, null, ['a fault in the program']);
  });

test('a record cleared while the last question waits (from another tab) is said to hold no game',
  async () => {
    await withPage(async (page, url) => {
      await open(page, url, 42);
      await playOneGame(page, () => page.evaluate((key) => localStorage.removeItem(key), kKey));
      assert.deepStrictEqual(await shownRecord(page), { rows: ['no games played yet'], notes: [],
        links: [] });
    });
  });

// A record damaged by hand or by a write cut short: garbage, bytes that are no text, a line
// with a field too few, and a cut last line; its whole lines a game won and winnable deals
// lost, whose numbers link to their deals.
const kDamaged = [
  'garbage\n',
  '2026-12-24T22:51:03Z\t12\twon\tunwinnable\n',
  '\u00ff\u0001\ufffd\n',
  '2026-12-24T22:52:00Z\t99\tover-the-edge\twinnable\n',
  '2026-12-24T22:53:00Z\t1234\t3-left\n',
  '2026-12-24T22:54:00Z\t1234\t3-left\twinnable\n',
  '2026-12-24T22:55:00Z\t5\two',
].join('');

test('a damaged record: its whole lines counted, the rest skipped and said so, a new game ' +
  'kept apart from a cut last line', async () => {
  await withPage(async (page, url) => {
    await page.goto(`${url}sw.js`);  // the page's storage, and no game started
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), [kKey, kDamaged]);
    await open(page, url, 42);
    await playOneGame(page);
    const text = await stored(page);
    assert.ok(text.startsWith(kDamaged + '\n'), 'the cut line left as it was, alone');
    assert.strictEqual(linesOf(text.slice(kDamaged.length + 1))[0].deal, 42);
    const out = await checkStatistics(page, text);
    assert.match(out, /^games: 4 played, 1 won \(25 %\)\n/);
    const shown = await shownRecord(page);
    assert.deepStrictEqual(shown.notes,
      ['4 lines of the record could not be read and were skipped.']);
    assert.ok(shown.links.some(([deal]) => deal === '99'), 'the lost winnable deal linked');
  });
});

// Storage that cannot be used, as a browser's private mode, a full quota or a turned off
// storage leave it.
const kRefusals = [
  { name: 'turned off', refusal: 'SecurityError', script: () => {
    Object.defineProperty(window, 'localStorage', { get() {
      throw new DOMException('The storage is turned off', 'SecurityError');
    } });
  } },
  { name: 'full', refusal: 'QuotaExceededError', script: () => {
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota is full', 'QuotaExceededError');
    };
  } },
];

for (const { name, refusal, script } of kRefusals) {
  test(`storage ${name}: the game plays to its end, and the page says once that no record ` +
    'was kept', async () => {
    await withPage(async (page, url) => {
      await open(page, url, 42);
      await playOneGame(page);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.status), 0);
      assert.strictEqual(await page.locator('#deal-lines li').count(), 1);
      const shown = await shownRecord(page);
      assert.deepStrictEqual(shown.notes, ['This visit has played 1 game, and no record of it ' +
        `was kept: the browser's storage refused it (${refusal}).`]);
      // Storage that reads but takes nothing in has no games to count, which would deny the one
      // just played: it says nothing.
      assert.deepStrictEqual(shown.rows, []);
      assert.ok(await page.isVisible('#play-again'));
    }, script);
  });
}
