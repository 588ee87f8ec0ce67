// The page as a phone game beyond the play itself: the end of a run (Play again focused and large,
// Enter, Y or a tap starting it, the other keys out of the way), a long address, a burst of taps,
// reduced motion, and axe-core's audit at the title, mid-game and at the end, on a desktop and a
// phone.
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, typeKeys, audit } = require('./browser');
const { kDeal, kAnswers } = require('./deal_seven');

const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
  hasTouch: true };

async function open(context, address) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(address);
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
  return page;
}

async function waitForKeys(page, taken) {
  await page.waitForFunction((n) => duoDrop.state.waitingForKey && duoDrop.state.keysTaken >= n,
    taken, { timeout: 60000 });
}

// Plays deal 7 to the end of the run by keys, calling `midGame` once the cards are on the table.
async function playToTheEnd(page, midGame) {
  let taken = 0;
  for (let i = 0; i < kAnswers.length; ++i) {
    await waitForKeys(page, taken);
    if (i === 6 && midGame) {
      await midGame();
    }
    await typeKeys(page, kAnswers[i]);
    taken += kAnswers[i].length;
  }
  await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
}

test('the end of a run: Play again has the focus, Enter or a tap on it plays again, the dead ' +
  'keys are out of the way; axe-core finds nothing at the title, mid-game and the end',
async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    for (const [name, device, start] of [['desktop', {}, 'Enter'], ['phone', kPhone, 'tap']]) {
      const context = await browser.newContext(device);
      const page = await open(context, `${url}?deal=${kDeal}`);
      if (name === 'phone') {
        await page.tap('#settings-button');
        await audit(page, `with the settings open on the ${name}`);
        await page.tap('#settings-button');
      }
      await audit(page, `at the title on the ${name}`);
      await playToTheEnd(page, () => audit(page, `mid-game on the ${name}`));
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'play-again');
      const box = await page.locator('#play-again').boundingBox();
      assert.ok(box.height >= 56 && box.width >= 200, `Play again is large on the ${name}`);
      await audit(page, `at the end on the ${name}`);
      if (name === 'phone') {
        // Only Enter and Y stay on the keypad, both live.
        const live = await page.$$eval('#keys button', (buttons) => buttons
          .filter((b) => b.getAttribute('aria-disabled') !== 'true' &&
            getComputedStyle(b).visibility === 'visible').map((b) => b.textContent.trim()));
        assert.deepStrictEqual(live, ['Enter \u23ce', 'Y']);
      }
      if (start === 'Enter') {
        await page.keyboard.press('Enter');
      } else {
        await page.tap('#play-again');
      }
      await page.waitForFunction(() => duoDrop.state.waitingForKey && !duoDrop.state.ended);
      assert.ok(await page.isHidden('#run-end'), `${start} plays again on the ${name}`);
      assert.strictEqual(await page.getAttribute('button[data-key="1"]', 'aria-disabled'), null);
      assert.deepStrictEqual(page.errors, []);
      await context.close();
    }
  });
});

test('Y typed or tapped at the end plays again, and a key that is neither does nothing',
  async () => {
    const args = options(['build']);
    await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
      const context = await browser.newContext(kPhone);
      const page = await open(context, `${url}?deal=${kDeal}`);
      await playToTheEnd(page);
      await page.evaluate(() => document.body.focus());
      await page.keyboard.press('n');
      assert.ok(await page.isVisible('#run-end'), 'N does not play again');
      await page.tap('button[data-key="y"]');
      await page.waitForFunction(() => duoDrop.state.waitingForKey && !duoDrop.state.ended);
      await context.close();
    });
  });

test('10000 deal= values reach the title; 1000 claims at once are kept to the bound, the bell ' +
  'rings once, and the game answers again once the kept ones are done', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext(kPhone);
    const long = await open(context, `${url}?${'deal=5&'.repeat(9999)}deal=${kDeal}`);
    await long.keyboard.type('n');
    await long.keyboard.press('Enter');
    await long.waitForFunction((deal) => document.title === `DUO-DROP - deal ${deal}`, kDeal);
    await long.close();

    const page = await open(context, `${url}?deal=${kDeal}`);
    let taken = 0;
    for (const keys of kAnswers.slice(0, 3)) {
      await waitForKeys(page, taken);
      await typeKeys(page, keys);
      taken += keys.length;
    }
    // At the pair question: an odd pair claimed (refused, with its beeps), and 1000 claims of
    // card 4 before the program takes a key.
    await waitForKeys(page, taken);
    const burst = await page.evaluate(() => {
      window.bells = 0;
      window.rung = 0;
      duoDrop.listeners.bell.push(() => { window.rung += 1; });
      const ring = duoDrop.program._duo_web_type_ahead_full;
      duoDrop.program._duo_web_type_ahead_full = () => {
        window.bells += 1;
        ring();
      };
      for (let i = 0; i <= 1000; ++i) {
        duoDrop.queueKey(duoDrop.codeOfCharacter(i === 0 ? '2' : '4'));
        duoDrop.queueKey(duoDrop.kEnterKey);
      }
      // The on-screen keys are bound as well.
      for (const key of ['Backspace', 'Enter', '4']) {
        document.querySelector(`#keys button[data-key="${key}"]`).click();
      }
      return { dropped: duoDrop.state.keysDropped, bound: duoDrop.typeAhead,
        taken: duoDrop.state.keysTaken, rung: window.rung };
    });
    assert.strictEqual(burst.dropped, 2 + 2000 + 3 - burst.bound,
      'the keys past the bound dropped');
    await page.waitForFunction(() => duoDrop.state.waitingForKey, null, { timeout: 60000 });
    assert.strictEqual(await page.evaluate(() => duoDrop.state.keysTaken), burst.taken +
      burst.bound, 'the kept keys, and no more, answered');
    assert.strictEqual(await page.evaluate(() => window.bells), 1, 'the bell once');
    assert.strictEqual(burst.rung, 1, 'the bell heard once as the keys were dropped');
    // And the game answers the next key at once.
    const before = await page.evaluate(() => [duoDrop.state.keysTaken, performance.now()]);
    await page.keyboard.press('Backspace');
    await page.waitForFunction((n) => duoDrop.state.keysTaken > n, before[0]);
    const after = await page.evaluate(() => performance.now());
    assert.ok(after - before[1] < 1000, 'answered within a second');
    assert.deepStrictEqual(page.errors, []);
  });
});

test('taps mashed while a refusal\'s beeps play are dropped, a typed key is kept', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext(kPhone);
    const page = await open(context, `${url}?deal=${kDeal}`);
    let taken = 0;
    for (const keys of kAnswers.slice(0, 2)) {
      await waitForKeys(page, taken);
      await typeKeys(page, keys);
      taken += keys.length;
    }
    await waitForKeys(page, taken);
    // With two cards on the table, place 3 claimed by the keys on the screen, which is refused; at
    // each beep, keys tapped again, and at the first a digit typed.
    await page.evaluate(() => {
      window.beeps = 0;
      duoDrop.listeners.bell.push(() => {
        window.beeps += 1;
        for (const key of ['4', 'Enter', '3', 'Enter']) {
          document.querySelector(`#keys button[data-key="${key}"]`).click();
        }
        if (window.beeps === 1) {
          window.dispatchEvent(new KeyboardEvent('keydown', { key: '5' }));
        }
      });
      for (const key of ['3', 'Enter']) {
        document.querySelector(`#keys button[data-key="${key}"]`).click();
      }
    });
    await waitForKeys(page, taken + 3);
    await page.waitForTimeout(300);  // time for a tap kept by mistake to be taken
    const state = await page.evaluate(() => ({ beeps: window.beeps, ...duoDrop.state }));
    assert.strictEqual(state.beeps, 5, 'the refusal\'s five beeps');
    assert.strictEqual(state.tapsDropped, 5 * 4, 'every tap during the beeps dropped');
    assert.strictEqual(state.keysTaken, taken + 3, 'the claim and the typed digit, and nothing more');
    assert.ok(state.waitingForKey);
    assert.deepStrictEqual(page.errors, []);
    await context.close();
  });
});

test('under reduced motion the cursor stands still', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const context = await browser.newContext({ reducedMotion: 'reduce' });
    const page = await open(context, url);
    const seen = new Set();
    for (let i = 0; i < 8; ++i) {
      seen.add(await page.evaluate(() => getComputedStyle(document.getElementById('cursor'))
        .opacity));
      await page.waitForTimeout(60);
    }
    assert.deepStrictEqual([...seen], ['1'], 'lit, and never dark');
    await context.close();
  });
});
