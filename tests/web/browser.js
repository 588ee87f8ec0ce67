// What the browser tests and benchmarks share: a static server for a built page, and Debian's
// chromium started headless through playwright-core (never a browser download of its own), and
// the tests' typing and axe-core audit.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

// The status with which a test that cannot run here ends, which ctest reports as skipped.
const kSkipStatus = 77;
function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(kSkipStatus);
}

let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (error) {
  skip('playwright-core is not in tests/web/node_modules (tools/install-deps --tests installs it)');
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the files of `dir` on a free port of the loopback address; resolves to the server, its
// base URL, the paths asked for, in order, and `network`, whose `delay` (ms, 0 at first) holds
// back every answer from then on, as a slow network does; `answered` counts the answers sent,
// `pending` those not sent yet.
function serve(dir) {
  const asked = [];
  const network = { delay: 0, answered: 0, pending: 0 };
  // Room for a long address (thousands of parameters), as a browser sends it.
  const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {
    asked.push(new URL(request.url, 'http://localhost').pathname);
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    network.pending += 1;
    fs.readFile(file, (error, data) => setTimeout(() => {
      network.answered += 1;
      network.pending -= 1;
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = kTypes[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type }).end(data);
    }, network.delay));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, asked, network });
    });
  });
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (error) {
        // not in this folder
      }
    }
  }
  skip('chromium is not on the PATH (tools/install-deps --tests installs it)');
}

// The machine's network may be closed: Chromium must not try its own connections.
const kQuietFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Chromium and the libraries under it (PulseAudio's client for its audio, which would make
// /tmp/pulse-* and ~/.config/pulse/*-runtime) keep their files in a home and a runtime folder of
// this launch's own under TMPDIR, removed when the browser goes.
function launch(extraFlags = []) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-chromium-'));
  const folders = { HOME: 'home', XDG_RUNTIME_DIR: 'run', XDG_CONFIG_HOME: 'home/.config',
    XDG_CACHE_HOME: 'home/.cache', XDG_DATA_HOME: 'home/.local/share' };
  const env = { ...process.env };
  for (const [name, folder] of Object.entries(folders)) {
    env[name] = path.join(home, folder);
    fs.mkdirSync(env[name], { recursive: true, mode: 0o700 });
  }
  const removeHome = () => fs.rmSync(home, { recursive: true, force: true });
  return chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    args: kQuietFlags.concat(extraFlags),
    env,
  }).then((browser) => {
    browser.on('disconnected', removeHome);
    return browser;
  }, (error) => {
    removeHome();
    throw error;
  });
}

// Runs `use(browser, url)` with the page of `site` served and the browser started; stops both.
async function withBrowser(site, use) {
  const { server, url } = await serve(site);
  const browser = await launch();
  try {
    return await use(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
}

// Reads the options `--name value` of the command line.
function options(names) {
  const found = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) {
    found[args[i].replace(/^--/, '')] = args[i + 1];
  }
  for (const name of names) {
    if (!found[name]) {
      throw new Error(`missing --${name}`);
    }
  }
  return found;
}

// Types `keys` in the scripted keyboard's notation: '\r' is ENTER, '\b' Backspace, and '\x01'
// stands for a key that types nothing (Left).
async function typeKeys(page, keys) {
  const names = { '\r': 'Enter', '\b': 'Backspace', '\x01': 'ArrowLeft' };
  for (const key of keys) {
    if (names[key]) {
      await page.keyboard.press(names[key]);
    } else {
      await page.keyboard.type(key);
    }
  }
}

// Waits until the game waits for a key with every key typed through typeWhenIdle taken.
async function idle(page) {
  await page.waitForFunction(() => window.duoDrop && duoDrop.state.waitingForKey &&
    duoDrop.state.keysTaken >= (window.typed || 0), null, { timeout: 60000 });
}

// Types `keys` once the game has taken every key typed before them.
async function typeWhenIdle(page, keys) {
  await idle(page);
  await page.evaluate((n) => {
    window.typed = (window.typed || 0) + n;
  }, keys.length);
  await typeKeys(page, keys);
}

// axe-core's audit of the page as it stands: no violation, or the test fails naming them.
async function audit(page, where) {
  if (!(await page.evaluate(() => 'axe' in window))) {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    await page.addScriptTag({ content: axe });
  }
  const result = await page.evaluate(() => axe.run(document));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  assert.deepStrictEqual(found, [], `axe-core ${where}`);
}

module.exports = { serve, launch, withBrowser, options, typeKeys, idle, typeWhenIdle, audit };
