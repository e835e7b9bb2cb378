// How fast is the Apps view in the browser? Budgets: the list on screen within 300 ms of the
// view's first show, the chosen application's detail within 500 ms of the click.
//
// Runs `quillbay serve` with HOME at the generated home of bench/apps_list.sh (one large
// hand-installed application of FILES files plus leftovers; made here when missing) and this
// machine's own package database, then, in headless chromium, per run: loads the page afresh,
// switches to Apps and times until the first row is painted, then clicks the large application
// and times until its detail pane is painted. Both clocks run inside the page
// (performance.now() to the next frame after the element appears), so no automation round trip
// is counted.
//
//   node bench/apps_view.mjs [runs]     (QUILLBAY_BIN defaults to build/quillbay;
//                                        BENCH_HOME, FILES as in bench/apps_list.sh)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.QUILLBAY_BIN = path.resolve(process.env.QUILLBAY_BIN ?? path.join(root, 'build', 'quillbay'));
const { launchBrowser, startServe } = await import(path.join(root, 'ui', 'e2e', 'harness.mjs'));

const runs = Number(process.argv[2] ?? 7);
const home = process.env.BENCH_HOME ?? '/tmp/quillbay-bench-apps-home';
const files = process.env.FILES ?? '50000';
const app = path.join(home, 'Applications', 'Benchmark Studio');
if (!fs.existsSync(path.join(app, 'bin', 'studio'))) {
  execFileSync('python3', [path.join(root, 'bench', 'make_tree.py'), path.join(app, 'lib'), files], { stdio: 'inherit' });
  fs.mkdirSync(path.join(app, 'bin'), { recursive: true });
  fs.writeFileSync(path.join(app, 'bin', 'studio'), '#!/bin/sh\n', { mode: 0o755 });
  for (const [dir, file, size] of [
    ['.config', 'settings', 100000],
    ['.cache', 'blob', 5000000],
  ]) {
    fs.mkdirSync(path.join(home, dir, 'benchmark studio'), { recursive: true });
    fs.writeFileSync(path.join(home, dir, 'benchmark studio', file), Buffer.alloc(size));
  }
}

// Nothing here is ever moved, but the trash still points at a throw-away folder.
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-bench-data-'));
const serve = await startServe({ home, data });
const { context, profile } = await launchBrowser();

/** In the page: runs `act`, then resolves with the ms until `selector` exists and a frame has drawn it. */
const timeUntil = (page, act, selector) =>
  page.evaluate(
    ([act, selector]) =>
      new Promise((resolve) => {
        const t0 = performance.now();
        new Function(act)();
        const poll = () => {
          if (document.querySelector(selector)) requestAnimationFrame(() => resolve(performance.now() - t0));
          else requestAnimationFrame(poll);
        };
        poll();
      }),
    [act, selector],
  );

const list = [];
const detail = [];
try {
  for (let i = 0; i < runs + 1; i++) {
    const page = await context.newPage();
    await page.goto(serve.url);
    await page.locator('.view-storage .sidebar').waitFor();
    const shown = await timeUntil(
      page,
      `[...document.querySelectorAll('.view-storage [role=tab]')].find((t) => t.textContent === 'Apps').click()`,
      // An application's row: the "Left behind" entry above the list is none.
      '.view-apps .app-row .app-row-name',
    );
    const opened = await timeUntil(
      page,
      `[...document.querySelectorAll('.view-apps .app-row')].find((r) => r.textContent.includes('Benchmark Studio')).click()`,
      '.view-apps .app-detail',
    );
    if (i > 0) {
      // The first load warms the caches and is not counted.
      list.push(shown);
      detail.push(opened);
    }
    await page.close();
  }
} finally {
  await context.close();
  serve.child.kill('SIGTERM');
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(data, { recursive: true, force: true });
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return `median ${s[Math.floor(s.length / 2)].toFixed(1)} ms, worst ${s[s.length - 1].toFixed(1)} ms`;
};
const lines = [
  `Apps view over ${runs} loads (home ${home}, ${files} files in the large application)`,
  `list on screen after first show: ${stats(list)} (budget 300 ms)`,
  `large application's detail after the click: ${stats(detail)} (budget 500 ms)`,
];
console.log(lines.join('\n'));
fs.mkdirSync(path.join(root, 'bench', 'out'), { recursive: true });
fs.writeFileSync(path.join(root, 'bench', 'out', 'apps_view.txt'), `${lines.join('\n')}\n`);
