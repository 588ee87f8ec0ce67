// The picture on the page at phone and desktop sizes and pixel ratios: placed on whole device
// pixels inside what the keys and the bar leave, 4:3 and as large as fits; its canvas a backing
// pixel for each device pixel, so that the screen's pixels (read back from a screenshot) are the
// canvas's own, at ratio 3 and 1.25 too; and the canvas, after the title, after a key's few
// changed cells and at the coloured table, the program's picture scaled by area as the window scales it (a reference
// written here from the definition: each device pixel the average of the picture pixels it
// covers, weighed by the area each covers), also at once after the window is made smaller; and
// the cursor following a key's echo along its row.
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options } = require('./browser');
const { cursorShown } = require('./screen_check');

// `rearranged`: a phone held upright, which shows the table rearranged (its bands scaled each
// on its own, so neither 4:3 nor the whole picture scaled); the others the whole screen, asked
// for upright.
const kDevices = [
  { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    rearranged: true },
  { viewport: { width: 412, height: 860 }, deviceScaleFactor: 1.25, isMobile: true,
    hasTouch: true, rearranged: true },
  { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1.25 },
  { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { viewport: { width: 1001, height: 667 }, deviceScaleFactor: 1.5 },
  { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
];

function placement() {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  const others = [...document.querySelectorAll('#bar button, #controls button')]
    .filter((node) => node.offsetParent !== null)
    .map((node) => node.getBoundingClientRect().toJSON());
  return { left: box.left, top: box.top, width: box.width, height: box.height,
    backingWidth: canvas.width, backingHeight: canvas.height, others };
}

// The number of the canvas's pixels that the screenshot (PNG, device pixels, base64) shows
// otherwise, the canvas at device pixel (left, top) of it.
async function differingPixels({ png, left, top }) {
  const canvas = document.getElementById('screen');
  const own = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const shot = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const copy = new OffscreenCanvas(canvas.width, canvas.height);
  copy.getContext('2d').drawImage(shot, -left, -top);
  const seen = copy.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let differing = 0;
  for (let i = 0; i < own.length; i += 4) {
    if (own[i] !== seen[i] || own[i + 1] !== seen[i + 1] || own[i + 2] !== seen[i + 2]) {
      differing += 1;
    }
  }
  return differing;
}

// The largest difference of a channel between the canvas and the program's picture scaled by
// area to the canvas's size.
function scalingError() {
  const canvas = document.getElementById('screen');
  const source = duoDrop.source.getContext('2d').getImageData(0, 0, 720, 400).data;
  // For each target pixel of an axis: the source pixels it covers and the share of each.
  const axis = (length, size) => [...Array(size).keys()].map((t) => {
    const from = t * length / size;
    const to = (t + 1) * length / size;
    const taps = [];
    for (let s = Math.floor(from); s < to; ++s) {
      const cover = Math.min(to, s + 1) - Math.max(from, s);
      if (cover > 1e-12) {
        taps.push([s, cover * size / length]);
      }
    }
    return taps;
  });
  const across = axis(720, canvas.width);
  const down = axis(400, canvas.height);
  const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let worst = 0;
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      for (let c = 0; c < 3; ++c) {
        let sum = 0;
        for (const [sy, wy] of down[y]) {
          for (const [sx, wx] of across[x]) {
            sum += source[(sy * 720 + sx) * 4 + c] * wx * wy;
          }
        }
        worst = Math.max(worst, Math.abs(shown[(y * canvas.width + x) * 4 + c] - sum));
      }
    }
  }
  return worst;
}

// Upright, the table rearranged: the screen cells that the picture before scaling draws
// something in and whose box on the canvas (the program's place for them) is all black, as where
// a band is put in the wrong place.
function uprightDarkCells() {
  const canvas = document.getElementById('screen');
  const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const source = duoDrop.source.getContext('2d').getImageData(0, 0, 720, 400).data;
  const lit = (data, width, x, y) => {
    const i = (y * width + x) * 4;
    return data[i] || data[i + 1] || data[i + 2];
  };
  const dark = [];
  for (let row = 1; row <= 25; ++row) {
    for (let column = 1; column <= 80; ++column) {
      const box = DuoPicture.cellBox(row, column);
      let drawn = false;
      for (let y = (row - 1) * 16; box && y < row * 16; ++y) {
        for (let x = (column - 1) * 9; x < column * 9; ++x) {
          drawn = drawn || lit(source, 720, x, y);
        }
      }
      let seen = false;
      for (let y = drawn ? box.y : 0; drawn && y < box.y + box.height; ++y) {
        for (let x = box.x; x < box.x + box.width; ++x) {
          seen = seen || lit(shown, canvas.width, x, y);
        }
      }
      if (drawn && !seen) {
        dark.push([row, column]);
      }
    }
  }
  return dark;
}

test('the picture is placed on whole device pixels, the screen shows the canvas pixel for pixel, ' +
  'and the canvas is the picture scaled by area', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const device of kDevices) {
      const { width: w, height: h } = device.viewport;
      const ratio = device.deviceScaleFactor;
      const where = `at ${w} x ${h}, ratio ${ratio}${device.rearranged ? ', rearranged' : ''}`;
      const { rearranged, ...shape } = device;
      const context = await browser.newContext(shape);
      const page = await context.newPage();
      if (!rearranged) {
        await page.addInitScript(() => localStorage.setItem('duo-drop.view', 'whole'));
      }
      await page.goto(url);
      await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
      const at = await page.evaluate(placement);
      const inDevice = (value) => value * ratio;
      // Within the browser's layout unit (1/64 CSS pixel) of whole device pixels; the screenshot
      // below says whether they land on them.
      for (const value of [at.left, at.top, at.width, at.height]) {
        assert.ok(Math.abs(inDevice(value) - Math.round(inDevice(value))) <= ratio / 64 + 1e-3,
          `${value} CSS pixels are whole device pixels ${where}`);
      }
      const width = Math.round(inDevice(at.width));
      const height = Math.round(inDevice(at.height));
      assert.ok(device.rearranged || Math.abs(width / height - 4 / 3) < 0.01,
        `a 4:3 picture ${where}`);
      assert.ok(at.left >= 0 && at.top >= 0 && at.left + at.width <= w + 0.01 &&
        at.top + at.height <= h + 0.01, `inside the viewport ${where}`);
      for (const b of at.others) {
        assert.ok(b.right <= at.left || b.left >= at.left + at.width || b.bottom <= at.top ||
          b.top >= at.top + at.height, `clear of the buttons ${where}`);
      }
      assert.ok(width >= w * ratio * 0.6 || height >= h * ratio * 0.6, `as large as fits ${where}`);
      // Rearranged, it is as wide as the screen, to its last whole device pixel.
      assert.ok(!device.rearranged || width === w * ratio, `${width} pixels wide ${where}`);
      assert.deepStrictEqual([at.backingWidth, at.backingHeight], [width, height],
        `a backing pixel for each device pixel ${where}`);

      const scaled = async () => device.rearranged || await page.evaluate(scalingError) <= 1;
      assert.ok(await scaled(), `the picture scaled by area ${where}`);
      // A key's echo: only its cells are scaled again, and they fit in with the rest; then the
      // table, in all its colours.
      const typedAt = await page.evaluate(cursorShown);
      await page.keyboard.type('n');
      await page.waitForFunction(() => duoDrop.state.waitingForKey && duoDrop.state.keysTaken);
      assert.ok(await scaled(), `after a key's echo ${where}`);
      const next = await page.evaluate(cursorShown);
      assert.deepStrictEqual([next.row, next.column], [typedAt.row, typedAt.column + 1],
        `the cursor follows the echo along its row ${where}`);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => duoDrop.state.waitingForKey && duoDrop.state.keysTaken > 1 &&
        /deal/.test(document.title));
      assert.ok(await scaled(), `the table ${where}`);
      if (device.rearranged) {
        assert.deepStrictEqual(await page.evaluate(uprightDarkCells), [],
          `each cell of the table drawn in its box ${where}`);
      }
      if (!device.isMobile) {
        // A window made smaller: the program scales to the canvas's new size at once.
        const before = at.backingWidth;
        await page.setViewportSize({ width: w - 240, height: h - 120 });
        await page.waitForFunction((old) => document.getElementById('screen').width !== old,
          before);
        assert.ok(await scaled(), `resized from ${where}`);
        await page.setViewportSize({ width: w, height: h });
        await page.waitForFunction((old) => document.getElementById('screen').width === old,
          before);
      }

      await page.evaluate(() => {
        document.getElementById('cursor').style.visibility = 'hidden';
      });
      const png = (await page.screenshot()).toString('base64');
      const differing = await page.evaluate(differingPixels, { png,
        left: Math.round(inDevice(at.left)), top: Math.round(inDevice(at.top)) });
      assert.strictEqual(differing, 0, `the screen's pixels are the canvas's ${where}`);
      await context.close();
    }
  });
});
