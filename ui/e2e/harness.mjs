// Shared set-up of the browser tests: a fixture home, `quillbay serve` on it, and headless chromium.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const UI_DIR = path.resolve(here, '..');
export const RESULTS_DIR = path.join(UI_DIR, 'test-results');
const BIN = path.resolve(UI_DIR, process.env.QUILLBAY_BIN ?? '../build/quillbay');
const CHROMIUM = process.env.CHROMIUM_BIN ?? '/usr/bin/chromium';

/** Writes a file of `size` bytes, making its folders. */
export function writeFile(root, rel, size) {
  const p = path.join(root, rel);
  fs.mkdirSync(path.dirname(p), { recursive: true });
  fs.writeFileSync(p, Buffer.alloc(size, 7));
  return p;
}

/**
 * A small home folder. Every file is above the scan's smallest kept size (64 KiB) so each one
 * shows up as a tile or a row; the sizes are far enough apart that the sort order is unambiguous.
 */
export function makeFixture() {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-e2e-'));
  const home = path.join(base, 'home');
  const data = path.join(base, 'data');
  fs.mkdirSync(data, { recursive: true });
  const KB = 1024;
  const files = {
    'Videos/trip.mp4': 6000 * KB,
    'Videos/clip.mkv': 2500 * KB,
    'Pictures/holiday/beach.jpg': 900 * KB,
    'Pictures/holiday/dunes.jpg': 700 * KB,
    'Pictures/cover.png': 1200 * KB,
    'Documents/thesis.pdf': 1500 * KB,
    'Documents/notes.txt': 300 * KB,
    'Music/song.flac': 2000 * KB,
    'Projects/site/bundle.wasm': 800 * KB,
    'Projects/site/app.ts': 400 * KB,
    'backup.zip': 3500 * KB,
    'disk.img': 1700 * KB,
    'old-setup.exe': 500 * KB,
  };
  for (const [rel, size] of Object.entries(files)) writeFile(home, rel, size);
  return { base, home, data, files };
}

/**
 * Starts `quillbay serve --no-open [ARGS]` for the fixture and resolves with its address and the
 * child.
 */
export async function startServe(fixture, args = []) {
  if (!fs.existsSync(BIN)) throw new Error(`quillbay not found at ${BIN} (set QUILLBAY_BIN)`);
  const child = spawn(BIN, ['serve', '--no-open', ...args], {
    env: {
      ...process.env,
      HOME: fixture.home,
      XDG_DATA_HOME: fixture.data,
      XDG_CONFIG_HOME: path.join(fixture.home, '.config'),
      DISPLAY: '',
      WAYLAND_DISPLAY: '',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  const url = await new Promise((resolve, reject) => {
    const onData = (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:\d+\/#token=\S+/.exec(out);
      if (m) resolve(m[0]);
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (c) => (err += c));
    child.on('exit', (code) => reject(new Error(`quillbay serve exited with ${code}: ${err}`)));
  });
  return { url, child };
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return { context, profile };
}

/**
 * Answers some commands in place of the core (name → `{ status, body }`), passing the rest through.
 * Lets a test see the page on another platform, or with a start-up call failing.
 */
export async function overrideCommands(page, answers) {
  await page.route('**/call', async (route) => {
    const { cmd } = JSON.parse(route.request().postData() ?? '{}');
    const answer = answers[cmd];
    if (!answer) return route.continue();
    await route.fulfill({ status: answer.status ?? 200, contentType: 'application/json', body: JSON.stringify(answer.body) });
  });
}

/**
 * One running page on a fresh fixture. Dialogs are answered by `session.dialogAnswers`
 * (a queue of true/false/text; default: accept) and recorded in `session.dialogs`.
 * `serveArgs(fixture)` gives extra arguments for `quillbay serve`, such as a folder to open.
 */
export async function openSession(prepare, { beforeLoad, serveArgs } = {}) {
  const fixture = makeFixture();
  prepare?.(fixture);
  const serve = await startServe(fixture, serveArgs?.(fixture) ?? []);
  const { context, profile } = await launchBrowser();
  const page = context.pages()[0] ?? (await context.newPage());
  const session = { fixture, serve, context, page, dialogs: [], dialogAnswers: [], errors: [] };
  page.on('pageerror', (e) => session.errors.push(e.message));
  page.on('dialog', async (d) => {
    session.dialogs.push({ type: d.type(), message: d.message() });
    const answer = session.dialogAnswers.length ? session.dialogAnswers.shift() : true;
    if (answer === false) await d.dismiss();
    else await d.accept(typeof answer === 'string' ? answer : undefined);
  });
  if (process.env.QUILLBAY_PAGE_DIR) await servePageFrom(page, process.env.QUILLBAY_PAGE_DIR);
  await beforeLoad?.(page);
  await page.goto(serve.url);
  // The frame, or the notice that replaces it when the program runs from a temporary copy.
  await page.locator('.sidebar, .translocated').first().waitFor();
  session.close = async () => {
    await context.close().catch(() => undefined);
    serve.child.kill('SIGTERM');
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(fixture.base, { recursive: true, force: true });
  };
  return session;
}

const PAGE_TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.png': 'image/png' };

/**
 * Answers the page's own files from a folder built with `npx vite build --outDir DIR`, so a change
 * to the page is tried without building the program again (QUILLBAY_PAGE_DIR=DIR npm run e2e).
 * Calls still go to the program.
 */
async function servePageFrom(page, dir) {
  await page.route(/^http:\/\/127\.0\.0\.1:\d+\/(?!call$)/, async (route) => {
    const root = path.resolve(dir);
    let file = path.join(root, new URL(route.request().url()).pathname);
    if (!file.startsWith(root) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) file = path.join(root, 'index.html');
    await route.fulfill({ body: fs.readFileSync(file), contentType: PAGE_TYPES[path.extname(file)] ?? 'application/octet-stream' });
  });
}

export async function screenshot(page, name) {
  fs.mkdirSync(RESULTS_DIR, { recursive: true });
  await page.screenshot({ path: path.join(RESULTS_DIR, `${name}.png`) });
}

/** The visible Storage view, so queries never hit the hidden views' copies of the sidebar. */
export function storage(page) {
  return page.locator('.view-storage');
}
