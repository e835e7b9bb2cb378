// What does the System view cost the program while it is open? Target: at most 1 % of one core.
//
// Runs `quillbay serve` on an empty throw-away home, opens the page in headless chromium, switches
// to System and waits for the first cards, lets the view settle for a few seconds, then reads the
// program's processor time (utime + stime of /proc/PID/stat, every thread) before and after
// SECONDS of the view sampling once a second. Counts the `system_stats` calls the page sent over
// the same span. With `--pane network` the network detail is open as well (per-process traffic
// every 8 s); `--baseline` also measures the same span with the Storage view shown, for comparison.
//
//   node bench/system_view.mjs [--seconds 60] [--pane network] [--baseline]
//                              (QUILLBAY_BIN defaults to build/quillbay)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.QUILLBAY_BIN = path.resolve(process.env.QUILLBAY_BIN ?? path.join(root, 'build', 'quillbay'));
const { launchBrowser, startServe } = await import(path.join(root, 'ui', 'e2e', 'harness.mjs'));

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
};
const seconds = Number(arg('--seconds', 60));
const pane = arg('--pane', null);
const baseline = process.argv.includes('--baseline');

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
/** Processor seconds the process has used so far, all threads. */
const cpuSeconds = (pid) => {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  // The name may hold spaces and parentheses: the fields start after the last ')'.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
};
const loadAverage = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const base = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-bench-system-'));
const home = path.join(base, 'home');
const data = path.join(base, 'data');
fs.mkdirSync(home, { recursive: true });
fs.mkdirSync(data, { recursive: true });
const serve = await startServe({ home, data });
const { context, profile } = await launchBrowser();

const calls = new Map();
async function measure(page, label) {
  calls.clear();
  const before = cpuSeconds(serve.child.pid);
  const t0 = performance.now();
  await sleep(seconds * 1000);
  const used = cpuSeconds(serve.child.pid) - before;
  const wall = (performance.now() - t0) / 1000;
  const counted = [...calls].map(([cmd, n]) => `${cmd} ×${n}`).join(', ') || 'none';
  console.log(`${label}: ${used.toFixed(2)}s processor over ${wall.toFixed(1)}s = ${((used / wall) * 100).toFixed(2)}% of one core`);
  console.log(`  calls from the page: ${counted}; load average at the end ${loadAverage()}`);
}

try {
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('request', (r) => {
    if (!r.url().endsWith('/call')) return;
    const { cmd } = JSON.parse(r.postData() ?? '{}');
    calls.set(cmd, (calls.get(cmd) ?? 0) + 1);
  });
  await page.goto(serve.url);
  await page.locator('.view-storage .sidebar').waitFor();
  console.log(`quillbay serve pid ${serve.child.pid}, ${os.cpus().length} cores, load average ${loadAverage()}`);
  if (baseline) {
    await sleep(3000);
    await measure(page, 'Storage view shown (baseline)');
  }
  await page.locator('.view-storage').getByRole('tab', { name: 'System' }).click();
  await page.locator('.view-system .sys-card').first().waitFor();
  if (pane === 'network') await page.locator('.view-system .sys-jump', { hasText: 'Network' }).click();
  // The first samples read every process's owner once; the steady state is what the view costs.
  await sleep(5000);
  await measure(page, `System view open${pane ? ` (${pane} pane)` : ''}`);
} finally {
  await context.close().catch(() => undefined);
  serve.child.kill('SIGTERM');
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(base, { recursive: true, force: true });
}
