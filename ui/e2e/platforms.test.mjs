// The frame on other platforms and with start-up calls failing: the core's answers are replaced
// in the browser, everything else still goes to `quillbay serve`.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openSession, overrideCommands, screenshot, storage } from './harness.mjs';

const failing = (text) => ({ status: 422, body: { error: text } });

describe('platform words and start-up failures', () => {
  test('on Windows the page speaks of the PC, the Recycle Bin and Windows folders', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) => overrideCommands(page, { platform: { body: 'windows' } }),
    });
    try {
      const { page } = s;
      const view = storage(page);
      await view.getByRole('button', { name: 'Scan Full PC' }).waitFor();
      assert.match(await view.locator('.search-btn').textContent(), /Ctrl\+F/);
      const places = await view.locator('.place-label').allTextContents();
      assert.deepEqual(places, ['Home folder', 'Downloads', 'Desktop', 'Documents', 'Videos', 'Pictures', 'Temporary files']);
      await screenshot(page, 'windows-words');

      await view.getByRole('button', { name: 'Scan Home' }).click();
      await view.getByRole('tab', { name: 'List' }).click();
      await view.getByRole('checkbox', { name: 'Select old-setup.exe' }).check();
      await view.locator('.pick-bar').getByRole('button', { name: 'Move to Recycle Bin' }).waitFor();
      s.dialogAnswers.push(false);
      await view.locator('.pick-bar').getByRole('button', { name: 'Move to Recycle Bin' }).click();
      await page.waitForFunction(() => true);
      assert.match(s.dialogs[0].message, /^Move 1 item to the Recycle Bin\?/);
      assert.equal(
        await view.getByRole('button', { name: 'Reveal old-setup.exe in File Explorer' }).getAttribute('title'),
        'Reveal in File Explorer',
      );
    } finally {
      await s.close();
    }
  });

  test('a failing platform call still draws the page, in the default words', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) => overrideCommands(page, { platform: failing('no platform') }),
    });
    try {
      const view = storage(s.page);
      await view.getByRole('button', { name: 'Scan Full Mac' }).waitFor();
      assert.deepEqual((await view.locator('.place-label').allTextContents()).slice(4), [
        'Movies',
        'Pictures',
        'Library caches',
        'Trash',
      ]);
      assert.equal(await view.locator('.banner').count(), 0, 'start-up failures are not shown');
    } finally {
      await s.close();
    }
  });

  test('without a home folder or disk figures the controls that need them are off', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) =>
        overrideCommands(page, {
          home_dir: { body: null },
          disk_stats: failing('Could not read volume capacity'),
          has_full_disk_access: { body: false },
        }),
    });
    try {
      const { page } = s;
      const view = storage(page);
      // Without the permission the warning banner shows (the Linux core itself always grants it).
      await view.locator('.banner.fda').getByText('Grant Full Disk Access (one time)').waitFor();
      assert.ok(await view.getByRole('button', { name: 'Scan Home' }).isDisabled());
      for (const place of await view.locator('.place').all()) assert.ok(await place.isDisabled());
      assert.ok(await view.getByRole('button', { name: 'Scan Full Computer' }).isEnabled());
      assert.ok(await view.getByRole('button', { name: 'Choose Folder' }).isEnabled());
      assert.equal(await view.locator('.disk-panel').count(), 0);
      await screenshot(page, 'no-home');
    } finally {
      await s.close();
    }
  });

  test('a translocated copy shows only the notice', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) => overrideCommands(page, { is_translocated: { body: true } }),
    });
    try {
      const { page } = s;
      await page.getByRole('heading', { name: 'Quillbay needs to be opened from Applications' }).waitFor();
      assert.equal(await page.locator('.sidebar').count(), 0);
      assert.equal(await page.locator('.translocated li').count(), 4);
    } finally {
      await s.close();
    }
  });
});
