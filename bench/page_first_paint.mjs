// How long after the page starts loading does the frame first paint? Budget: 300 ms.
// Runs `quillbay serve` on an empty temporary home and loads the page in headless chromium
// several times, reading the browser's own first-contentful-paint time (the page draws nothing
// before the frame, so this is the frame's first paint).
//
//   node bench/page_first_paint.mjs [runs]      (QUILLBAY_BIN defaults to build/quillbay)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// Relative to where the bench is run from (the page's tests resolve it from ui/).
process.env.QUILLBAY_BIN = path.resolve(process.env.QUILLBAY_BIN ?? path.join(root, 'build', 'quillbay'));
const { launchBrowser, makeFixture, startServe } = await import(path.join(root, 'ui', 'e2e', 'harness.mjs'));

const runs = Number(process.argv[2] ?? 15);
const fixture = makeFixture();
const serve = await startServe(fixture);
const { context, profile } = await launchBrowser();
const samples = [];
try {
  for (let i = 0; i < runs; i++) {
    const page = await context.newPage();
    await page.goto(serve.url);
    await page.locator('.sidebar').first().waitFor();
    const fcp = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const done = () => {
            const e = performance.getEntriesByName('first-contentful-paint')[0];
            if (e) resolve(e.startTime);
            else requestAnimationFrame(done);
          };
          done();
        }),
    );
    samples.push(fcp);
    await page.close();
  }
} finally {
  await context.close();
  serve.child.kill('SIGTERM');
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(fixture.base, { recursive: true, force: true });
}

samples.sort((a, b) => a - b);
const median = samples[Math.floor(samples.length / 2)];
const worst = samples[samples.length - 1];
const line = `page first paint over ${runs} loads: median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms (budget 300 ms)`;
console.log(line);
fs.mkdirSync(path.join(root, 'bench', 'out'), { recursive: true });
fs.writeFileSync(path.join(root, 'bench', 'out', 'page_first_paint.txt'), `${line}\n`);
