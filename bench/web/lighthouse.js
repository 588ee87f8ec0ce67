// Lighthouse's scores for the page, on its mobile and desktop presets, against the page served
// by the tests' static server and Debian's chromium headless (never a browser of its own):
//
//   node bench/web/lighthouse.js --build BUILD     (BUILD/site as tools/build-web makes it)
//
// prints one tab-separated row for bench/run a preset and category: the score against 100.
'use strict';

const { execFile } = require('child_process');
const { promisify } = require('util');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, options } = require('../../tests/web/browser');

const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];

async function main() {
  const args = options(['build']);
  const site = path.resolve(args.build, 'site');
  const served = await serve(site);
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'duo-drop-lighthouse-'));
  try {
    for (const preset of ['mobile', 'desktop']) {
      const report = path.join(out, `${preset}.json`);
      const flags = [served.url, '--quiet', '--output=json', `--output-path=${report}`,
        `--only-categories=${kCategories.join(',')}`, '--chrome-path=/usr/bin/chromium',
        '--chrome-flags=--headless=new --no-sandbox --disable-gpu --no-first-run'];
      if (preset === 'desktop') {
        flags.push('--preset=desktop');
      }
      // Run beside the server, which answers from this process's event loop.
      await promisify(execFile)(path.join(__dirname, 'node_modules', '.bin', 'lighthouse'), flags,
        { env: { ...process.env, HOME: out } });
      const result = JSON.parse(fs.readFileSync(report, 'utf8'));
      for (const category of kCategories) {
        const { score } = result.categories[category];
        const goal = category === 'performance' && preset === 'mobile' ? 'at least 0.95' : '1';
        console.log([`Web page: Lighthouse ${category}, ${preset} preset`, Math.round(score * 100),
          100, score.toFixed(4), goal].join('\t'));
        if (score < 1) {
          for (const audit of Object.values(result.audits)) {
            if (audit.score !== null && audit.score < 1 &&
                result.categories[category].auditRefs.some((ref) => ref.id === audit.id &&
                  ref.weight > 0)) {
              console.error(`  ${preset} ${category}: ${audit.id} ${audit.score} ` +
                `${audit.displayValue || ''}`);
            }
          }
        }
      }
    }
  } finally {
    served.server.close();
    fs.rmSync(out, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
