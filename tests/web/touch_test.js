// Touch play: phones and a tablet (touch and mobile on), each a whole game by taps on the page's
// own keys alone, one answer typed through the system keyboard's text input, and at every step
// the picture compared cell by cell with the game run on the fakes with the same keys. The keys
// are large enough for a finger, inside the viewport and never over the picture.
'use strict';

const { execFileSync } = require('child_process');
const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options } = require('./browser');
const { checkCanvas } = require('./screen_check');

const kDeal = 7;
// Each step in the fakes' notation ('\r' ENTER, '\b' Backspace); `system` steps type their
// first key through the system keyboard (insertText, or an input method's composition, committed
// whole), the rest by taps.
const kSteps = [
  { keys: 'y\r' }, { keys: 'y\r' }, { keys: '7\b2\r' }, { keys: '2\r' },
  { keys: 'x\r', system: true },  // not a number: "Redo from start"
  { keys: '2\r', system: 'composed' },  // through an input method's composition
  ...['\r', '\r', '\r', '\r', '6\r', '5\r', '4\r', '\r', '\r', '5\r', '4\r', '3\r', '\r',
    '3\r', '\r', '\r', '4\r', '3\r', '2\r', '2\r', '\r', '3\r', '\r', '\r', '\r', '5\r', '\r', '\r',
    '\r', '7\r', '\r', '\r', '\r'].map((keys) => ({ keys })),
  { keys: 'n\r' },
];
const kDevices = [
  { name: 'phone in portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'phone in landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  { name: 'tablet', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
];

function expectedScreens(tool) {
  const input = kSteps.map((step) => step.keys).join('\n') + '\n';
  return JSON.parse(execFileSync(tool, [String(kDeal)], { input, maxBuffer: 1 << 26 }));
}

function buttonFor(key) {
  const names = { '\r': 'Enter', '\b': 'Backspace' };
  return `#keys button[data-key="${names[key] || key}"]`;
}

// The boxes of the picture and of every button shown, in CSS pixels.
function boxes() {
  const box = (node) => {
    const r = node.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, name: node.textContent };
  };
  return {
    picture: box(document.getElementById('screen')),
    buttons: [...document.querySelectorAll('#controls button')]
      .filter((node) => node.offsetParent !== null).map(box),
    viewport: { width: window.innerWidth, height: window.innerHeight },
  };
}

function checkBoxes({ picture, buttons, viewport }, where) {
  assert.ok(buttons.length >= 14, `the keys are shown ${where}`);
  assert.ok(picture.right - picture.left > viewport.width * 0.5 ||
    picture.bottom - picture.top > viewport.height * 0.5, `the picture is large ${where}`);
  for (const b of buttons) {
    assert.ok(b.right - b.left >= 44 && b.bottom - b.top >= 44, `${b.name} is 44 x 44 ${where}`);
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= viewport.width &&
      b.bottom <= viewport.height, `${b.name} is inside the viewport ${where}`);
    const apart = b.right <= picture.left || b.left >= picture.right ||
      b.bottom <= picture.top || b.top >= picture.bottom;
    assert.ok(apart, `${b.name} is off the picture ${where}`);
  }
}

test('a whole game by taps on phones and a tablet', async () => {
  const args = options(['build', 'expected']);
  const expected = expectedScreens(args.expected);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const device of kDevices) {
      const context = await browser.newContext({ viewport: device.viewport,
        deviceScaleFactor: device.deviceScaleFactor, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${url}?deal=${kDeal}`);
      await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
      checkBoxes(await page.evaluate(boxes), `on the ${device.name}`);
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
        for (const key of keys) {
          await page.tap(buttonFor(key));
        }
        taken += kSteps[i].keys.length;
      }
      await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
      const result = await page.evaluate(checkCanvas, { expected, screen: expected.end });
      assert.deepStrictEqual(result.problems, [], `the picture at the end on the ${device.name}`);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), taken);
      assert.deepStrictEqual(errors, []);
      await context.close();
    }
  });
});
