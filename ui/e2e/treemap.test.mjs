// The map drawing in a real browser, on a page of its own (no core needed): sizes, tiles,
// tooltip, hover, clicks and double-clicks.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import preact from '@preact/preset-vite';
import { build } from 'vite';
import { launchBrowser, screenshot } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const KB = 1024;

function file(dir, name, kb, category) {
  return { name, path: `${dir}/${name}`, size: kb * KB, is_dir: false, file_count: 1, category };
}
function folder(dir, name, children, extra = {}) {
  const p = `${dir}/${name}`;
  const kids = children.map((make) => make(p));
  return {
    name,
    path: p,
    size: kids.reduce((s, k) => s + k.size, 0),
    is_dir: true,
    file_count: kids.reduce((s, k) => s + k.file_count, 0),
    category: kids[0]?.category ?? 7,
    ...(kids.length ? { children: kids } : {}),
    ...extra,
  };
}

const HOME = '/home/u';
const tree = folder('/home', 'u', [
  (d) => folder(d, 'Videos', [(p) => file(p, 'trip.mp4', 6000, 0), (p) => file(p, 'clip.mkv', 2500, 0)]),
  (d) => folder(d, 'Pictures', [
    (p) => folder(p, 'holiday', [(q) => file(q, 'beach.jpg', 900, 2), (q) => file(q, 'dunes.jpg', 700, 2)]),
    (p) => file(p, 'cover.png', 1200, 2),
  ]),
  // A folder delivered without children: drawn as a leaf, still zoomable.
  (d) => folder(d, 'Library', [], { size: 3000 * KB, file_count: 420, category: 4 }),
  (d) => file(d, 'backup.zip', 3500, 5),
  (d) => file(d, 'disk.img', 1700, 7),
  (d) => file(d, 'tiny.txt', 0, 3),
]);

let server;
let outDir;
let context;
let profile;
let page;
let url;

before(async () => {
  outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbay-map-page-'));
  await build({
    root: path.join(here, 'treemap-page'),
    base: './',
    configFile: false,
    logLevel: 'warn',
    plugins: [preact()],
    build: { outDir, emptyOutDir: true },
  });
  server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const p = path.join(outDir, rel);
    if (!p.startsWith(outDir) || !fs.existsSync(p)) {
      res.writeHead(404).end();
      return;
    }
    const type = p.endsWith('.js') ? 'text/javascript' : p.endsWith('.css') ? 'text/css' : 'text/html';
    res.writeHead(200, { 'content-type': type }).end(fs.readFileSync(p));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  url = `http://127.0.0.1:${server.address().port}/index.html`;
  ({ context, profile } = await launchBrowser());
  page = context.pages()[0] ?? (await context.newPage());
});

after(async () => {
  await context?.close().catch(() => undefined);
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  if (outDir) fs.rmSync(outDir, { recursive: true, force: true });
});

/** Loads the page afresh with the tree in a box of the given CSS size. */
async function show(width, height, root = tree) {
  const errors = [];
  page.removeAllListeners('pageerror');
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => typeof window.show === 'function');
  await page.evaluate(([r, w, h]) => window.show(r, w, h), [root, width, height]);
  await page.locator('.treemap svg').waitFor();
  return errors;
}

const svgSize = () =>
  page.evaluate(() => {
    const svg = document.querySelector('.treemap svg');
    return [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))];
  });

/** The drawn tiles: classes and main rectangle, in drawing order. */
const drawnTiles = () =>
  page.evaluate(() =>
    [...document.querySelectorAll('.treemap g.cell')].map((g) => {
      const r = g.querySelector('rect.main');
      const n = (a) => Number(r.getAttribute(a));
      return { cls: g.getAttribute('class'), box: [n('x'), n('y'), n('x') + n('width'), n('y') + n('height')] };
    }),
  );

/** Centre of a tile's main rectangle in page coordinates, found by its title or label text. */
async function tileCentre(text) {
  const g = page.locator('.treemap g.cell', { has: page.locator(`text:text-is("${text}")`) });
  const b = await g.locator('rect.main').boundingBox();
  // Whole pixels: the pointer events report whole client coordinates.
  return { x: Math.round(b.x + b.width / 2), y: Math.round(b.y + b.height / 2), box: b };
}

/** A tile's main rectangle filter as it is drawn now. */
async function hoverFilter(text) {
  const rect = page.locator('.treemap g.cell', { has: page.locator(`text:text-is("${text}")`) }).locator('rect.main');
  return rect.evaluate((r) => getComputedStyle(r).filter);
}

describe('map size and tiles', () => {
  test('lays out the measured box, rounded down, and draws exactly the layout\'s tiles', async () => {
    const errors = await show('700.7px', '450.6px');
    assert.deepEqual(await svgSize(), [700, 450]);
    const want = await page.evaluate((r) => window.layoutTreemap(r, 700, 450), tree);
    const drawn = await drawnTiles();
    assert.deepEqual(
      drawn,
      want.map((t) => ({
        cls: t.container ? 'cell container' : t.node.is_dir ? 'cell leaf leaf-dir' : 'cell leaf',
        box: [t.x0, t.y0, t.x1, t.y1],
      })),
    );
    // Folders with drawn children are folder tiles; the zero-byte file is not drawn at all.
    const names = want.map((t) => t.node.name);
    assert.ok(names.includes('holiday') && !names.includes('tiny.txt'));
    assert.equal(await page.locator('g.cell.leaf-dir').count(), 1);
    assert.deepEqual(errors, []);
    await screenshot(page, 'map-tiles');
  });

  test('is never laid out smaller than 320 × 280 and follows its box when it grows', async () => {
    await show('200px', '100px');
    assert.deepEqual(await svgSize(), [320, 280]);
    await page.evaluate(() => {
      const box = document.getElementById('box');
      box.style.width = '640.9px';
      box.style.height = '300px';
    });
    await page.waitForFunction(() => document.querySelector('.treemap svg').getAttribute('width') === '640');
    assert.deepEqual(await svgSize(), [640, 300]);
    const want = await page.evaluate((r) => window.layoutTreemap(r, 640, 300).length, tree);
    assert.equal((await drawnTiles()).length, want);

    // Hidden with its view, it keeps its layout rather than shrinking to the minimum.
    await page.evaluate(() => (document.getElementById('box').style.display = 'none'));
    await page.waitForTimeout(100);
    assert.deepEqual(await svgSize(), [640, 300]);
  });

  test('a root without children draws nothing', async () => {
    await show('600px', '400px', { ...tree, children: undefined });
    assert.equal(await page.locator('.treemap g.cell').count(), 0);
  });
});

describe('pointer', () => {
  test('hovering shows the tooltip beside the pointer, brightens the tile and never redraws the map', async () => {
    await show('900px', '600px');
    await page.evaluate(() => {
      window.mutations = 0;
      new MutationObserver((m) => (window.mutations += m.length)).observe(document.querySelector('.treemap svg'), {
        subtree: true,
        childList: true,
        attributes: true,
        characterData: true,
      });
    });
    const tip = () =>
      page.evaluate(() => {
        const t = document.querySelector('.treemap-tip');
        return t && { text: t.innerText.split('\n'), rect: t.getBoundingClientRect().toJSON() };
      });

    const leaf = await tileCentre('trip.mp4');
    await page.mouse.move(leaf.x, leaf.y);
    let t = await tip();
    assert.deepEqual(t.text, ['trip.mp4', '5.9 MB', 'File']);
    assert.equal(t.rect.left, leaf.x + 14);
    assert.equal(t.rect.top, leaf.y + 14);
    assert.equal(await hoverFilter('trip.mp4'), 'brightness(1.22)');

    // A folder's header band belongs to the folder.
    const videos = await tileCentre('Videos');
    await page.mouse.move(videos.box.x + 20, videos.box.y + 8);
    t = await tip();
    assert.deepEqual(t.text, ['Videos', '8.3 MB', '2 files']);
    assert.equal(await hoverFilter('Videos'), 'brightness(1.35)');
    assert.equal(await hoverFilter('trip.mp4'), 'none');

    // Library arrived without children: a leaf, but a folder, so it counts files.
    const lib = await tileCentre('Library');
    await page.mouse.move(lib.x, lib.y);
    assert.deepEqual((await tip()).text, ['Library', '2.9 MB', '420 files']);

    for (let i = 0; i < 20; i++) await page.mouse.move(leaf.x + i, leaf.y + i);
    assert.equal(await page.evaluate(() => window.mutations), 0, 'hovering must not touch the drawing');

    await page.mouse.move(5, 5); // outside the map
    assert.equal(await tip(), null);
  });

  test('the tooltip flips to the other side of the pointer near the right and bottom edges', async () => {
    await page.setViewportSize({ width: 1000, height: 700 });
    await show('940px', '650px');
    const view = { w: 1000, h: 700 };
    const cases = [
      // [pointer, flipped left, flipped up]
      [{ x: 600, y: 300 }, false, false],
      [{ x: view.w - 259, y: 300 }, true, false],
      [{ x: view.w - 261, y: 300 }, false, false],
      [{ x: 600, y: view.h - 119 }, false, true],
      [{ x: view.w - 100, y: view.h - 60 }, true, true],
    ];
    for (const [p, left, up] of cases) {
      await page.mouse.move(p.x, p.y);
      const r = await page.evaluate(() => document.querySelector('.treemap-tip').getBoundingClientRect().toJSON());
      const where = JSON.stringify(p);
      if (left) assert.equal(r.right, p.x - 14, where);
      else assert.equal(r.left, p.x + 14, where);
      if (up) assert.equal(r.bottom, p.y - 14, where);
      else assert.equal(r.top, p.y + 14, where);
    }
    await screenshot(page, 'map-tooltip-flipped');
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  test('a click selects the topmost tile only and outlines it; the background does nothing', async () => {
    await show('900px', '600px');
    const beach = await tileCentre('beach.jpg');
    await page.mouse.click(beach.x, beach.y);
    assert.deepEqual(await page.evaluate(() => window.events), [['select', `${HOME}/Pictures/holiday/beach.jpg`]]);
    const outline = await page
      .locator('.treemap g.cell.selected rect.main')
      .evaluate((r) => [r.getAttribute('stroke'), r.getAttribute('stroke-width')]);
    assert.deepEqual(outline, ['#fff', '2']);
    assert.equal(await page.locator('.treemap g.cell.selected').count(), 1);

    // The map's own 2 px margin is background: no tile lies there.
    const svg = await page.locator('.treemap svg').boundingBox();
    await page.mouse.click(svg.x + 1, svg.y + 1);
    assert.equal((await page.evaluate(() => window.events)).length, 1);
    await screenshot(page, 'map-selected');
  });

  test('a double-click zooms into folders, also those drawn as leaves, and not into files', async () => {
    await show('900px', '600px');
    const clip = await tileCentre('clip.mkv');
    await page.mouse.dblclick(clip.x, clip.y);
    const pictures = await tileCentre('Pictures');
    await page.mouse.dblclick(pictures.box.x + 20, pictures.box.y + 8);
    const lib = await tileCentre('Library');
    await page.mouse.dblclick(lib.x, lib.y);
    const zooms = (await page.evaluate(() => window.events)).filter(([kind]) => kind === 'zoom');
    assert.deepEqual(zooms, [
      ['zoom', `${HOME}/Pictures`],
      ['zoom', `${HOME}/Library`],
    ]);
  });
});
