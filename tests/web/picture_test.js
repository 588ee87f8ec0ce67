// The picture's scaling at desktop sizes and pixel ratios: placed on whole device pixels, a
// backing pixel for each, a whole-number enlargement to the smallest multiple at least as large
// as the picture, then a linear reduction; read back from the screen, every stroke of one source
// pixel comes out the same width (1 or 2 device pixels at random with nearest-neighbour scaling).
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options } = require('./browser');

const kSizes = [
  { width: 1366, height: 768 },
  { width: 1001, height: 667 },
];
const kRatios = [1, 1.5, 2];
const kPeriod = 4;  // a stroke of one source pixel, then three of black

// Puts a test picture through the page's own scaling: in the top half strokes one pixel wide
// down the picture, in the bottom half strokes one pixel high across it.
function drawStrokes(period) {
  const image = new ImageData(720, 400);
  const pixels = new Uint32Array(image.data.buffer);
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 720; ++x) {
      const on = y < 200 ? x % period === 0 : y % period === 0;
      pixels[y * 720 + x] = on ? 0xffffffff : 0xff000000;
    }
  }
  duoDrop.listeners.present.forEach((listener) => listener({ x: 0, y: 0, image }));
}

function placement() {
  const box = document.getElementById('screen').getBoundingClientRect();
  const canvas = document.getElementById('screen');
  return { left: box.left, top: box.top, width: box.width, height: box.height,
    backingWidth: canvas.width, backingHeight: canvas.height, ratio: devicePixelRatio,
    controls: document.getElementById('controls').getBoundingClientRect().toJSON() };
}

// The grey levels of the picture on the page's canvas (a pixel for each device pixel) along a
// row a quarter down, through the strokes down the picture, and along a column in the middle of
// the bottom half, through those across.
function readLines() {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const row = context.getImageData(0, Math.floor(canvas.height / 4), canvas.width, 1).data;
  const column = context.getImageData(Math.floor(canvas.width / 2), 0, 1, canvas.height).data;
  const across = [];
  for (let x = 0; x < canvas.width; ++x) {
    across.push(row[x * 4 + 1]);
  }
  const down = [];
  for (let y = Math.ceil(canvas.height / 2); y < canvas.height; ++y) {
    down.push(column[y * 4 + 1]);
  }
  return { across, down };
}

// The widths of the strokes along a line of grey levels: the sum of each run of lit pixels.
function strokeWidths(levels) {
  const widths = [];
  let sum = 0;
  for (const level of levels.concat([0])) {
    if (level > 8) {
      sum += level / 255;
    } else if (sum > 0) {
      widths.push(sum);
      sum = 0;
    }
  }
  return widths;
}

test('each axis: a whole multiple is the enlargement alone; any other size gives every source ' +
  'pixel the same share of device pixels', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.DuoPicture);
    const cases = [[720, 720], [720, 1440], [400, 1200], [720, 949], [400, 712], [720, 1629],
      [400, 611], [720, 500]];
    for (const [length, size] of cases) {
      const found = await page.evaluate(([n, m]) => {
        const factor = Math.ceil(m / n);
        const axis = DuoPicture.axisWeights(n, m, factor);
        const shares = new Array(n).fill(0);
        let mixed = 0;
        for (let out = 0; out < m; ++out) {
          mixed += axis.first[out + 1] - axis.first[out] > 1 ? 1 : 0;
          for (let i = axis.first[out]; i < axis.first[out + 1]; ++i) {
            shares[axis.pixels[i]] += axis.weights[i];
          }
        }
        return { mixed, low: Math.min(...shares), high: Math.max(...shares) };
      }, [length, size]);
      const where = `${length} pixels onto ${size}`;
      if (size % length === 0) {
        assert.strictEqual(found.mixed, 0, `nearest neighbour alone for ${where}`);
      }
      assert.ok(Math.abs(found.low - size / length) < 1e-9 &&
        Math.abs(found.high - size / length) < 1e-9, `every source pixel covers as much, ${where}`);
    }
  });
});

test('the picture is enlarged by whole numbers, placed on whole device pixels, and every stroke ' +
  'comes out the same width', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const size of kSizes) {
      for (const ratio of kRatios) {
        const where = `at ${size.width} x ${size.height}, ratio ${ratio}`;
        const context = await browser.newContext({ viewport: size, deviceScaleFactor: ratio });
        const page = await context.newPage();
        await page.goto(url);
        await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
        const at = await page.evaluate(placement);
        const device = (value) => value * ratio;
        for (const value of [at.left, at.top, at.width, at.height]) {
          assert.ok(Math.abs(device(value) - Math.round(device(value))) < 0.02,
            `${value} CSS pixels are whole device pixels ${where}`);
        }
        const width = Math.round(device(at.width));
        const height = Math.round(device(at.height));
        assert.ok(Math.abs(width / height - 4 / 3) < 0.01, `a 4:3 picture ${where}`);
        assert.ok(at.left >= 0 && at.top >= 0 && at.left + at.width <= size.width &&
          at.top + at.height <= size.height, `inside the viewport ${where}`);
        assert.ok(at.top + at.height <= at.controls.top || at.left + at.width <= at.controls.left,
          `clear of the buttons ${where}`);
        assert.ok(width >= size.width * ratio * 0.6 || height >= size.height * ratio * 0.8,
          `as large as fits ${where}`);
        assert.deepStrictEqual([at.backingWidth, at.backingHeight], [width, height],
          `a backing pixel for each device pixel ${where}`);
        const fit = await page.evaluate(({ w, h }) => DuoPicture.fit({ left: 0, top: 0,
          width: w, height: h }, 1), { w: width, h: height });
        assert.deepStrictEqual([fit.factorX, fit.factorY],
          [Math.ceil(width / 720), Math.ceil(height / 400)],
          `enlarged to the smallest whole multiple at least as large ${where}`);

        await page.evaluate(drawStrokes, kPeriod);
        const { across, down } = await page.evaluate(readLines);
        for (const [widths, scale, name] of [[strokeWidths(across), width / 720, 'down'],
          [strokeWidths(down), height / 400, 'across']]) {
          const inner = widths.slice(1, -1);
          assert.ok(inner.length > 40, `strokes found ${where}`);
          const spread = Math.max(...inner) - Math.min(...inner);
          assert.ok(spread < 0.05, `strokes ${name} ${where}: from ${Math.min(...inner)} to ` +
            `${Math.max(...inner)} device pixels`);
          const mean = inner.reduce((a, b) => a + b, 0) / inner.length;
          assert.ok(Math.abs(mean - scale) < 0.1, `strokes ${name} ${scale} wide ${where}`);
        }
        await context.close();
      }
    }
  });
});
