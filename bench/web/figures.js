// The web page's benchmark figures, one tab-separated row each for bench/run: load time to the
// title screen (on a desktop and on a phone), time from a key event to the changed canvas and to
// the painted frame, and the work of the main thread and of all of Chromium while idle at a
// prompt, in headless Chromium, each against a plain page doing the least the same in the same
// run; a repeat visit over a slow network against one offline; the program's memory on the
// largest screen against a laptop's; and the size of the files.
//
//   node bench/web/figures.js --build BUILD     (BUILD/site as tools/build-web makes it)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serve, launch, options } = require('../../tests/web/browser');

const kLoads = 11;
const kKeys = 40;
const kBudget = 400 * 1024;

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function row(name, measured, reference, unit, goal) {
  const ratio = reference ? measured / reference : 0;
  const shown = (value) => `${Number(value.toPrecision(6))} ${unit}`;
  console.log([name, shown(measured), shown(reference), ratio.toFixed(4), goal].join('\t'));
}

// Milliseconds from the start of navigation to the first picture, in a fresh context each time,
// the CPU slowed `throttle` times (Chromium's own emulation of a slower phone).
async function loadTime(browser, url, ready, drawnAt, throttle, device) {
  const context = await browser.newContext(device || {});
  const page = await context.newPage();
  if (throttle > 1) {
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await page.goto(url);
  await page.waitForFunction(ready);
  const time = await page.evaluate(drawnAt);
  await context.close();
  return time;
}

// The medians of the loads of the game and of the reference, taken in turn, so that both meet
// the same moments of a shared machine.
async function loadTimes(browser, game, plain, throttle, device) {
  const times = { game: [], plain: [] };
  for (let i = 0; i < kLoads; ++i) {
    times.game.push(await loadTime(browser, game.url, game.ready, game.drawnAt, throttle, device));
    times.plain.push(await loadTime(browser, plain.url, plain.ready, plain.drawnAt, throttle,
      device));
  }
  return { game: median(times.game), plain: median(times.plain) };
}

// Milliseconds from a key event's time stamp to the present that follows it, typing a character
// and taking it back with Backspace in turn.
async function keyLatency(browser, url, ready, state) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(ready);
  await page.evaluate(() => {
    window.keyStamps = [];
    window.addEventListener('keydown', (event) => window.keyStamps.push(event.timeStamp), true);
  });
  const latencies = [];
  for (let i = 0; i < kKeys; ++i) {
    const before = await page.evaluate(state);
    await page.keyboard.press(i % 2 ? 'Backspace' : 'a');
    await page.waitForFunction((presents) => (window.duoDrop ? duoDrop.state.presents
      : window.reference.presents) > presents, before.presents);
    const after = await page.evaluate(state);
    const stamp = await page.evaluate(() => window.keyStamps[window.keyStamps.length - 1]);
    latencies.push(after.drawnAt - stamp);
  }
  await page.close();
  return median(latencies);
}

// Milliseconds from a key event's time stamp to the frame painted after the changed picture: the
// frame's rendering is awaited (requestAnimationFrame) and then the task after it, which runs once
// the frame has been painted. 'y' and Backspace in turn; the medians of each.
async function keyToPaint(browser, url, ready, hook, context) {
  const page = await (context || browser).newPage();
  await page.goto(url);
  await page.waitForFunction(ready);
  await page.evaluate(hook);
  await page.evaluate(() => {
    window.keyStamps = [];
    window.painted = [];
    window.addEventListener('keydown', (event) => window.keyStamps.push(event.timeStamp), true);
    window.onPicture = () => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.painted.push(performance.now());
      channel.port2.postMessage(0);
    });
  });
  const latencies = { y: [], Backspace: [] };
  for (let i = 0; i < kKeys; ++i) {
    const key = i % 2 ? 'Backspace' : 'y';
    const before = await page.evaluate(() => window.painted.length);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.painted.length > n, before);
    latencies[key].push(await page.evaluate(() =>
      window.painted[window.painted.length - 1] - window.keyStamps[window.keyStamps.length - 1]));
  }
  await page.close();
  return { y: median(latencies.y), Backspace: median(latencies.Backspace) };
}

// CPU seconds so far of a process and all under it (Chromium's browser, GPU, utility and page
// processes under this one), from /proc.
function treeCpuSeconds(root) {
  const children = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) {
      continue;
    }
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (error) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) {
      children.set(parent, []);
    }
    children.get(parent).push(Number(name));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / 100);
  }
  let total = 0;
  const queue = [root];
  while (queue.length) {
    const pid = queue.pop();
    total += cpu.get(pid) || 0;
    queue.push(...(children.get(pid) || []));
  }
  return total;
}

// The share of a core all of Chromium's processes take over `seconds` with only this page open,
// once `settle` has brought it to where it rests.
async function browserIdleShare(browser, url, settle, seconds) {
  const page = await browser.newPage();
  await page.goto(url);
  await settle(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = treeCpuSeconds(process.pid);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const share = (treeCpuSeconds(process.pid) - before) / seconds * 100;
  await page.close();
  return share;
}

// The share of a core the page's main thread keeps busy over `seconds` at rest (Chromium's
// TaskDuration), once `settle` has brought it to where it rests.
async function idleShare(browser, url, settle, seconds) {
  const page = await browser.newPage();
  await page.goto(url);
  await settle(page);
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await busy();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const share = (await busy() - before) / seconds * 100;
  await page.close();
  return share;
}

// At the first question of a game, after the cards' clicks, with the sound on and the pump at
// rest again.
async function atPromptAfterSounds(page) {
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey);
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => duoDrop.state.keysTaken === 2 && duoDrop.state.waitingForKey &&
    !duoDrop.state.pumpRunning && duoDrop.sounding(), null, { timeout: 30000 });
}

// The bytes the server sends on a first visit, in a fresh context, until the service worker
// keeps the page; and those of the files the visit needs, each once.
async function firstVisit(browser, served, site) {
  const context = await browser.newContext();
  const page = await context.newPage();
  served.asked.length = 0;
  await page.goto(served.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
    window.duoDrop && duoDrop.state.waitingForKey, null, { timeout: 30000 });
  await context.close();
  const size = (name) => fs.statSync(path.join(site, name === '/' ? 'index.html' : name)).size;
  const sent = served.asked.reduce((sum, name) => sum + size(name), 0);
  const once = [...new Set(served.asked.map((name) => (name === '/' ? '/index.html' : name)))]
    .reduce((sum, name) => sum + size(name), 0);
  return { sent, once };
}

// Milliseconds from the start of navigation to the title screen on a repeat visit, the service
// worker in control: over a network that answers each request after `delay` ms, or offline.
async function repeatVisit(browser, served, delay) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
    window.duoDrop && duoDrop.state.waitingForKey, null, { timeout: 30000 });
  if (delay === null) {
    await context.setOffline(true);
  } else {
    served.network.delay = delay;
  }
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await page.reload();
    await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey, null,
      { timeout: 30000 });
    times.push(await page.evaluate(() => duoDrop.state.lastPresentAt));
  }
  served.network.delay = 0;
  await context.close();
  return median(times);
}

// The WebAssembly's memory in MB at the title screen, on a screen of `width` x `height` CSS
// pixels at pixel ratio `ratio`.
async function programMemory(browser, url, width, height, ratio) {
  const context = await browser.newContext({ viewport: { width, height },
    deviceScaleFactor: ratio });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey &&
    duoDrop.program, null, { timeout: 30000 });
  const bytes = await page.evaluate(() => duoDrop.program.HEAPU8.length);
  await context.close();
  return bytes / (1 << 20);
}

function gzipSize(file) {
  return execFileSync('gzip', ['-9c', file], { maxBuffer: 1 << 26 }).length;
}

async function main() {
  const args = options(['build']);
  const site = path.resolve(args.build, 'site');
  const page = await serve(site);
  const reference = await serve(__dirname);
  const browser = await launch();
  try {
    const gameReady = () => window.duoDrop && duoDrop.state.waitingForKey;
    const gameState = () => ({ presents: duoDrop.state.presents,
      drawnAt: duoDrop.state.lastPresentAt });
    const plainReady = () => window.reference && window.reference.drawnAt > 0;
    const plainState = () => ({ presents: window.reference.presents,
      drawnAt: window.reference.drawnAt });

    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true };
    for (const [where, device, goal] of [['', null, 'at most 3'],
      [' on a phone (390 x 844, ratio 3)', phone, 'at most 2']]) {
      for (const throttle of [1, 6]) {
        const loads = await loadTimes(browser,
          { url: page.url, ready: gameReady, drawnAt: () => duoDrop.state.lastPresentAt },
          { url: reference.url + 'reference.html', ready: plainReady,
            drawnAt: () => window.reference.drawnAt }, throttle, device);
        row(`Web page${where}: load to title screen vs a plain canvas page, CPU ${throttle} x ` +
          'slower', loads.game, loads.plain, 'ms', goal);
      }
    }
    row('Web page: repeat visit to title over a network of 1.5 s a response vs offline',
      await repeatVisit(browser, page, 1500), await repeatVisit(browser, page, null), 'ms',
      'at most 3 (or within 600 ms)');
    row('Web page: WebAssembly memory at 7680 x 4320, ratio 2, vs at 1366 x 768',
      await programMemory(browser, page.url, 7680, 4320, 2),
      await programMemory(browser, page.url, 1366, 768, 1), 'MB', 'at most 2');
    const visit = await firstVisit(browser, page, site);
    row('Web page: bytes sent on a first visit vs the files it needs, each once', visit.sent,
      visit.once, 'B', '1 (each file once)');
    row('Web page: key event to changed canvas vs a plain page',
      await keyLatency(browser, page.url, gameReady, gameState),
      await keyLatency(browser, reference.url + 'reference.html', plainReady, plainState),
      'ms', 'within a frame (16.7 ms)');
    const gameHook = () => DuoFront.listeners.present.push(() => window.onPicture());
    const plainHook = () => {
      window.reference.onPresent = () => window.onPicture();
    };
    const game = await keyToPaint(browser, page.url, gameReady, gameHook);
    const plain = {};
    for (const blink of ['', 'timer', 'css']) {
      plain[blink] = await keyToPaint(browser,
        `${reference.url}reference.html${blink ? `?blink=${blink}` : ''}`, plainReady, plainHook);
    }
    for (const key of ['y', 'Backspace']) {
      row(`Web page: key '${key}' to the painted frame vs a plain page with no cursor`, game[key],
        plain[''][key], 'ms', 'at most 1.5 x');
      for (const [blink, how] of [['css', 'by a CSS animation'], ['timer', 'by a timer']]) {
        row(`Web page peers: key '${key}' to the painted frame, a plain page blinking a cursor ` +
          `${how} vs one with none`, plain[blink][key], plain[''][key], 'ms',
          '(what a blink costs a key)');
      }
    }
    const rest = (plain) => plain.waitForFunction(plainReady);
    const atRest = await browserIdleShare(browser, reference.url + 'reference.html', rest, 10);
    row('Web page: all of Chromium\'s CPU over 10 s at a prompt after sounds vs a page at rest',
      await browserIdleShare(browser, `${page.url}?deal=42`, atPromptAfterSounds, 10), atRest,
      '% of a core', 'at most 2 x');
    for (const [blink, how] of [['css', 'by a CSS animation'], ['timer', 'by a timer']]) {
      row(`Web page peers: all of Chromium's CPU over 10 s, a plain page blinking a cursor ${how} ` +
        'vs one at rest', await browserIdleShare(browser,
        `${reference.url}reference.html?blink=${blink}`, rest, 10), atRest, '% of a core',
        '(what a blink costs at rest)');
    }
    row('Web page: main thread busy over 10 s at a prompt after sounds vs a page at rest',
      await idleShare(browser, `${page.url}?deal=42`, atPromptAfterSounds, 10),
      await idleShare(browser, reference.url + 'reference.html',
        (plain) => plain.waitForFunction(plainReady), 10),
      '% of a core', 'at most 0.3 %');
  } finally {
    await browser.close();
    page.server.close();
    reference.server.close();
  }

  let total = 0;
  let first = 0;
  let firstRaw = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const file = path.join(site, name);
    const compressed = gzipSize(file);
    total += compressed;
    if (name === 'index.html' || name === 'duo-drop.js') {
      first += compressed;
      firstRaw += fs.statSync(file).size;
    }
  }
  row('Web page size: index.html and duo-drop.js (its scripts), gzip -9 vs raw', first, firstRaw,
    'B', '(how well they pack)');
  row('Web page size: all its files, gzip -9, vs the 400 KB budget', total, kBudget, 'B',
    'below 1');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
