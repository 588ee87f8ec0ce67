// The whole game in headless Chromium: the keys of a scripted game with a fixed deal typed on the
// page, and at every step the canvas, read back cell by cell, compared with the game run on the
// fakes with the same keys, and what the live region says (the narrator's lines).
'use strict';

const { execFileSync } = require('child_process');
const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, typeKeys } = require('./browser');
const { checkCanvas, cursorShown } = require('./screen_check');

const kDeal = 7;
const kLineLimit = 255;
// Each step is typed while the game waits for a key with none queued; `keys` are those the game
// must get, in the fakes' notation ('\r' ENTER, '\b' Backspace, '\x01' a key that types nothing).
const kSteps = [
  // A paste types one by one and stops at the line's limit: 'y' and blanks, so the answer is y.
  { paste: 'y' + ' '.repeat(300) + '\nnot this line', keys: 'y' + ' '.repeat(kLineLimit - 1) },
  { keys: '\r' },
  { keys: 'y\r' },  // ready to play
  { keys: '7\x01\b2\r' },  // an arrow types nothing, Backspace takes the 7 back
  { keys: '2\r' },  // an odd pair: refused, with five beeps
  { keys: 'x\r' },  // not a number: "Redo from start"
  ...['2\r', '\r', '\r'].map((keys) => ({ keys })),
  // A blank typed inside the answer is echoed as typed (the game reads the answer without it).
  { keys: '2 3' },
  { keys: '\r' },
  ...['\r', '\r', '6\r', '5\r', '4\r', '\r', '\r', '5\r', '4\r', '3\r', '\r', '3\r', '\r', '\r',
    '4\r', '3\r', '2\r', '2\r', '\r', '3\r', '\r', '\r', '\r', '5\r', '\r', '\r', '\r', '7\r', '\r',
    '\r', '\r'].map((keys) => ({ keys })),
  { keys: 'n' },  // no other game: its echo alone rewrites one row of the mirror
  { keys: '\r' },
];

function expectedScreens(tool) {
  const input = kSteps.map((step) => step.keys).join('\n') + '\n';
  return JSON.parse(execFileSync(tool, [String(kDeal)], { input, maxBuffer: 1 << 26 }));
}

async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true });
    document.body.dispatchEvent(event);
  }, text);
}

function compare(result, where) {
  assert.deepStrictEqual(result.problems, [], `the canvas ${where}`);
}

// What the live region says before some steps (by index; 'end' after the last), each line in
// order: the words a player needs, never the card art, the banner or the echo of a key. At every
// step it says what the narrator says on the fakes (expected.said).
const kSpoken = {
  0: ['The Solitaire Game of DUO-DROP', 'A game of even pairs', 'for one player',
    'Need Instructions (Y/N) ?'],
  1: [],  // the paste's 255 characters: their echo says nothing
  3: ['game 1, deal 7', 'six of clubs, place 1; 39 left', 'eight of hearts, place 2; 38 left',
    'EVEN PAIR (Last number) ?'],
  // 7, an arrow, Backspace, 2, ENTER: the pair goes, two cards come, each with the cards left
  // after it; the question, said before, is the short cue now.
  4: ['places 1 and 2 taken away; the table is empty', 'four of clubs, place 1; 37 left',
    'eight of clubs, place 2; 36 left', 'pair or pass?'],
  6: ['Redo from start', 'EVEN PAIR (Last number) ?'],
  7: ['NOT AN EVEN PAIR', 'refused', 'EVEN PAIR (Last number) ?'],
  8: ['three of hearts, place 3; 33 left', 'pair or pass?'],
  [kSteps.length - 2]: ['LAST CARD -- LOSER --', '8 cards left', 'Another game (Y/N) ?'],
  [kSteps.length - 1]: [],  // the echo of n
  end: [],
};
// Read the table, by its button and by Alt+T, before step 8: each place's card, the cards left
// and the question waiting; no key goes to the game.
const kTableStep = 8;
const kTableRead = ['seven of clubs, place 1', 'ten of clubs, place 2',
  'three of hearts, place 3', '33 left', 'EVEN PAIR (Last number) ?'];

function checkSpoken(lines, step, where, onTheFakes) {
  assert.deepStrictEqual(lines, onTheFakes, `said as on the fakes ${where}`);
  if (kSpoken[step]) {
    assert.deepStrictEqual(lines, kSpoken[step], `said ${where}`);
  }
  for (const line of lines) {
    assert.doesNotMatch(line, /[\u2580-\u259f]|IIII|Pair the cards|^ *1 +2/, `no art ${where}`);
    if (/, place /.test(line) && !/^places /.test(line)) {
      assert.match(line, new RegExp('^(ace|two|three|four|five|six|seven|eight|nine|ten) of ' +
        '(clubs|hearts|diamonds|spades), place [1-8]; [0-9]+ left$'), where);
    }
  }
}

async function checkTableRead(page, where) {
  const taken = await page.evaluate(() => duoDrop.state.keysTaken);
  await page.click('#read-table');
  assert.deepStrictEqual(await page.evaluate(newlySaid), kTableRead, `the button ${where}`);
  await page.keyboard.press('Alt+KeyT');
  assert.deepStrictEqual(await page.evaluate(newlySaid), kTableRead, `Alt+T ${where}`);
  assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), taken, 'no key typed');
}

function newlySaid() {
  const lines = DuoLiveRegion.said.slice(window.saidBefore || 0);
  window.saidBefore = DuoLiveRegion.said.length;
  return lines;
}

test('a whole game on the page shows every cell as the game on the fakes', async () => {
  const args = options(['build', 'expected']);
  const expected = expectedScreens(args.expected);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${url}?deal=${kDeal}`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    assert.strictEqual(await page.evaluate(() => duoDrop.sink), null, 'no sound before a key');
    assert.ok(await page.evaluate(() => document.hasFocus()), 'the page takes the focus');
    // Once loaded, the page needs no network.
    await context.setOffline(true);
    // The cursor blinks at the question, over its cell's bottom rows, in the typed colour.
    const { cursor } = expected.steps[0];
    for (const lit of [true, false, true]) {
      await page.waitForFunction(`(${cursorShown})().lit === ${lit}`, null, { timeout: 5000 });
    }
    const shown = await page.evaluate(cursorShown);
    assert.deepStrictEqual([shown.row, shown.column, shown.lowerHalf],
      [cursor.row, cursor.column, true], 'the cursor over its cell');
    const rgb = expected.palette[cursor.foreground];
    assert.strictEqual(shown.colour, `rgb(${rgb >> 16}, ${(rgb >> 8) & 255}, ${rgb & 255})`);
    // At rest at a prompt: the audio pump stopped and the picture untouched while the cursor
    // blinks.
    const presents = await page.evaluate(() => duoDrop.state.presents);
    await page.waitForTimeout(600);
    assert.deepStrictEqual(await page.evaluate(() => [duoDrop.state.presents,
      duoDrop.state.pumpRunning]), [presents, false], 'nothing but the blink at rest');
    let taken = 0;
    for (let i = 0; i < kSteps.length; ++i) {
      await page.waitForFunction((n) => window.duoDrop && duoDrop.state.waitingForKey &&
        duoDrop.state.keysTaken >= n, taken, { timeout: 60000 });
      const state = await page.evaluate(() => duoDrop.state);
      assert.strictEqual(state.keysTaken, taken, `keys taken before step ${i}`);
      const where = `before step ${i} (${JSON.stringify(kSteps[i].keys)})`;
      compare(await page.evaluate(checkCanvas, { expected, screen: expected.steps[i] }), where);
      checkSpoken(await page.evaluate(newlySaid), i, where, expected.said[i]);
      if (i === kTableStep) {
        await checkTableRead(page, where);
      }
      if (kSteps[i].paste) {
        await paste(page, kSteps[i].paste);
      } else {
        await typeKeys(page, kSteps[i].keys);
      }
      taken += kSteps[i].keys.length;
    }
    await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
    compare(await page.evaluate(checkCanvas, { expected, screen: expected.end }), 'at the end');
    checkSpoken(await page.evaluate(newlySaid), 'end', 'at the end', expected.saidAtEnd);
    const state = await page.evaluate(() => duoDrop.state);
    assert.strictEqual(state.status, expected.status);
    assert.strictEqual(state.keysTaken, taken);
    assert.ok((await page.title()).startsWith(expected.title), 'the deal number in the title');
    assert.ok(await page.evaluate(() => duoDrop.sink.running()), 'the keys started the sound');
    assert.doesNotMatch(await page.title(), /sound starts/, 'the sound note has gone');
    // Away from the page, its title says how to come back to the game; back, it says no more.
    const title = await page.title();
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    assert.strictEqual(await page.title(), `${title} (click the page to type)`, 'the focus note');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    assert.strictEqual(await page.title(), title, 'the focus note gone');
    // The end of the run: the deal line under the picture, a link to replay it, and Play again,
    // which starts a new game with the network still off.
    const lines = await page.$$eval('#deal-lines li', (items) => items.map((item) => ({
      text: item.textContent, link: item.querySelector('a').getAttribute('href') })));
    assert.strictEqual(lines.length, 1);
    assert.match(lines[0].text,
      new RegExp(`^deal ${kDeal}: (won|lost, \\d+ cards? left|lost over the edge) `));
    assert.strictEqual(lines[0].link, `?deal=${kDeal}`);
    assert.ok(await page.isVisible('#play-again'));
    await page.click('#play-again');
    await page.waitForFunction(() => duoDrop.state.waitingForKey && !duoDrop.state.ended);
    assert.ok(await page.isHidden('#run-end'), 'the deal lines go with a new run');
    assert.strictEqual(await page.title(), 'DUO-DROP', 'the last deal leaves the title with its run');
    assert.strictEqual(new URL(page.url()).search, '', 'a new deal, from the clock');
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /DUO-DROP - deal \d+/.test(document.title));
    assert.deepStrictEqual(errors, []);
  });
});

test('a browser without WebAssembly is told so, in place of the game', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await browser.newPage();
    await page.addInitScript(() => {
      delete window.WebAssembly;
    });
    await page.goto(url);
    assert.match(await page.textContent('#message'), /needs a browser with WebAssembly/);
    assert.ok(await page.isHidden('#screen'), 'no black picture');
  });
});

test('?deal= is read whole by the --deal rule, the last one given winning; a refused one gets a ' +
  'message under the picture and a game from the clock', async () => {
  const args = options(['build']);
  const cases = [
    { query: 'deal=' + '0'.repeat(62) + '42', deal: 42 },
    { query: 'deal=5&deal=9', deal: 9 },
    // A refused one is named as the address gave it.
    { query: 'deal=16777216', deal: null, refused: '?deal=16777216' },
    { query: 'deal=12%004', deal: null, refused: '?deal=12\ufffd4' },  // a NUL inside
    { query: 'deal=5&deal=x', deal: null, refused: '?deal=x' },
    { query: 'deal=%2B5', deal: null, refused: '?deal=+5' },
  ];
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const { query, deal, refused } of cases) {
      const page = await browser.newPage();
      await page.goto(`${url}?${query}`);
      await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
      await page.keyboard.press('n');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /DUO-DROP - deal \d+/.test(document.title));
      const message = await page.textContent('#message');
      if (deal === null) {
        assert.match(message, /deal= takes a number from 0 to 16777215/, query);
        assert.ok(message.includes(refused), `${query}: ${message}`);
        assert.ok(await page.isVisible('#message'), query);
      } else {
        assert.strictEqual(await page.title(), `DUO-DROP - deal ${deal}`, query);
        assert.ok(await page.isHidden('#message'), query);
      }
      // Tab is the browser's: it moves the focus to the page's buttons and types nothing.
      const taken = await page.evaluate(() => duoDrop.state.keysTaken);
      await page.keyboard.press('Tab');
      assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), taken);
      await page.close();
    }
  });
});

test('a modifier, a lock or a function key alone types nothing: the next key is the first taken',
  async () => {
    const args = options(['build']);
    await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
      const page = await browser.newPage();
      await page.goto(`${url}?deal=${kDeal}`);
      await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
      for (const key of ['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'NumLock', 'F2']) {
        await page.keyboard.press(key);
      }
      await page.keyboard.press('x');
      await page.waitForFunction(() => duoDrop.state.keysTaken > 0 && duoDrop.state.waitingForKey);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), 1);
    });
  });
