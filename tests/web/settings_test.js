// The page's settings: the on-screen keys on request where the pointer is fine, Sound (remembered)
// and Full screen, and the command line's ?quiet and ?no-color.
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

const pressed = (page, id) => page.getAttribute(`#${id}`, 'aria-pressed');

test('the keys on request, Sound remembered, Full screen', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext();
    let page = await open(context, url);
    assert.ok(await page.isHidden('button[data-key="1"]'), 'no keys for a mouse');
    assert.strictEqual(await pressed(page, 'show-keys'), 'false');
    await page.click('#show-keys');
    assert.ok(await page.isVisible('button[data-key="1"]'), 'the keys on request');
    await page.click('button[data-key="n"]');
    await page.click('button[data-key="Enter"]');
    await page.waitForFunction(() => duoDrop.state.keysTaken === 2);

    assert.strictEqual(await pressed(page, 'sound'), 'true');
    await page.click('#sound');
    assert.strictEqual(await pressed(page, 'sound'), 'false');
    page = await open(context, url);
    assert.strictEqual(await pressed(page, 'sound'), 'false', 'the sound choice kept');
    assert.ok(await page.isVisible('button[data-key="1"]'), 'the keys choice kept');
    await page.keyboard.press('n');
    assert.strictEqual(await page.evaluate(() => duoDrop.sounding()), false, 'no sound');
    await page.click('#sound');
    await page.waitForFunction(() => duoDrop.sounding());

    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
  });
});

test('?quiet sounds nothing, ?no-color shows no colour', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext();
    const quiet = await open(context, `${url}?quiet&deal=7`);
    assert.ok(await quiet.isDisabled('#sound'));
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
      const found = new Set();
      for (let i = 0; i < data.length; i += 4) {
        found.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      return [...found].sort((a, b) => a - b);
    });
    assert.deepStrictEqual(colours, [0x000000, 0xaaaaaa], 'black and grey only');
  });
});
