// What a screen reader meets, checked by axe-core in the page: every view and both overlays,
// with no critical, serious or moderate violation.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, storage } from './harness.mjs';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const COUNTED = new Set(['critical', 'serious', 'moderate']);

/** axe's counted violations on the page as it stands, one line each with where they are. */
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, targets: v.nodes.slice(0, 4).map((n) => n.target.join(' ')) }));
  });
  return found.filter((v) => COUNTED.has(v.impact)).map((v) => `${v.impact} ${v.id}: ${v.targets.join(' | ')}`);
}

const showView = async (page, name) => {
  await page.locator('.view:not([hidden]) .sidebar').getByRole('tab', { name }).click();
  await page.locator(`.view-${name.toLowerCase()}:not([hidden])`).waitFor();
};

describe('axe-core finds nothing to report', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      // A project with build output, so the Dev view shows a group and its folders.
      fs.writeFileSync(path.join(fixture.home, 'Projects/site/package.json'), '{}');
      fs.mkdirSync(path.join(fixture.home, 'Projects/site/node_modules/left-pad'), { recursive: true });
      fs.writeFileSync(path.join(fixture.home, 'Projects/site/node_modules/left-pad/index.js'), 'x'.repeat(70_000));
    });
  });
  after(async () => s?.close());

  test('in the Storage view before a scan, with the map and with the list', async () => {
    const { page } = s;
    assert.deepEqual(await violations(page), []);
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.locator('g.cell').first().waitFor();
    assert.deepEqual(await violations(page), []);
    await view.getByRole('tab', { name: 'List' }).click();
    await view.locator('tbody tr').first().waitFor();
    await view.locator('tbody tr').first().click();
    assert.deepEqual(await violations(page), []);
  });

  test('in the Apps view, the Dev view and the System view', async () => {
    const { page } = s;
    await showView(page, 'Apps');
    const apps = page.locator('.view-apps').getByRole('list', { name: 'Applications' }).getByRole('button');
    await apps.first().waitFor({ timeout: 30_000 }).catch(() => undefined);
    assert.deepEqual(await violations(page), []);
    if ((await apps.count()) > 0) {
      await apps.first().click();
      await page.locator('.view-apps .detail-column').first().waitFor();
      assert.deepEqual(await violations(page), []);
    }
    await showView(page, 'Dev');
    await page.locator('.view-dev .stage-title-main').first().waitFor();
    await page.locator('.view-dev .tick-list').first().waitFor({ timeout: 30_000 });
    assert.deepEqual(await violations(page), []);
    await showView(page, 'System');
    await page.locator('.view-system .sys-table tbody tr').first().waitFor({ timeout: 30_000 });
    assert.deepEqual(await violations(page), []);
    await page.locator('.view-system').getByRole('button', { name: 'Open memory detail' }).click();
    await page.locator('.view-system .sys-table tbody tr').first().waitFor({ timeout: 30_000 });
    assert.deepEqual(await violations(page), []);
    await page.keyboard.press('Escape');
  });

  test('in the About panel and the search panel', async () => {
    const { page } = s;
    await showView(page, 'Storage');
    await storage(page).getByRole('button', { name: 'About' }).click();
    await page.getByRole('dialog', { name: 'About Quillbay' }).waitFor();
    assert.deepEqual(await violations(page), []);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+f');
    const search = page.getByRole('dialog').last();
    await search.waitFor();
    // The fixture home, not the whole computer: a whole-computer walk stops at its time limit,
    // which on a busy machine can come before it reaches the fixture.
    await search.getByRole('button', { name: 'Home folder', exact: true }).click();
    await search.getByRole('textbox', { name: 'File name' }).focus();
    await page.keyboard.type('trip');
    await page.getByText('trip.mp4').first().waitFor();
    assert.deepEqual(await violations(page), []);
    await page.locator('.search-row-main').first().click();
    assert.deepEqual(await violations(page), []);
  });
});
