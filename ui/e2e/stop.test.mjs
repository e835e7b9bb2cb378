// Stopping a scan in a real browser: the header names the folder being scanned, Stop and Esc end
// the core's walk, and the view goes back to what it showed before.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage } from './harness.mjs';

/** Thousands of nested folders with a few files each: long enough a walk to stop part-way. */
function makeLargeTree(root, wide = 30, deep = 14) {
  for (let a = 0; a < wide; a++) {
    for (let b = 0; b < wide; b++) {
      let dir = path.join(root, `a${a}`, `b${b}`);
      for (let d = 0; d < deep; d++) {
        fs.mkdirSync(dir, { recursive: true });
        fs.writeFileSync(path.join(dir, 'x.txt'), 'data');
        fs.writeFileSync(path.join(dir, 'y.log'), 'data');
        dir = path.join(dir, 'd');
      }
    }
  }
}

/**
 * Many names in a few folders, as hard links to one small file each: cheap to make, yet every one
 * is a name the walk must look at, so the walk outlasts the checks made while it runs.
 */
function addManyNames(root, folders = 150, each = 2000) {
  for (let f = 0; f < folders; f++) {
    const dir = path.join(root, `many${f}`);
    fs.mkdirSync(dir, { recursive: true });
    const first = path.join(dir, 'n0.txt');
    fs.writeFileSync(first, 'data');
    for (let n = 1; n < each; n++) fs.linkSync(first, path.join(dir, `n${n}.txt`));
  }
}

const crumbs = (page) => storage(page).getByRole('navigation', { name: 'Breadcrumb' });

describe('stopping the storage scan', () => {
  let s;
  let large;
  before(async () => {
    s = await openSession((fixture) => {
      large = path.join(fixture.base, 'large');
      makeLargeTree(large);
      addManyNames(large);
    });
  });
  after(async () => s?.close());

  const scanLarge = async (page) => {
    s.dialogAnswers.push(large);
    await storage(page).getByRole('button', { name: 'Choose Folder' }).click();
    await crumbs(page).getByText('Scanning large…').waitFor();
  };

  test('Stop ends the scan and brings the map back as it was', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.locator('g.cell', { hasText: 'Videos' }).first().waitFor();
    const tilesBefore = await view.locator('g.cell text').allTextContents();

    await scanLarge(page);
    const stop = view.locator('.stage-bar').getByRole('button', { name: 'Stop' });
    assert.ok(await stop.isVisible(), 'a Stop button while the scan runs');
    assert.ok(await view.getByRole('button', { name: 'Scan Home' }).isDisabled());
    // No progress figures while it runs.
    const running = await view.locator('.stage-body').textContent();
    assert.match(running, /Scanning…/);
    assert.doesNotMatch(running, /\d/);
    await screenshot(page, 'scan-running');
    await stop.click();

    await view.locator('.banner.info').getByText('Scan stopped.').waitFor();
    assert.equal(await crumbs(page).textContent(), 'home');
    assert.deepEqual(await view.locator('g.cell text').allTextContents(), tilesBefore);
    assert.ok(await view.getByRole('button', { name: 'Scan Home' }).isEnabled());
    assert.equal(await view.locator('.stage-bar').getByRole('button', { name: 'Stop' }).count(), 0);
    await screenshot(page, 'scan-stopped');
  });

  test('Esc stops it too; Backspace while it runs changes nothing', async () => {
    const { page } = s;
    const view = storage(page);
    await view.locator('.banner.info').getByRole('button', { name: 'Dismiss' }).click();
    await scanLarge(page);
    await page.keyboard.press('Backspace');
    assert.match(await crumbs(page).textContent(), /Scanning large/);
    await page.keyboard.press('Escape');
    await view.locator('.banner.info').getByText('Scan stopped.').waitFor();
    assert.equal(await crumbs(page).textContent(), 'home');
  });

  test('a Stop that comes after the answer leaves the new map in place', async () => {
    const { page } = s;
    const view = storage(page);
    const stopped = await page.evaluate(async () => {
      const token = sessionStorage.getItem('quillbay.token') ?? new URLSearchParams(location.hash.slice(1)).get('token');
      const headers = { 'Content-Type': 'application/json', 'X-Quillbay-Token': token };
      const r = await fetch('/call', { method: 'POST', headers, body: JSON.stringify({ cmd: 'stop_scan', args: {} }) });
      return r.json();
    });
    assert.equal(stopped, false, 'nothing was running to stop');
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.locator('g.cell', { hasText: 'Videos' }).first().waitFor();
    assert.equal(await view.locator('.banner.info').count(), 0);
  });
});

describe('stopping the developer-files scan', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      fs.mkdirSync(path.join(fixture.home, 'site', 'node_modules', 'left-pad'), { recursive: true });
      fs.writeFileSync(path.join(fixture.home, 'site', 'package.json'), '{}');
      fs.writeFileSync(path.join(fixture.home, 'site', 'node_modules', 'left-pad', 'index.js'), 'x'.repeat(5000));
      // Wide rather than deep: the developer-files walk lists six levels only.
      makeLargeTree(path.join(fixture.home, 'work'), 70, 3);
    });
  });
  after(async () => s?.close());

  test('Stop keeps the groups of the last scan and says so', async () => {
    const { page } = s;
    await page.locator('.view:not([hidden]) .sidebar').getByRole('tab', { name: 'Dev' }).click();
    const dev = page.locator('.view-dev');
    await dev.locator('.stage-title-main', { hasText: 'node_modules' }).waitFor({ timeout: 60_000 });
    await dev.getByRole('button', { name: 'Rescan' }).click();
    const stop = dev.locator('.stage-bar').getByRole('button', { name: 'Stop' });
    await stop.waitFor();
    assert.match(await dev.locator('.stage-bar').textContent(), /Scanning for developer files/);
    await stop.click();
    await dev.locator('.banner.info').getByText('Scan stopped.').waitFor();
    assert.match(await dev.locator('.stage-title-main').textContent(), /node_modules/);
    await screenshot(page, 'dev-scan-stopped');
  });
});
