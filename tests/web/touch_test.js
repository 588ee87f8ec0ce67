// Touch play: phones and a tablet (touch and mobile on), each a whole game by taps, one answer
// typed through the system keyboard's text input, and at every step the picture compared cell by
// cell with the game run on the fakes with the same keys. Upright with a notch and a home bar,
// every claim is a tap on the card itself; lying down with insets, every key is the page's own.
// The keys are large enough for a finger, clear of the insets and never over the picture; upright,
// 1 to 8 each stand under their place's column. A screen wider than high with no room for the
// keys' column beside the picture has them under it.
'use strict';

const { execFileSync } = require('child_process');
const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options } = require('./browser');
const { checkCanvas } = require('./screen_check');
const { kDeal, kAnswers } = require('./deal_seven');

// Each step's keys; `system` steps type their first key through the system keyboard
// (insertText, or an input method's composition, committed whole), the rest by taps.
const kSteps = kAnswers.map((keys, i) => ({ keys,
  system: { 4: true, 5: 'composed' }[i] }));  // 'x' is not a number: "Redo from start"
const kDevices = [
  { name: 'phone in portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    insets: { top: 47, bottom: 34, left: 0, right: 0 }, tapCards: true, upright: true },
  { name: 'phone in landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
    insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  { name: 'tablet', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, upright: true },
];
// A claim of one place, which a tap on its card types.
const kClaim = /^([1-8])\r$/;
// Longer than a double tap's gap after a claim, and the picture's after it.
const kTapRest = 350;

function expectedScreens(tool) {
  const input = kSteps.map((step) => step.keys).join('\n') + '\n';
  return JSON.parse(execFileSync(tool, [String(kDeal)], { input, maxBuffer: 1 << 26 }));
}

function buttonFor(key) {
  const names = { '\r': 'Enter', '\b': 'Backspace' };
  return `#keys button[data-key="${names[key] || key}"]`;
}

// The boxes of the picture, of every button shown and of each digit key, in CSS pixels.
function boxes() {
  const box = (node) => {
    const r = node.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, name: node.textContent };
  };
  return {
    picture: box(document.getElementById('screen')),
    buttons: [...document.querySelectorAll('#controls button, #bar button')]
      .filter((node) => node.offsetParent !== null).map(box),
    digits: [...'12345678'].map((d) => box(document.querySelector(`button[data-key="${d}"]`))),
    viewport: { width: window.innerWidth, height: window.innerHeight },
    rearranged: DuoPicture.layout.upright,
  };
}

function checkBoxes({ picture, buttons, digits, viewport, rearranged }, device, where) {
  const inset = device.insets || { top: 0, bottom: 0, left: 0, right: 0 };
  const clear = (b) => b.left >= inset.left && b.top >= inset.top &&
    b.right <= viewport.width - inset.right && b.bottom <= viewport.height - inset.bottom;
  assert.ok(buttons.length >= 14, `the keys are shown ${where}`);
  assert.ok(picture.right - picture.left > viewport.width * 0.5 ||
    picture.bottom - picture.top > viewport.height * 0.5, `the picture is large ${where}`);
  assert.ok(clear(picture), `the picture is clear of the insets ${where}`);
  for (const b of buttons) {
    assert.ok(b.right - b.left >= 44 && b.bottom - b.top >= 44, `${b.name} is 44 x 44 ${where}`);
    assert.ok(clear(b), `${b.name} is clear of the insets ${where}`);
    const apart = b.right <= picture.left || b.left >= picture.right ||
      b.bottom <= picture.top || b.top >= picture.bottom;
    assert.ok(apart, `${b.name} is off the picture ${where}`);
  }
  assert.strictEqual(rearranged, !!device.upright, `the table rearranged upright ${where}`);
  if (device.upright && !rearranged) {
    // Place p's column is the p-th eighth of the picture: its key's middle lies in it, all in one
    // row.
    const eighth = (picture.right - picture.left) / 8;
    digits.forEach((key, i) => {
      const middle = (key.left + key.right) / 2;
      assert.ok(middle > picture.left + i * eighth && middle < picture.left + (i + 1) * eighth,
        `${key.name} under its place ${where}`);
      assert.strictEqual(key.top, digits[0].top, `${key.name} in the digits' row ${where}`);
    });
  }
}

// Taps place `place`'s card in the picture, on its middle row: where the page's picture shows
// that cell of the screen (row 7, the card's middle column), rearranged or not.
async function tapCard(page, place) {
  const box = await page.locator('#screen').boundingBox();
  const cell = await page.evaluate((column) => {
    const canvas = document.getElementById('screen');
    const shown = DuoPicture.cellBox(7, column);
    return shown && { x: (shown.x + shown.width / 2) / canvas.width,
      y: (shown.y + shown.height / 2) / canvas.height };
  }, place === 1 ? 4 : 10 * (place - 1) + 3);
  await page.touchscreen.tap(box.x + (cell ? cell.x : (place - 0.5) / 8) * box.width,
    box.y + (cell ? cell.y : 6.5 / 25) * box.height);
}

test('a whole game by taps on phones and a tablet', async () => {
  const args = options(['build', 'expected']);
  const expected = expectedScreens(args.expected);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const device of kDevices) {
      const context = await browser.newContext({ viewport: device.viewport,
        deviceScaleFactor: device.deviceScaleFactor, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      if (device.insets) {
        const session = await context.newCDPSession(page);
        await session.send('Emulation.setSafeAreaInsetsOverride', { insets: device.insets });
      }
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${url}?deal=${kDeal}`);
      await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
      checkBoxes(await page.evaluate(boxes), device, `on the ${device.name}`);
      // At a question other than the pair, a tap on the picture types nothing.
      await tapCard(page, 3);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), 0,
        `a tap on the title's picture on the ${device.name}`);
      let cardsTapped = 0;
      let taken = 0;
      for (let i = 0; i < kSteps.length; ++i) {
        await page.waitForFunction((n) => duoDrop.state.waitingForKey &&
          duoDrop.state.keysTaken >= n, taken, { timeout: 60000 });
        const where = `on the ${device.name} before step ${i} (${JSON.stringify(kSteps[i].keys)})`;
        const result = await page.evaluate(checkCanvas, { expected, screen: expected.steps[i] });
        assert.deepStrictEqual(result.problems, [], `the picture ${where}`);
        const keys = [...kSteps[i].keys];
        if (kSteps[i].system) {
          await page.tap('#keyboard');
          assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'typing',
            `the Keyboard key opens the system keyboard ${where}`);
          const text = keys.shift();
          if (kSteps[i].system === 'composed') {
            const session = await context.newCDPSession(page);
            await session.send('Input.imeSetComposition', { text, selectionStart: 1,
              selectionEnd: 1 });
            await session.send('Input.insertText', { text });
            await session.detach();
          } else {
            await page.keyboard.insertText(text);
          }
        }
        const claim = kClaim.exec(kSteps[i].keys);
        if (device.tapCards && claim && !kSteps[i].system) {
          await page.waitForTimeout(kTapRest);  // a tap soon after a claim is a double tap's
          await tapCard(page, Number(claim[1]));
          cardsTapped += 1;
        } else {
          for (const key of keys) {
            await page.tap(buttonFor(key));
          }
        }
        taken += kSteps[i].keys.length;
      }
      await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
      const result = await page.evaluate(checkCanvas, { expected, screen: expected.end });
      assert.deepStrictEqual(result.problems, [], `the picture at the end on the ${device.name}`);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), taken);
      if (device.tapCards) {
        assert.ok(cardsTapped >= 15, `every claim a tap on a card on the ${device.name}`);
      }
      assert.deepStrictEqual(errors, []);
      await context.close();
    }
  });
});

// Taps on the cells of an eight-card table at the pair question (deal 42, six passes): both
// edge columns and the number of each card from 2 to 7 claim it, refused as a typed claim is;
// card 1, the columns between cards and the rows off the table type nothing; a double tap
// claims once: card 8, and the pair goes.
test('a tap claims the card under it, once', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
      hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${url}?deal=42`);
    let taken = 0;
    for (const keys of ['n', '', '', '', '', '', '']) {
      await page.waitForFunction((n) => duoDrop.state.waitingForKey &&
        duoDrop.state.keysTaken >= n, taken);
      await page.keyboard.type(keys);
      await page.keyboard.press('Enter');
      taken += keys.length + 1;
    }
    await page.evaluate(() => {
      window.queued = [];
      const queue = duoDrop.queueKey;
      duoDrop.queueKey = (code, text) => {
        window.queued.push(code);
        return queue(code, text);
      };
    });
    const box = await page.locator('#screen').boundingBox();
    const tapCell = async (row, column) => {
      await page.touchscreen.tap(box.x + (column - 0.5) * box.width / 80,
        box.y + (row - 0.5) * box.height / 25);
    };
    // Taps the cell, once the game waits and has stood still; what the tap typed.
    const tapped = async (row, column) => {
      await page.waitForFunction((n) => duoDrop.state.waitingForKey &&
        duoDrop.state.keysTaken >= n, taken, { timeout: 60000 });
      await page.waitForTimeout(kTapRest);
      await page.evaluate(() => { window.queued = []; });
      await tapCell(row, column);
      const queued = await page.evaluate(() => window.queued);
      taken += queued.length;
      return queued;
    };
    const claim = (place) => [48 + place, 13];
    const kTop = 5;
    const kNumberRow = 11;
    for (let place = 2; place <= 7; ++place) {
      const left = 10 * (place - 1);
      for (const [row, column] of [[kTop, left], [kTop + 4, left + 6], [kNumberRow, left + 3]]) {
        assert.deepStrictEqual(await tapped(row, column), claim(place),
          `row ${row}, column ${column} claims ${place}`);
      }
    }
    for (const [row, column] of [[kTop, 1], [kTop + 2, 7], [kNumberRow, 3], [kTop, 8],
      [kTop + 2, 9], [kTop, 17], [kTop + 2, 77], [kTop - 1, 15], [kTop + 5, 15], [15, 40]]) {
      assert.deepStrictEqual(await tapped(row, column), [], `row ${row}, column ${column}`);
    }
    const said = await page.evaluate(() => DuoLiveRegion.said.length);
    // The double tap: its second tap comes as soon as the game asks again after the first one's
    // claim, on the card just dealt in place 7.
    await page.waitForTimeout(kTapRest);
    const queued = await page.evaluate(async () => {
      const screen = document.getElementById('screen');
      const box = screen.getBoundingClientRect();
      const click = (row, column) => screen.dispatchEvent(new MouseEvent('click', {
        bubbles: true, clientX: box.left + (column - 0.5) * box.width / 80,
        clientY: box.top + (row - 0.5) * box.height / 25 }));
      window.queued = [];
      const before = duoDrop.state.keysTaken;
      click(7, 73);
      while (!duoDrop.state.waitingForKey || duoDrop.state.keysTaken < before + 2) {
        await new Promise((resolve) => setTimeout(resolve, 1));
      }
      click(7, 63);
      return window.queued;
    });
    assert.deepStrictEqual(queued, claim(8), 'claimed once');
    await page.waitForFunction((n) => DuoLiveRegion.said.length > n + 1, said);
    const after = await page.evaluate((n) => DuoLiveRegion.said.slice(n), said);
    assert.strictEqual(after[0], 'places 7 and 8 taken away; ace of hearts is last, place 6');
    const refusals = await page.evaluate(() => DuoLiveRegion.said
      .filter((line) => line === 'NOT LAST TWO CARDS').length);
    assert.strictEqual(refusals, 18, 'each claim refused as a typed one');
    assert.deepStrictEqual(errors, []);
    await context.close();
  });
});

// Too narrow a screen for the keys' column beside the picture, and yet wider than high: the keys
// and the bar go under and over the picture, never into a column too narrow for them.
test('keys with no room for their column beside the picture stand under it', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext({ viewport: { width: 350, height: 300 },
      deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(`${url}?deal=${kDeal}`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    const { picture, buttons } = await page.evaluate(boxes);
    assert.ok(buttons.length >= 14, 'the keys are shown');
    for (const b of buttons) {
      assert.ok(b.right - b.left >= 44, `${b.name} is 44 wide`);
      assert.ok(b.bottom <= picture.top || b.top >= picture.bottom, `${b.name} over or under`);
    }
    await context.close();
  });
});
