// The page as a file and as an installed, offline page: opened from disk it plays (index.html
// hands over to duo-drop.html, the game in one file, which plays copied alone too); after a first
// visit, which downloads each file once, a reload with no network plays, and a new build served
// replaces the old one; a program that fails to load or stops on an error says so in words,
// never a black page.
'use strict';

const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { serve, launch, options } = require('./browser');

async function plays(page, where) {
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey, null,
    { timeout: 20000 });
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /DUO-DROP - deal 3\b/.test(document.title), null,
    { timeout: 20000 });
  assert.ok(await page.isVisible('#screen'), `the picture shows ${where}`);
}

// Asks `read` until `done` holds of its answer, for at most 10 s; gives the last answer.
async function poll(read, done) {
  let value = await read();
  for (let i = 0; i < 100 && !done(value); ++i) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    value = await read();
  }
  return value;
}

test('the page opened from a file plays with no error in the console, and its one file plays ' +
  'alone', async () => {
  const site = path.resolve(options(['build']).build, 'site');
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-drop-alone-'));
  fs.copyFileSync(path.join(site, 'duo-drop.html'), path.join(alone, 'duo-drop.html'));
  const browser = await launch();
  try {
    for (const address of [`file://${site}/index.html?deal=3`,
      `file://${alone}/duo-drop.html?deal=3`]) {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      // The copy alone lacks the icons and the manifest beside it, and says so in the console.
      page.on('console', (message) => {
        if (message.type() === 'error' && address.includes('index.html')) {
          errors.push(message.text());
        }
      });
      await page.goto(address);
      await plays(page, `from ${address}`);
      assert.deepStrictEqual(errors, []);
      await page.close();
    }
  } finally {
    await browser.close();
    fs.rmSync(alone, { recursive: true });
  }
});

test('after a first visit the page plays offline, and a new build served replaces the old one',
  async () => {
    const site = path.resolve(options(['build']).build, 'site');
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-drop-site-'));
    for (const name of fs.readdirSync(site)) {
      fs.copyFileSync(path.join(site, name), path.join(copy, name));
    }
    const { server, url, asked, network } = await serve(copy);
    const browser = await launch();
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      const addresses = [];
      page.on('request', (request) => addresses.push(new URL(request.url())));
      await page.goto(`${url}?deal=3`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      // The worker keeps what the page loaded: a first visit asks for each file once.
      const files = asked.map((name) => (name === '/' ? '/index.html' : name));
      assert.deepStrictEqual(files, [...new Set(files)], 'each file downloaded once on a first visit');
      // The page asks for its script and WebAssembly by their contents, so that a browser's cache
      // never gives it another build's.
      for (const name of ['duo-drop.js', 'duo-drop.wasm']) {
        const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(copy, name)))
          .digest('hex');
        const asks = addresses.filter((address) => address.pathname === `/${name}`);
        assert.ok(asks.length > 0 && asks.every((address) =>
          address.searchParams.get('v') === digest.slice(0, 16)), `${name} asked by its contents`);
      }
      // The install sheet's screenshots, one narrow and one wide, each of its size and showing
      // the game (many colours, not a blank frame).
      const shots = await page.evaluate(async () => {
        const manifest = await (await fetch('manifest.webmanifest')).json();
        return Promise.all(manifest.screenshots.map(async (shot) => {
          const bitmap = await createImageBitmap(await (await fetch(shot.src)).blob());
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          canvas.getContext('2d').drawImage(bitmap, 0, 0);
          const data = canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data;
          const colours = new Set();
          for (let i = 0; i < data.length; i += 4) {
            colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
          }
          return { form: shot.form_factor, sizes: shot.sizes, found: `${bitmap.width}x${bitmap.height}`,
            colours: colours.size };
        }));
      });
      assert.deepStrictEqual(shots.map((shot) => shot.form).sort(), ['narrow', 'wide']);
      for (const shot of shots) {
        assert.strictEqual(shot.found, shot.sizes, `the ${shot.form} screenshot's size`);
        assert.ok(shot.colours >= 5, `the ${shot.form} screenshot shows the game`);
      }
      // A repeat visit over a network that answers in 5 s plays from the kept files before it has
      // answered anything.
      network.delay = 5000;
      const answered = network.answered;
      await page.reload();
      await plays(page, 'over a slow network');
      assert.strictEqual(network.answered, answered, 'played before the network answered');
      network.delay = 0;
      await poll(() => network.pending, (pending) => pending === 0);
      await context.setOffline(true);
      await page.reload();
      await plays(page, 'offline');
      const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
      assert.strictEqual(manifest.display, 'standalone');
      assert.strictEqual(manifest.theme_color, '#000000');
      assert.strictEqual(manifest.id, './');
      assert.deepStrictEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
        ['192x192 any', '512x512 any', '512x512 maskable']);
      // The maskable icon is there offline, its drawing inside the safe zone: every pixel that
      // is not the page's black lies within the circle of 40 % of its size that every mask
      // keeps, and most of that circle's width is used.
      const maskable = await page.evaluate(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        const size = bitmap.width;
        const data = canvas.getContext('2d').getImageData(0, 0, size, size).data;
        let farthest = 0;
        for (let y = 0; y < size; ++y) {
          for (let x = 0; x < size; ++x) {
            const i = (y * size + x) * 4;
            if (data[i] + data[i + 1] + data[i + 2] > 0) {
              farthest = Math.max(farthest, Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2));
            }
          }
        }
        return { size, farthest: farthest / size };
      }, manifest.icons.find((icon) => icon.purpose === 'maskable'));
      assert.strictEqual(maskable.size, 512);
      assert.ok(maskable.farthest <= 0.4 && maskable.farthest > 0.25,
        `the maskable icon's drawing reaches ${maskable.farthest} of its size from the middle`);

      // A new build: another page and another worker.
      await context.setOffline(false);
      const index = path.join(copy, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
        .replace('<title>', '<meta name="build" content="new"><title>'));
      const worker = path.join(copy, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/duo-drop-\w+/, 'duo-drop-new'));
      await page.reload();
      const built = () => document.querySelector('meta[name="build"]') !== null;
      assert.ok(await page.evaluate(built), 'the new build is served at once');
      // The browser looks for a new worker at each visit; it installs beside the old and clears it.
      const kept = await poll(() => page.evaluate(() => caches.keys()),
        (names) => names.length === 1 && names[0] === 'duo-drop-new');
      assert.deepStrictEqual(kept, ['duo-drop-new'], "the new build's cache alone");
      await context.setOffline(true);
      await page.reload();
      await plays(page, 'offline after the new build');
      assert.ok(await page.evaluate(built), 'the new build is kept for offline play');
    } finally {
      await browser.close();
      server.close();
      fs.rmSync(copy, { recursive: true });
    }
  });

// The page's share of layout shift (what Lighthouse counts) from its start to its first question,
// once the frames after it are drawn. Its WebAssembly comes late, as on a slow network, so that
// the browser draws the page before the game starts.
async function shiftAtStart(browser, url, shape) {
  const context = await browser.newContext(shape);
  const page = await context.newPage();
  await page.route('**/duo-drop.wasm', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 500));
    await route.continue();
  });
  await page.addInitScript(() => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.layoutShift += entry.value;
      }
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await page.goto(url);
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
  const shift = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
      resolve(window.layoutShift);
    }, 100)));
  }));
  await context.close();
  return shift;
}

test('the page starts in place: nothing it shows moves as the game starts', async () => {
  const site = path.resolve(options(['build']).build, 'site');
  const { server, url } = await serve(site);
  const browser = await launch();
  try {
    for (const [name, shape] of [
      ['desktop', { viewport: { width: 1280, height: 720 } }],
      ['phone upright', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        isMobile: true, hasTouch: true }],
    ]) {
      const shift = await shiftAtStart(browser, url, shape);
      assert.ok(shift <= 0.01, `${name}: the page's parts moved as it started (shift ${shift})`);
    }
  } finally {
    await browser.close();
    server.close();
  }
});

test('no JavaScript, a program that fails to load or comes cut short, or one that stops on an ' +
  'error: each says so ' +
  'outside the picture', async () => {
  const site = path.resolve(options(['build']).build, 'site');
  const { server, url } = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.addInitScript(() => {
      WebAssembly.Instance = function () {
        throw new Error('a broken download');
      };
      WebAssembly.instantiate = () => Promise.reject(new Error('a broken download'));
    });
    await page.goto(url);
    await page.waitForSelector('#message:not([hidden])');
    assert.match(await page.textContent('#message'),
      /could not start: its WebAssembly did not load .*a broken download.*Reload the page/);
    assert.ok(await page.isHidden('#play-again'));

    const noScript = await browser.newContext({ javaScriptEnabled: false });
    const plain = await noScript.newPage();
    await plain.goto(url);
    assert.match(await plain.innerText('body'), /needs JavaScript.*Turn JavaScript on/s);
    assert.ok(await plain.isHidden('#screen'));
    await noScript.close();

    // A first visit over a slow network says that the game starts, and nothing yet of a failure.
    const slow = await browser.newPage();
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await slow.route('**/duo-drop.js*', async (route) => {
      await held;
      await route.continue();
    });
    await slow.goto(url, { waitUntil: 'commit' });
    await slow.waitForSelector('#loading');
    await slow.waitForTimeout(1000);
    assert.strictEqual((await slow.innerText('#loading')).trim(), 'DUO-DROP is starting.');
    release();
    await slow.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    await slow.close();

    // A copy cut short in the middle of the program, as a broken download leaves it.
    const whole = fs.readFileSync(path.join(site, 'duo-drop.html'), 'utf8');
    const cut = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-drop-cut-'));
    fs.writeFileSync(path.join(cut, 'duo-drop.html'), whole.slice(0, Math.floor(whole.length / 2)));
    const partial = await browser.newPage();
    await partial.goto(`file://${cut}/duo-drop.html`);
    await partial.waitForTimeout(500);
    assert.match(await partial.innerText('body'), /did not load\s+whole: reload it/);
    fs.rmSync(cut, { recursive: true });

    const crashing = await browser.newPage();
    await crashing.goto(url);
    await crashing.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    // An error inside a call of the program's own: the key's echo cannot be drawn.
    await crashing.evaluate(() => {
      window.present = duoDrop.present;
      duoDrop.present = () => {
        throw new Error('a fault in the program');
      };
    });
    await crashing.keyboard.type('y');
    await crashing.waitForSelector('#message:not([hidden])');
    assert.match(await crashing.textContent('#message'), /stopped on an error/);
    assert.ok(await crashing.isVisible('#play-again'));
    await crashing.evaluate(() => {
      duoDrop.present = window.present;
    });
    await crashing.click('#play-again');
    await crashing.waitForFunction(() => duoDrop.state.waitingForKey);
    assert.ok(await crashing.isHidden('#message'));
  } finally {
    await browser.close();
    server.close();
  }
});
