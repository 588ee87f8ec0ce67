// The page's sound path: a game whose keys bring card clicks, five refusal beeps and the falling
// sweep of a loss, with the audio pump's blocks scheduled as they come into an
// OfflineAudioContext on a clock that runs as an audio clock does; the rendering is measured as
// the native test measures SDL's disk driver: frequencies, lengths, and no gap inside the sweep.
'use strict';

const assert = require('node:assert');
const path = require('path');
const test = require('node:test');
const { withBrowser, options, typeKeys } = require('./browser');
const { bursts, signChanges, measuredFrequency } = require('./samples');

const kRate = 48000;
const kTickSeconds = 1 / 18.2;
const kDeal = 42;
// No instructions; letters refused; an odd pair refused with five beeps; then pairs and passes
// until the ninth card goes over the edge; no other game.
const kSteps = ['n\r', 'x\r', '2\r', '\r', '\r', '4\r', '\r', '4\r', '3\r', '\r', '\r', '4\r',
  '\r', '4\r', '\r', '\r', '5\r', '4\r', '3\r', '\r', '3\r', '2\r', '\r', '\r', '\r', '5\r',
  '\r', '\r', '\r', '\r', '8\r', '\r', '8\r', '\r', '8\r', '\r', '\r', 'n\r'];

function samplesAt(seconds) {
  return Math.round(seconds * kRate);
}

// Put in the page before the first key: the pump's sink, keeping the blocks, on a clock that runs
// as an audio device's does but, like a device waiting for its samples, never past the samples
// given, so that a machine too busy to run the page's timers on time leaves no gap of its own.
function installRecorder() {
  const start = performance.now() / 1000;
  const blocks = [];
  window.recordedBlocks = blocks;
  const given = () => {
    const last = blocks[blocks.length - 1];
    return last ? last.when + last.floats.length / last.rate : Infinity;
  };
  duoDrop.sink = {
    running: () => true,
    time: () => Math.min(performance.now() / 1000 - start, given() - 1e-6),
    play: (floats, rate, when) => blocks.push({ floats, rate, when }),
  };
}

// Renders the recorded blocks at their times, from the first block's start, as 16-bit values.
async function renderRecording() {
  const blocks = window.recordedBlocks;
  const rate = blocks[0].rate;
  const first = blocks[0].when;
  const last = blocks[blocks.length - 1];
  const frames = Math.round((last.when - first) * rate) + last.floats.length;
  const context = new OfflineAudioContext(1, frames, rate);
  for (const block of blocks) {
    const buffer = context.createBuffer(1, block.floats.length, rate);
    buffer.copyToChannel(block.floats, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(block.when - first);
  }
  const rendered = (await context.startRendering()).getChannelData(0);
  return Array.from(rendered, (value) => Math.round(value * 32768));
}

test('the page sounds the clicks, the bell and a sweep without gaps', async () => {
  const args = options(['build']);
  const samples = await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await browser.newPage();
    await page.goto(`${url}?deal=${kDeal}`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    assert.strictEqual(await page.evaluate(() => duoDrop.sink), null, 'no sound before a key');
    await page.evaluate(installRecorder);
    // Each step is typed once the game waits and its tones have ended (the pump at rest, or a
    // silent block rendered after the wait began: tones render in order), so that they do not
    // run on into the next.
    const quietAfter = (mark) => {
      const blocks = window.recordedBlocks;
      return !duoDrop.state.pumpRunning ||
        (blocks.length > mark && blocks[blocks.length - 1].floats.every((value) => !value));
    };
    for (const step of kSteps) {
      await page.waitForFunction(() => duoDrop.state.waitingForKey, null, { timeout: 60000 });
      const mark = await page.evaluate(() => window.recordedBlocks.length);
      await page.waitForFunction(quietAfter, mark, { timeout: 60000 });
      await typeKeys(page, step);
    }
    // The sweep sounded before the last question, so the recording holds it all.
    await page.waitForFunction(() => duoDrop.state.ended, null, { timeout: 60000 });
    return page.evaluate(renderRecording);
  });

  const found = bursts(samples, 3);
  const frequencyOf = (burst) => measuredFrequency(samples, burst.begin, burst.end, kRate);
  const clicks = found.filter((burst) => Math.abs(frequencyOf(burst) - 12500) < 125);
  const bells = found.filter((burst) => Math.abs(frequencyOf(burst) - 880) < 8.8);
  assert.ok(clicks.length >= 8, `a click for each card dealt, found ${clicks.length}`);
  for (const click of clicks) {
    // Cards dealt with no question between them click in one series.
    const length = click.end - click.begin;
    const count = Math.max(1, Math.round(length / samplesAt(0.5 * kTickSeconds)));
    assert.ok(Math.abs(length - samplesAt(count * 0.5 * kTickSeconds)) <= 1,
      `${count} clicks of half a tick: ${length} samples`);
  }
  assert.strictEqual(bells.length, 5, 'five beeps for the refused pair');
  for (let i = 0; i < bells.length; ++i) {
    assert.ok(Math.abs(bells[i].end - bells[i].begin - samplesAt(0.2)) <= 1, 'a bell lasts 0.2 s');
    if (i > 0) {
      const apart = bells[i].begin - bells[i - 1].begin;
      assert.ok(apart >= samplesAt(0.25) && apart <= samplesAt(0.25) + 1024,
        `beeps a quarter of a second apart: ${apart} samples`);
    }
  }

  // The falling sweep from 1200 Hz to 200 Hz in steps of 2, each 0.1 tick: one burst, the last.
  const sweep = found[found.length - 1];
  const ticks = Math.fround(0.1);
  const tones = [];
  for (let frequency = 1200; frequency >= 200; frequency -= 2) {
    tones.push(frequency);
  }
  const length = samplesAt(tones.length * ticks * kTickSeconds);
  assert.ok(Math.abs(sweep.end - sweep.begin - length) <= 1,
    `the sweep has no gap: ${sweep.end - sweep.begin} samples of ${length}`);
  let ideal = 0;
  for (let i = 0; i < tones.length; ++i) {
    ideal += 2 * tones[i] * ticks * kTickSeconds;
    const boundary = sweep.begin + samplesAt((i + 1) * ticks * kTickSeconds);
    assert.ok(Math.abs(signChanges(samples, sweep.begin, boundary) - ideal) <= 2,
      `half cycles up to the end of the ${tones[i]} Hz tone`);
  }
});

// The page's own sink, which the recorder above stands in for: each block in one channel at the
// program's rate, which the browser sends to every speaker (a second channel, left silent, would
// sound on one side alone).
test('the page\'s own sink plays each block in one channel, at the program\'s rate', async () => {
  const args = options(['build']);
  await withBrowser(path.resolve(args.build, 'site'), async (browser, url) => {
    const page = await browser.newPage();
    await page.addInitScript(() => {
      window.playedBlocks = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...rest) {
        const { numberOfChannels, sampleRate } = this.buffer;
        window.playedBlocks.push({ numberOfChannels, sampleRate,
          sounding: this.buffer.getChannelData(0).some((value) => value !== 0) });
        return start.apply(this, rest);
      };
    });
    await page.goto(`${url}?deal=${kDeal}`);
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
    await typeKeys(page, 'n\r');  // the cards dealt click
    await page.waitForFunction(() => window.playedBlocks.some((block) => block.sounding), null,
      { timeout: 30000 });
    const played = await page.evaluate(() => window.playedBlocks);
    assert.deepStrictEqual([...new Set(played.map((block) => [block.numberOfChannels,
      block.sampleRate].join(' ')))], [`1 ${kRate}`]);
  });
});
