// The page's words in view on every screen: on desktops, on phones lying down and upright (with
// a notch and a home bar), the end of a run (its deal lines, the statistics and Play again) stands
// whole on the screen over the finished table, also once the phone is turned, and Play again
// tapped there plays; a refused deal and a program that fails to load say so on the screen. "On
// the screen" is read twice: each box inside the viewport and clear of the insets, and its words
// drawn on a screenshot, not hidden under something else.
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, audit } = require('./browser');


const kPhone = { isMobile: true, hasTouch: true };
const kScreens = [
  { name: 'desktop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { name: '4K desktop', viewport: { width: 3840, height: 2160 }, deviceScaleFactor: 1 },
  { name: 'phone lying down', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
    ...kPhone, insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  { name: 'phone upright', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    ...kPhone, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: 'small phone', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, ...kPhone },
  { name: 'smallest phone', viewport: { width: 320, height: 480 }, deviceScaleFactor: 2,
    ...kPhone },
];

async function open(browser, screen, address, script) {
  const context = await browser.newContext({ viewport: screen.viewport,
    deviceScaleFactor: screen.deviceScaleFactor, isMobile: !!screen.isMobile,
    hasTouch: !!screen.hasTouch });
  const page = await context.newPage();
  if (screen.insets) {
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: screen.insets });
  }
  if (script) {
    await page.addInitScript(script);
  }
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(address);
  return page;
}

// The light pixels of the screenshot inside each of `boxes` (CSS pixels), where words are drawn
// in light ink on a dark ground.
async function lightPixels(page, boxes) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, boxes }) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const shot = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const copy = new OffscreenCanvas(shot.width, shot.height);
    copy.getContext('2d').drawImage(shot, 0, 0);
    const ratio = shot.width / window.innerWidth;
    return boxes.map((box) => {
      const left = Math.round(box.x * ratio);
      const top = Math.round(box.y * ratio);
      const width = Math.max(1, Math.round(box.width * ratio));
      const height = Math.max(1, Math.round(box.height * ratio));
      const data = copy.getContext('2d').getImageData(left, top, width, height).data;
      let light = 0;
      for (let i = 0; i < data.length; i += 4) {
        light += data[i] + data[i + 1] + data[i + 2] > 3 * 150 ? 1 : 0;
      }
      return light;
    });
  }, { png, boxes });
}

// Each of `selectors` whole inside the viewport, clear of the insets, and its words drawn.
async function inView(page, screen, selectors, where) {
  const viewport = page.viewportSize();
  const inset = screen.turned ? { top: 0, bottom: 0, left: 0, right: 0 } :
    screen.insets || { top: 0, bottom: 0, left: 0, right: 0 };
  const boxes = [];
  for (const selector of selectors) {
    const box = await page.locator(selector).boundingBox();
    assert.ok(box && box.height > 0, `${selector} shows ${where}`);
    assert.ok(box.x >= inset.left - 0.5 && box.y >= inset.top - 0.5 &&
      box.x + box.width <= viewport.width - inset.right + 0.5 &&
      box.y + box.height <= viewport.height - inset.bottom + 0.5,
    `${selector} at ${JSON.stringify(box)} is inside the ${viewport.width} x ` +
      `${viewport.height} screen ${where}`);
    boxes.push(box);
  }
  const light = await lightPixels(page, boxes);
  selectors.forEach((selector, i) => {
    assert.ok(light[i] >= 20, `${selector}'s words are drawn on the screen ${where} ` +
      `(${light[i]} light pixels)`);
  });
  return boxes;
}

// Plays a game to the end the short way: no instructions, every card passed until one goes
// over the edge, and no other game.
async function playToTheEnd(page) {
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  for (let taken = 2; ;) {
    await page.waitForFunction((n) => duoDrop.state.ended ||
      (duoDrop.state.waitingForKey && duoDrop.state.keysTaken >= n), taken, { timeout: 60000 });
    if (await page.evaluate(() => duoDrop.state.ended)) {
      return;
    }
    if (await page.evaluate(() => duoDrop.atPairQuestion())) {
      await page.keyboard.press('Enter');
      taken += 1;
    } else {
      await page.keyboard.type('n');
      await page.keyboard.press('Enter');
      taken += 2;
    }
  }
}

// The share of the canvas's pixels that are not black: the finished table has cards, its credit
// and its banner; the cleared screen has none.
function shownShare() {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let lit = 0;
  for (let i = 0; i < data.length; i += 4) {
    lit += data[i] + data[i + 1] + data[i + 2] > 0 ? 1 : 0;
  }
  return lit / (data.length / 4);
}

const kEnd = ['#deal-lines', '#statistics', '#play-again'];

test('the end of a run whole on the screen over the finished table at every size, upright ' +
  'on a phone with Play again under the thumb, also once turned; Play again tapped there plays',
async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const screen of kScreens) {
      const page = await open(browser, screen, `${url}?deal=7&quiet`);
      await playToTheEnd(page);
      await page.waitForSelector('#play-again', { state: 'visible' });
      const where = `on the ${screen.name}`;
      const [, , again] = await inView(page, screen, kEnd, where);
      const viewport = page.viewportSize();
      if (screen.hasTouch && viewport.height > viewport.width) {
        assert.ok(again.y >= viewport.height / 2, `Play again in the lower half ${where}`);
      }
      assert.ok(await page.evaluate(shownShare) > 0.02, `the finished table shows ${where}`);
      if (screen.isMobile) {
        // Turned: the page laid out anew, the end still whole and over the table.
        const turned = { ...screen, turned: true };
        await page.setViewportSize({ width: viewport.height, height: viewport.width });
        await page.waitForFunction(() => document.getElementById('screen').width > 0);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        await inView(page, turned, kEnd, `${where}, turned`);
        assert.ok(await page.evaluate(shownShare) > 0.02, `the finished table ${where}, turned`);
        await page.setViewportSize(viewport);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        await inView(page, screen, kEnd, `${where}, turned back`);
      }
      if (screen.hasTouch) {
        await page.tap('#play-again');
      } else {
        await page.click('#play-again');
      }
      await page.waitForFunction(() => duoDrop.state.waitingForKey && !duoDrop.state.ended);
      assert.ok(await page.isHidden('#run-end'), `Play again plays ${where}`);
      assert.deepStrictEqual(page.errors, [], where);
      await page.context().close();
    }
  });
});

test('a refused deal and a program that fails to load say so on the screen at every size',
  async () => {
    const args = options(['build']);
    const broken = () => {
      WebAssembly.Instance = function () {
        throw new Error('a broken download');
      };
      WebAssembly.instantiate = () => Promise.reject(new Error('a broken download'));
    };
    await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
      for (const screen of kScreens) {
        const refused = await open(browser, screen, `${url}?deal=x`);
        await refused.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
        assert.match(await refused.textContent('#message'), /deal= takes a number/);
        await inView(refused, screen, ['#message', '#screen'], `with a refused deal on the ` +
          `${screen.name}`);
        await refused.context().close();

        const failed = await open(browser, screen, url, broken);
        await failed.waitForSelector('#message:not([hidden])');
        assert.match(await failed.textContent('#message'), /did not load/);
        await inView(failed, screen, ['#message'], `with a failed load on the ${screen.name}`);
        await failed.context().close();
      }
    });
  });

// The longest run of lit pixels along a row of the screenshot inside the picture, in CSS pixels:
// a card's face (its edges and its middle), the widest thing the table draws without a gap.
async function widestCard(page) {
  const png = (await page.screenshot()).toString('base64');
  const box = await page.locator('#screen').boundingBox();
  return page.evaluate(async ({ png, box }) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const shot = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const copy = new OffscreenCanvas(shot.width, shot.height);
    copy.getContext('2d').drawImage(shot, 0, 0);
    const ratio = shot.width / window.innerWidth;
    const left = Math.round(box.x * ratio);
    const top = Math.round(box.y * ratio);
    const width = Math.round(box.width * ratio);
    const height = Math.round(box.height * ratio);
    const data = copy.getContext('2d').getImageData(left, top, width, height).data;
    let widest = 0;
    for (let y = 0; y < height; ++y) {
      let run = 0;
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 4;
        run = data[i] + data[i + 1] + data[i + 2] > 0 ? run + 1 : 0;
        widest = Math.max(widest, run);
      }
    }
    return widest / ratio;
  }, { png, box });
}

test('upright, the table rearranged: a card twice as wide as the whole screen draws it; ' +
  'Whole screen shows the whole screen again, its digits under their places, and is kept',
async () => {
  const args = options(['build']);
  const screen = kScreens.find((s) => s.name === 'phone upright');
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await open(browser, screen, `${url}?deal=7&quiet`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => duoDrop.atPairQuestion());
    const rearranged = await widestCard(page);
    await audit(page, 'on the table rearranged');
    const useWhole = async () => {
      await page.tap('#settings-button');
      await page.tap('#whole-screen');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    };
    await useWhole();
    assert.strictEqual(await page.getAttribute('#whole-screen', 'aria-pressed'), 'true');
    const whole = await widestCard(page);
    await audit(page, 'on the whole screen upright');
    assert.ok(whole > 30 && whole < 40, `a card of the whole screen is ${whole} px wide`);
    assert.ok(rearranged >= 2 * whole, `a rearranged card is ${rearranged} px wide, against ` +
      `${whole} px on the whole screen`);
    // The whole screen 4:3, and each digit's key under its place's column.
    const { picture, digits } = await page.evaluate(() => {
      const box = (node) => node.getBoundingClientRect().toJSON();
      return { picture: box(document.getElementById('screen')),
        digits: [...'12345678'].map((d) => box(document.querySelector(`[data-key="${d}"]`))) };
    });
    assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, 'the whole screen, 4:3');
    digits.forEach((key, i) => {
      const middle = key.x + key.width / 2;
      assert.ok(middle > picture.x + i * picture.width / 8 &&
        middle < picture.x + (i + 1) * picture.width / 8, `${i + 1} under its place`);
    });
    // Kept for the next visit; and turned off, the table is rearranged again.
    await page.reload();
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    assert.strictEqual(await page.getAttribute('#whole-screen', 'aria-pressed'), 'true');
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => duoDrop.atPairQuestion());
    await useWhole();
    assert.ok(await widestCard(page) >= 2 * whole, 'the table rearranged again');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  });
});

// The lit pixels of the canvas inside each box of canvas pixels.
function litPixels(boxes) {
  const context = document.getElementById('screen').getContext('2d');
  return boxes.map((box) => {
    const data = context.getImageData(box.x, box.y, box.width, box.height).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) {
      lit += data[i] + data[i + 1] + data[i + 2] > 0 ? 1 : 0;
    }
    return lit;
  });
}

test('upright, every band of the table is drawn: the cards left, both rows of places and the ' +
  'question, the cursor after it', async () => {
  const args = options(['build']);
  const screen = kScreens.find((s) => s.name === 'phone upright');
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await open(browser, screen, `${url}?deal=7&quiet`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    await page.evaluate(() => DuoFront.listeners.screen.push((shown) => {
      window.shown = shown;
    }));
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => duoDrop.atPairQuestion() && duoDrop.state.waitingForKey);
    const { cells, boxes, canvas } = await page.evaluate(() => {
      const { rows, cursor } = window.shown;
      const question = rows.findIndex((text) => /EVEN PAIR/.test(text || '')) + 1;
      // Screen cells that draw a glyph: the first and last of the count line (row 3), the
      // place numbers 1 and 5 (row 11), the question's first letter; and the cursor's cell.
      const found = [[3, rows[2].search(/\S/) + 1], [3, rows[2].length],
        [11, rows[10].indexOf('1') + 1], [11, rows[10].indexOf('5') + 1],
        [question, rows[question - 1].search(/\S/) + 1], [cursor.row, cursor.column]];
      const element = document.getElementById('screen');
      return { cells: found, boxes: found.map(([row, column]) => DuoPicture.cellBox(row, column)),
        canvas: { width: element.width, height: element.height } };
    });
    boxes.forEach((box, i) => {
      assert.ok(box && box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0 &&
        box.x + box.width <= canvas.width && box.y + box.height <= canvas.height,
      `cell ${cells[i]} at ${JSON.stringify(box)} in the ${canvas.width} x ${canvas.height} ` +
        'picture');
    });
    const [first, last, one, five, question, cursor] = boxes;
    assert.ok(first.y === last.y && last.x > first.x, 'the count line on one row');
    assert.ok(first.y < one.y && one.y < five.y && five.y < question.y, 'the bands in order');
    const lit = await page.evaluate(litPixels, boxes.slice(0, 5));
    lit.forEach((pixels, i) => assert.ok(pixels > 0, `cell ${cells[i]} drawn`));
    assert.ok(cursor.y === question.y && cursor.x > question.x, 'the cursor after the question');
    assert.ok(await page.isVisible('#cursor'), 'the cursor shown');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  });
});
