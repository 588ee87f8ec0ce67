// The page's settings, behind one Settings button away from the game's keys: each says its state
// in words and with aria-pressed, Sound and the keys' choice are remembered, Full screen, About
// with the licences; after each, the focus is the game's, so that the next key answers it. Also
// the command line's ?quiet and ?no-color.
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options } = require('./browser');

async function open(context, address) {
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
  return page;
}

// The setting's state as said to a screen reader and as shown.
const state = (page, id) => page.evaluate((name) => {
  const button = document.getElementById(name);
  return `${button.getAttribute('aria-pressed')} ${button.querySelector('.state').textContent}`;
}, id);

// Opens the settings and taps (or clicks) one of them; the focus must come back to the game.
async function use(page, id, how) {
  await page[how]('#settings-button');
  assert.ok(await page.isVisible('#settings'), `the settings open for ${id}`);
  await page[how](`#${id}`);
  if (id !== 'about-button') {
    assert.ok(await page.isHidden('#settings'), `the settings close after ${id}`);
    assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY',
      `the game has the focus after ${id}`);
  }
}

test('every setting once on a phone, the game still typed by taps', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    let page = await open(context, url);
    assert.ok(await page.isVisible('button[data-key="1"]'), 'keys on a touch screen');
    assert.ok(await page.isHidden('#sound'), 'the settings behind their button');
    assert.strictEqual(await state(page, 'sound'), 'true on');
    await use(page, 'sound', 'tap');
    assert.strictEqual(await state(page, 'sound'), 'false off');
    await use(page, 'fullscreen', 'tap');
    await page.waitForFunction(() => document.fullscreenElement !== null &&
      document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
    assert.strictEqual(await state(page, 'fullscreen'), 'true on');
    await use(page, 'fullscreen', 'tap');
    await page.waitForFunction(() => document.fullscreenElement === null &&
      document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false');
    assert.strictEqual(await state(page, 'fullscreen'), 'false off');
    // Keys hidden on a touch screen leave a way back beside the picture.
    await use(page, 'show-keys', 'tap');
    assert.strictEqual(await state(page, 'show-keys'), 'false off');
    assert.ok(await page.isHidden('button[data-key="1"]'));
    // With no keys of its own, a tap on the picture that claims nothing opens the system's.
    await page.tap('#screen');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'typing',
      'a tap on the picture opens the system keyboard');
    await page.tap('#keys-back');
    assert.ok(await page.isVisible('button[data-key="1"]'), 'the keys back');
    await use(page, 'about-button', 'tap');
    const about = await page.textContent('#about');
    assert.match(about, /About DUO-DROP \d+\.\d+/);
    assert.match(about, /MIT License[\s\S]*Permission is hereby granted/);
    assert.match(about, /Copyright \(C\) 2000, 2001 Dmitry Bolkhovityanov[\s\S]*XFREE86 PROJECT/);
    // Each licence once: the project's ends before the font's notice begins.
    assert.equal(about.match(/Permission is hereby granted/g).length, 2);
    await page.tap('#about-close');
    assert.ok(await page.isHidden('#about'));
    // A tap outside the settings closes them, and types nothing.
    await page.tap('#settings-button');
    assert.ok(await page.isVisible('#settings'));
    await page.tap('#screen', { position: { x: 2, y: 2 } });
    assert.ok(await page.isHidden('#settings'), 'a tap outside closes the settings');
    await page.tap('button[data-key="n"]');
    await page.tap('button[data-key="Enter"]');
    await page.waitForFunction(() => /DUO-DROP - deal \d+/.test(document.title));

    page = await open(context, url);
    assert.strictEqual(await state(page, 'sound'), 'false off', 'the sound choice kept');
    await page.tap('button[data-key="n"]');
    assert.strictEqual(await page.evaluate(() => duoDrop.sounding()), false, 'no sound');
    await use(page, 'sound', 'tap');
    await page.waitForFunction(() => duoDrop.sounding());
  });
});

test('keys on request where the pointer is fine; Tab to a setting, Enter, then the game answers',
  async () => {
    const args = options(['build']);
    await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
      const context = await browser.newContext();
      let page = await open(context, url);
      assert.ok(await page.isHidden('button[data-key="1"]'), 'no keys for a mouse');
      await use(page, 'show-keys', 'click');
      assert.ok(await page.isVisible('button[data-key="1"]'), 'the keys on request');
      page = await open(context, url);
      assert.ok(await page.isVisible('button[data-key="1"]'), 'the keys choice kept');
      assert.ok(await page.isHidden('#keys-back'), 'no way back needed with a mouse');
      // Tab reaches the settings' button among the page's first controls; Enter opens them on
      // the first, Enter uses it, and the next keys are the game's.
      const focused = () => page.evaluate(() => document.activeElement.id);
      for (let i = 0; i < 3 && await focused() !== 'settings-button'; ++i) {
        await page.keyboard.press('Tab');
      }
      assert.strictEqual(await focused(), 'settings-button');
      await page.keyboard.press('Enter');
      assert.strictEqual(await focused(), 'sound');
      await page.keyboard.press('Enter');
      assert.strictEqual(await state(page, 'sound'), 'false off');
      await page.keyboard.press('n');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /DUO-DROP - deal \d+/.test(document.title));
      // Escape closes the settings, and the game never sees it; with them closed, it is the
      // game's again (a key that types nothing).
      const taken = await page.evaluate(() => duoDrop.state.keysTaken);
      await page.click('#settings-button');
      await page.keyboard.press('Escape');
      assert.ok(await page.isHidden('#settings'));
      await page.keyboard.press('Escape');
      await page.waitForFunction((n) => duoDrop.state.keysTaken === n + 1, taken);
      assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), taken + 1,
        'only the Escape after the settings closed reached the game');
    });
  });

test('?quiet sounds nothing, ?no-color shows no colour', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext();
    const quiet = await open(context, `${url}?quiet&deal=7`);
    assert.ok(await quiet.isDisabled('#sound'));
    assert.strictEqual(await state(quiet, 'sound'), 'false off');
    await quiet.keyboard.press('n');
    await quiet.keyboard.press('Enter');
    await quiet.waitForFunction(() => /deal 7/.test(document.title));
    assert.strictEqual(await quiet.evaluate(() => duoDrop.sink), null, 'no audio at all');

    const plain = await open(context, `${url}?no-color&deal=7`);
    await plain.keyboard.press('n');
    await plain.keyboard.press('Enter');
    await plain.waitForFunction(() => /deal 7/.test(document.title));
    await plain.waitForFunction(() => duoDrop.state.waitingForKey);
    const colours = await plain.evaluate(() => {
      const data = duoDrop.source.getContext('2d').getImageData(0, 0, 720, 400).data;
      const found = new Map();
      for (let i = 0; i < data.length; i += 4) {
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        found.set(rgb, (found.get(rgb) || 0) + 1);
      }
      return [...found].sort((a, b) => a[0] - b[0]);
    });
    assert.deepStrictEqual(colours.map((c) => c[0]), [0x000000, 0xaaaaaa], 'black and grey only');
    // The black around the table stays black; only the coloured cards come out in reverse.
    assert.ok(colours[0][1] > 720 * 400 / 2, 'mostly black, as the screen is');
  });
});
