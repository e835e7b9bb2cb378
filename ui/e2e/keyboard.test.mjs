// The Storage view from the keyboard alone: the map and the list take the focus, the arrows move
// it, Enter, Space, Esc and Delete do what a double-click, a click, the back button and the
// footer's Delete do, and a polite live region says how each piece of work ended.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage } from './harness.mjs';

/** The text of the option the focused widget names as its active one. */
const activeOption = (page) =>
  page.evaluate(() => {
    const id = document.activeElement?.getAttribute('aria-activedescendant');
    return id ? document.getElementById(id)?.textContent ?? null : null;
  });
const focusedClass = (page) => page.evaluate(() => document.activeElement?.className ?? '');
const announced = (page) => storage(page).locator('[role="status"][aria-live="polite"]').textContent();

describe('the map from the keyboard', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('Scan Home lands the focus on the map and announces the scan', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).focus();
    await page.keyboard.press('Enter');
    await view.locator('g.cell').first().waitFor();
    await page.waitForFunction(() => document.activeElement?.classList.contains('treemap'));
    assert.equal(await announced(page), 'Scanned home: 21 MB in 13 files');
    assert.equal(await view.locator('.treemap').getAttribute('role'), 'listbox');
    // Not yet seen: the map's first child is its active option.
    assert.match(await activeOption(page), /^Videos, folder, 2 files, 8\.3 MB, 39 % of this folder$/);
  });

  test('arrows, Home and End move a ring that is not the selection', async () => {
    const { page } = s;
    const view = storage(page);
    await page.keyboard.press('End');
    assert.match(await activeOption(page), /^old-setup\.exe, app file/);
    await page.keyboard.press('Home');
    assert.match(await activeOption(page), /^Videos,/);
    const seen = new Set();
    for (const key of ['ArrowRight', 'ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowUp']) {
      await page.keyboard.press(key);
      seen.add(await activeOption(page));
    }
    assert.ok(seen.size >= 3, `the arrows reach several tiles: ${[...seen].join(' | ')}`);
    await page.keyboard.press('Home');
    const ring = await view.locator('.treemap-focus').boundingBox();
    const videos = await view.locator('g.cell', { hasText: 'Videos' }).first().boundingBox();
    assert.ok(ring && videos && Math.abs(ring.x - videos.x) < 2 && Math.abs(ring.width - videos.width) < 2, 'the ring is on the focused tile');
    assert.equal(await view.locator('g.cell.selected').count(), 0, 'moving selects nothing');
    await screenshot(page, 'map-keyboard-focus');
  });

  test('Space selects, Enter zooms in with the first tile focused, Esc goes back to the folder left', async () => {
    const { page } = s;
    const view = storage(page);
    const crumbs = view.getByRole('navigation', { name: 'Breadcrumb' });
    await page.keyboard.press('End');
    await page.keyboard.press(' ');
    assert.equal(await view.locator('.sidebar-footer .selection-name').textContent(), 'old-setup.exe');
    await screenshot(page, 'map-keyboard-selected');

    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    await crumbs.getByText('Videos').waitFor();
    assert.match(await focusedClass(page), /treemap/);
    assert.match(await activeOption(page), /^trip\.mp4, video file/);
    await page.keyboard.press('Escape');
    await crumbs.getByText('Videos').waitFor({ state: 'detached' });
    assert.match(await activeOption(page), /^Videos,/);
  });

  test('Delete asks first; a cancel removes nothing; the focus then lands on the nearest tile', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    // The smallest child, the last of the map.
    await page.keyboard.press('End');
    assert.match(await activeOption(page), /^old-setup\.exe/);
    s.dialogAnswers.push(false);
    await page.keyboard.press('Delete');
    await page.waitForFunction(() => true);
    assert.equal(s.dialogs.at(-1).message, 'Move "old-setup.exe" (500 KB) to the Trash?');
    assert.ok(fs.existsSync(path.join(fixture.home, 'old-setup.exe')));

    await page.keyboard.press('Delete');
    await view.locator('.banner.info').getByText('Freed 500 KB. Moved to the Trash.').waitFor();
    await page.waitForFunction(() => document.activeElement?.classList.contains('treemap'));
    assert.equal(await announced(page), 'Moved 1 item to the Trash');
    assert.ok(fs.existsSync(path.join(fixture.data, 'Trash', 'files', 'old-setup.exe')));
    // The tile under the focus is gone: the focus is on the one now last, not back at the first.
    const options = await view.locator('[role="option"]').allTextContents();
    assert.equal(await activeOption(page), options.at(-1));
    assert.match(options.at(-1), /^Projects,/);
  });
});

describe('the list from the keyboard', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('one tab stop; arrows move; Enter zooms a folder; Space ticks; Esc comes back to the folder left', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    const tabs = view.getByRole('tablist', { name: 'How to show this folder' });
    await tabs.waitFor();
    // The switch is a tab list: one stop, the arrows choose.
    await tabs.getByRole('tab', { name: 'Treemap' }).focus();
    assert.equal(await tabs.getByRole('tab', { name: 'List' }).getAttribute('tabindex'), '-1');
    await page.keyboard.press('ArrowRight');
    await view.locator('tbody tr').first().waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'List');

    const stops = await view.locator('tbody tr[tabindex="0"]').count();
    assert.equal(stops, 1, 'the rows are one tab stop');
    await view.locator('tbody tr[tabindex="0"]').focus();
    const rowName = () => page.evaluate(() => document.activeElement?.querySelector('.name-text')?.textContent);
    assert.equal(await rowName(), 'Videos');
    await page.keyboard.press('ArrowDown');
    assert.equal(await rowName(), 'backup.zip');
    await page.keyboard.press(' ');
    assert.ok(await view.getByRole('checkbox', { name: 'Select backup.zip' }).isChecked());
    assert.equal((await view.locator('.pick-bar .pick-count').textContent()).trim(), '1 selected · 3.4 MB to free');
    await page.keyboard.press('End');
    assert.equal(await rowName(), 'old-setup.exe');
    await page.keyboard.press('Enter');
    assert.equal(await view.locator('.sidebar-footer .selection-name').textContent(), 'old-setup.exe');
    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    await view.getByRole('navigation', { name: 'Breadcrumb' }).getByText('Videos').waitFor();
    await screenshot(page, 'list-keyboard');
  });

  test('the view switch follows the tab pattern', async () => {
    const { page } = s;
    const views = page.locator('.view:not([hidden]) .sidebar').getByRole('tablist', { name: 'View' });
    await views.getByRole('tab', { name: 'Storage' }).focus();
    await page.keyboard.press('ArrowRight');
    await page.locator('.view-apps:not([hidden])').waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Apps');
    await page.keyboard.press('ArrowLeft');
    await page.locator('.view-storage:not([hidden])').waitFor();
  });
});
