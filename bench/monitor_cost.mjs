// What does each view cost, page and core together, beside `top -b -d 1` over the same time?
// Targets: the System view (page + core) at most 1.5 × top; the Storage view at rest under 1 % of
// one core; with the All processes pane open, the System view within 3 × top.
//
// Runs `quillbay serve` on an empty throw-away home and opens the page in headless Debian chromium
// (software rendering, as the browser tests do). For each view it waits for the view to settle,
// then reads the processor time (utime + stime from /proc/PID/stat) of every chromium process and
// of the core before and after SECONDS, while `top -b -d 1` runs over the same span and its own
// processor time is read the same way. Processor time, not wall time: the machine is shared, and
// what the page costs is what it takes from the others. The load average is printed beside.
//
//   node bench/monitor_cost.mjs [--seconds 30] [--views blank,storage,system,cpu,all,all1000]
//                               (QUILLBAY_BIN defaults to build/quillbay; QUILLBAY_PAGE_DIR=DIR
//                               serves the page from a `vite build --outDir DIR` instead)
// "blank" is an empty page in the same browser: what the browser costs with nothing to show.
// "all1000" is the All processes pane with 1,000 processes whose figures change at every reading
// (the page's calls for the list are answered by this script; the rest go to the core).
import { execFileSync, spawn } from 'node:child_process';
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
const seconds = Number(arg('--seconds', 30));
const views = arg('--views', 'blank,storage,system,cpu,all').split(',');

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
const statFields = (pid) => {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The name may hold spaces and parentheses: the fields start after the last ')'.
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  } catch {
    return null;
  }
};
/** Processor seconds the process has used so far, all threads; 0 once it is gone. */
const cpuSeconds = (pid) => {
  const f = statFields(pid);
  return f ? (Number(f[11]) + Number(f[12])) / ticksPerSecond : 0;
};
/** Every process below `top` (not itself), by the parents /proc names. */
function descendants(top) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const f = statFields(name);
    if (!f) continue;
    const parent = Number(f[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const out = [];
  const queue = [top];
  while (queue.length) for (const c of children.get(queue.shift()) ?? []) out.push(c), queue.push(c);
  return out;
}
/** Chromium's process kind (browser, renderer, gpu-process, utility...), from its command line. */
const kinds = new Map();
const kindOf = (pid) => {
  if (!kinds.has(pid)) {
    let kind = 'gone';
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      kind = /--type=([\w-]+)/.exec(cmd)?.[1] ?? (cmd.includes('chrom') ? 'browser' : 'other');
    } catch {}
    kinds.set(pid, kind);
  }
  return kinds.get(pid);
};
const loadAverage = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const pct = (s) => `${((s / seconds) * 100).toFixed(2)}%`;

const base = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-bench-cost-'));
const home = path.join(base, 'home');
const data = path.join(base, 'data');
fs.mkdirSync(home, { recursive: true });
fs.mkdirSync(data, { recursive: true });
const serve = await startServe({ home, data });
const { context, profile } = await launchBrowser();

/** The browser's processes: those below this script other than the core. */
const browserPids = () => {
  const core = new Set([serve.child.pid, ...descendants(serve.child.pid)]);
  return descendants(process.pid).filter((p) => !core.has(p) && statFields(p)?.[0] !== 'Z');
};

async function measure(label) {
  const browser = browserPids();
  const before = new Map(browser.map((p) => [p, cpuSeconds(p)]));
  const coreBefore = cpuSeconds(serve.child.pid);
  const top = spawn('top', ['-b', '-d', '1'], { stdio: 'ignore' });
  await sleep(seconds * 1000);
  const topUsed = cpuSeconds(top.pid);
  top.kill('SIGTERM');
  // Processes that started meanwhile count from nothing; those that ended count what was read.
  let page = 0;
  const byKind = new Map();
  for (const p of new Set([...browser, ...browserPids()])) {
    const used = Math.max(0, cpuSeconds(p) - (before.get(p) ?? 0));
    page += used;
    const kind = kindOf(p);
    byKind.set(kind, (byKind.get(kind) ?? 0) + used);
  }
  const core = cpuSeconds(serve.child.pid) - coreBefore;
  const ratio = topUsed > 0 ? ((page + core) / topUsed).toFixed(2) : '-';
  console.log(
    `${label.padEnd(34)} page ${pct(page).padStart(7)}  core ${pct(core).padStart(6)}  together ${pct(page + core).padStart(7)}  ` +
      `top ${pct(topUsed).padStart(6)}  ×top ${ratio.padStart(5)}  (load ${loadAverage()})`,
  );
  console.log(`${''.padEnd(34)} browser's share: ${[...byKind].map(([k, s]) => `${k} ${pct(s)}`).join(', ')}`);
}

try {
  const page = context.pages()[0] ?? (await context.newPage());
  if (process.env.QUILLBAY_PAGE_DIR) {
    const dir = path.resolve(process.env.QUILLBAY_PAGE_DIR);
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.svg': 'image/svg+xml' };
    await page.route(/^http:\/\/127\.0\.0\.1:\d+\/(?!call$)/, async (route) => {
      let file = path.join(dir, new URL(route.request().url()).pathname);
      if (!file.startsWith(dir) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) file = path.join(dir, 'index.html');
      await route.fulfill({ body: fs.readFileSync(file), contentType: types[path.extname(file)] ?? 'application/octet-stream' });
    });
  }
  if (views.includes('blank')) {
    await page.goto('about:blank');
    await sleep(3000);
    await measure('Empty page (the browser alone)');
  }
  await page.goto(serve.url);
  await page.locator('.view-storage .sidebar').waitFor();
  console.log(`${seconds}s per view; ${os.cpus().length} cores; ${browserPids().length} chromium processes; load ${loadAverage()}`);
  const system = page.locator('.view-system');
  for (const view of views) {
    if (view === 'blank') continue;
    if (view === 'storage') {
      await page.locator('.view-storage').getByRole('tab', { name: 'Storage' }).click();
      await sleep(3000);
      await measure('Storage view at rest');
      continue;
    }
    if (!(await system.isVisible())) {
      await page.locator('.view-storage').getByRole('tab', { name: 'System' }).click();
      await system.locator('.sys-card').first().waitFor();
    }
    if (view === 'system') {
      if ((await system.getByRole('button', { name: 'Back' }).count()) > 0) await system.getByRole('button', { name: 'Back' }).click();
    } else if (view === 'cpu') {
      await system.locator('.sys-jump', { hasText: 'Processor' }).click();
    } else if (view === 'all1000') {
      let reading = 0;
      await page.route('**/call', async (route) => {
        const { cmd } = JSON.parse(route.request().postData() ?? '{}');
        if (cmd !== 'list_processes') return route.continue();
        reading++;
        const rows = Array.from({ length: 1000 }, (_, i) => ({
          pid: 10_000 + i,
          name: `process-${(i * 7919) % 1000}`,
          cpu: ((i * 13 + reading * 7) % 100) / 10,
          memory: 1e6 * ((i * 31 + reading) % 500),
          disk_read: 0,
          disk_written: 0,
          run_time: 60,
          user: 'bench',
          killable: i % 3 !== 0,
          helper: false,
        }));
        await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(rows) });
      });
      await system.locator('.sys-jump', { hasText: 'All processes' }).click();
      await system.locator('.sys-all-count', { hasText: '1,000 processes' }).waitFor();
    } else if (view === 'all') {
      await system.locator('.sys-jump', { hasText: 'All processes' }).click();
      await system.locator('.sys-all tbody tr').first().waitFor();
    }
    // The first samples read every process's owner once; the steady state is what counts.
    await sleep(5000);
    await measure(
      {
        system: 'System view (overview)',
        cpu: 'System view (processor pane)',
        all: 'System view (All processes pane)',
        all1000: 'All processes, 1,000 listed',
      }[view],
    );
  }
} finally {
  await context.close().catch(() => undefined);
  serve.child.kill('SIGTERM');
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(base, { recursive: true, force: true });
}
