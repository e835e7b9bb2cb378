// The trash in the Storage view, in a real browser against `quillbay serve` on a fixture home whose
// XDG_DATA_HOME (and so its trash) lies in the test's temporary folder: what it holds, Undo after a
// removal, and Empty Trash with its one question.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

/** An item left in the fixture's trash by an earlier removal, with its restore record. */
function trashed(fixture, name, size) {
  const trash = path.join(fixture.data, 'Trash');
  writeFile(trash, path.join('files', name), size);
  fs.writeFileSync(
    path.join(trash, 'info', `${name}.trashinfo`),
    `[Trash Info]\nPath=${path.join(fixture.home, name)}\nDeletionDate=2026-01-02T03:04:05\n`,
  );
}

const trashLine = (page) => storage(page).locator('.trash-row .trash-line');

describe('the trash', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      fs.mkdirSync(path.join(fixture.data, 'Trash', 'info'), { recursive: true });
      trashed(fixture, 'old-report.pdf', 1024 * 1024);
    });
  });
  after(async () => s?.close());

  test('the sidebar shows what the trash holds and its share of the used space', async () => {
    const view = storage(s.page);
    await trashLine(s.page).getByText('Trash: 1 item · 1.0 MB').waitFor();
    assert.match(await view.locator('.trash-row .trash-share').first().textContent(), /^(<0\.1|\d+(\.\d)?)% of the used space$/);
    assert.ok(await view.getByRole('button', { name: 'Empty Trash…' }).isEnabled());
  });

  test('Undo in the banner puts back what the removal moved', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.locator('tbody tr', { hasText: 'disk.img' }).click();
    await view.locator('.sidebar-footer').getByRole('button', { name: 'Delete' }).click();
    const banner = view.locator('.banner.info');
    await banner.getByText('Freed 1.7 MB. Moved to the Trash.').waitFor();
    assert.ok(!fs.existsSync(path.join(fixture.home, 'disk.img')));
    await trashLine(page).getByText('Trash: 2 items · 2.7 MB').waitFor();
    await screenshot(page, 'trash-undo-offered');

    await banner.getByRole('button', { name: 'Undo' }).click();
    await view.locator('.banner.info').getByText('Put back 1 item.').waitFor();
    assert.equal(fs.statSync(path.join(fixture.home, 'disk.img')).size, 1700 * 1024);
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'files')), ['old-report.pdf']);
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'info')), ['old-report.pdf.trashinfo']);
    await view.locator('tbody tr', { hasText: 'disk.img' }).waitFor();
    await trashLine(page).getByText('Trash: 1 item · 1.0 MB').waitFor();
  });

  test('an Undo whose place was taken meanwhile says which and why, and overwrites nothing', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.locator('tbody tr', { hasText: 'old-setup.exe' }).click();
    await view.locator('.sidebar-footer').getByRole('button', { name: 'Delete' }).click();
    const banner = view.locator('.banner.info');
    await banner.getByText('Freed 500 KB. Moved to the Trash.').waitFor();
    const place = writeFile(fixture.home, 'old-setup.exe', 10);
    await banner.getByRole('button', { name: 'Undo' }).click();
    const failed = view.locator('.banner.error .banner-text');
    await failed.waitFor();
    assert.equal(
      await failed.textContent(),
      `Nothing could be put back. Could not put back ${fs.realpathSync(place)}: something else now has its name there.`,
    );
    assert.equal(fs.statSync(place).size, 10);
    assert.ok(fs.existsSync(path.join(fixture.data, 'Trash', 'files', 'old-setup.exe')));
    await view.getByRole('button', { name: 'Dismiss' }).click();
  });

  test('Empty Trash asks with the count and size, and deletes only on yes', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await trashLine(page).getByText('Trash: 2 items · 1.5 MB').waitFor();
    const files = path.join(fixture.data, 'Trash', 'files');

    s.dialogAnswers.push(false);
    const asked = s.dialogs.length;
    await view.getByRole('button', { name: 'Empty Trash…' }).click();
    await page.waitForFunction(() => true);
    assert.equal(s.dialogs.length, asked + 1);
    assert.equal(s.dialogs.at(-1).message, 'Permanently delete 2 items (1.5 MB)? This cannot be undone.');
    assert.equal(fs.readdirSync(files).length, 2, 'nothing is deleted without a yes');

    await view.getByRole('button', { name: 'Empty Trash…' }).click();
    await view.locator('.banner.info').getByText('Deleted 2 items (1.5 MB) from the Trash for good.').waitFor();
    assert.deepEqual(fs.readdirSync(files), []);
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'info')), []);
    await trashLine(page).getByText('Trash is empty').waitFor();
    assert.ok(await view.getByRole('button', { name: 'Empty Trash…' }).isDisabled());
    await screenshot(page, 'trash-emptied');
  });
});

describe('inside the trash folder', () => {
  let s;
  before(async () => {
    s = await openSession(
      (fixture) => {
        fs.mkdirSync(path.join(fixture.data, 'Trash', 'info'), { recursive: true });
        trashed(fixture, 'old-report.pdf', 1024 * 1024);
      },
      { serveArgs: (fixture) => [path.join(fixture.data, 'Trash')] },
    );
  });
  after(async () => s?.close());

  test('the footer offers Reveal but not Delete', async () => {
    const view = storage(s.page);
    await view.getByRole('tab', { name: 'List' }).click();
    await view.locator('tbody tr', { hasText: 'files' }).click();
    const footer = view.locator('.sidebar-footer');
    await footer.getByText('In the Trash: Empty Trash deletes it for good.').waitFor();
    assert.ok(await footer.getByRole('button', { name: 'Reveal' }).isVisible());
    assert.equal(await footer.getByRole('button', { name: 'Delete' }).count(), 0);
    await screenshot(s.page, 'trash-inside');
  });
});
