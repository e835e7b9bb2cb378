// The Apps view in a real browser against `quillbay serve` on a fixture home that holds two
// hand-installed programs, a leftover settings folder and a Flatpak application. The package
// manager's applications come from this machine's own database, read only.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

const KB = 1024;
const countText = (n) => `${n} ${n === 1 ? 'application' : 'applications'}`;

function installApps(fixture) {
  const h = fixture.home;
  fs.chmodSync(writeFile(h, 'Applications/SomeApp/bin/someapp', 400 * KB), 0o755);
  writeFile(h, 'Applications/SomeApp/share/data.bin', 2000 * KB);
  writeFile(h, '.config/someapp/settings.json', 100 * KB);
  fs.chmodSync(writeFile(h, 'Applications/OtherApp/otherapp', 200 * KB), 0o755);
  // A Flatpak: listed by its family, protected like every packaged application.
  writeFile(h, '.local/share/flatpak/app/org.quillbay.Sketchpad/current/active/files/bin/sketchpad', 1);
}

const apps = (page) => page.locator('.view-apps');
const rowNames = (page) => apps(page).locator('.chooser-row-name').allTextContents();
const row = (page, name) => apps(page).locator('.chooser-row', { has: page.locator('.chooser-row-name', { hasText: new RegExp(`^${name}$`) }) });

async function openApps(page) {
  // The Storage view's tip leads here, and the first show starts the listing.
  await storage(page).getByRole('button', { name: 'Apps takes the leftovers too' }).click();
  await apps(page).waitFor({ state: 'visible' });
  await row(page, 'SomeApp').waitFor();
}

describe('the list', () => {
  let s;
  before(async () => {
    s = await openSession(installApps);
    await openApps(s.page);
  });
  after(async () => s?.close());

  test('lists the hand-installed programs, largest first, without system applications', async () => {
    const { page } = s;
    const view = apps(page);
    const names = await rowNames(page);
    assert.ok(names.indexOf('SomeApp') < names.indexOf('OtherApp'), names.join(', '));
    assert.equal(await view.locator('.chooser-row-line', { hasText: /^System · / }).count(), 0);
    assert.equal(await row(page, 'SomeApp').locator('.chooser-row-line').textContent(), '-');
    assert.equal(await row(page, 'SomeApp').locator('.chooser-row-size').textContent(), '2.3 MB');
    assert.equal(await row(page, 'SomeApp').locator('.app-icon.fallback').textContent(), 'S');
    assert.equal(await view.locator('.list-summary-count').textContent(), countText(names.length));
    await view.getByText('Pick an application').waitFor();
    assert.equal(await view.locator('.stage-title-main').textContent(), 'Applications');
    await screenshot(page, 'apps-list');
    assert.deepEqual(s.errors, []);
  });

  test('the filter finds an application by its bundle id; System shows the protected ones', async () => {
    const { page } = s;
    const view = apps(page);
    const filter = view.getByPlaceholder('Filter applications');
    await filter.fill('  ORG.QUILLBAY ');
    await view.getByText('No applications match.').waitFor();
    assert.equal(await view.locator('.list-summary-count').textContent(), '0 applications');

    const system = view.getByRole('button', { name: 'System' });
    assert.equal(await system.getAttribute('title'), 'Include the applications the package manager installed');
    await system.click();
    await row(page, 'Sketchpad').waitFor();
    assert.deepEqual(await rowNames(page), ['Sketchpad']);
    assert.equal(await row(page, 'Sketchpad').locator('.chooser-row-line').textContent(), 'System · -');

    await filter.fill('');
    // The package manager's own applications show too; the browser running this test is one.
    await row(page, 'Chromium Web Browser').waitFor();
    assert.match(await row(page, 'Chromium Web Browser').locator('.chooser-row-line').textContent(), /^System · \S/);
    await view.getByRole('button', { name: 'Name' }).click();
    const byName = await rowNames(page);
    assert.deepEqual(byName, [...byName].sort((a, b) => a.localeCompare(b)));
    await view.getByRole('button', { name: 'Largest' }).click();
    await system.click();
    await row(page, 'Sketchpad').waitFor({ state: 'detached' });
  });

  test('a package-manager application opens by its package name, protected, and alone', async () => {
    const { page } = s;
    const view = apps(page);
    await view.getByRole('button', { name: 'System' }).click();
    await row(page, 'Chromium Web Browser').click();
    const detail = view.locator('.app-detail');
    await detail.waitFor();
    assert.equal(await view.locator('.stage-title-sub').textContent(), 'chromium');
    // Every such application has an empty path: only the chosen one is drawn chosen.
    assert.equal(await view.locator('.chooser-row.chosen').count(), 1);
    const banner = detail.locator('.system-banner');
    assert.equal(
      await banner.textContent(),
      "This app is managed by the package manager. It's listed so you can see what it costs, but it can't be removed here: the package manager protects /usr.",
    );
    assert.equal(await banner.locator('code').textContent(), '/usr');
    const uninstall = detail.getByRole('button', { name: 'Uninstall' });
    assert.ok(await uninstall.isDisabled());
    // No folder of its own: nothing to show in the file manager.
    assert.ok(await detail.getByRole('button', { name: 'Reveal' }).isDisabled());
    assert.equal(await detail.locator('.app-path').count(), 0);
    assert.equal(await uninstall.getAttribute('title'), "Applications the package manager installed can't be removed here");
    const frees = detail.locator('.stat', { hasText: 'Frees on uninstall' });
    assert.equal(await frees.locator('.stat-value').textContent(), '0 B');
    assert.equal(await frees.locator('.stat-sub').textContent(), 'protected by the package manager');
    assert.equal(await detail.getByRole('button', { name: 'Select all' }).count(), 0);
    await screenshot(page, 'apps-system');
    await view.getByRole('button', { name: 'System' }).click();
  });
});

describe('choosing and uninstalling', () => {
  let s;
  let delayDetail = true;
  let failUninstall = false;
  before(async () => {
    s = await openSession(installApps, {
      // SomeApp's detail answers late, so a later choice must win over it.
      beforeLoad: (page) =>
        page.route('**/call', async (route) => {
          const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
          if (cmd === 'application_detail' && args?.path?.endsWith('/SomeApp') && delayDetail) {
            delayDetail = false;
            await new Promise((r) => setTimeout(r, 1500));
          }
          if (cmd === 'uninstall_application' && failUninstall) {
            failUninstall = false;
            const error = 'Freed 0 bytes, but these could not be removed:\n' + args.appPath;
            return route.fulfill({ status: 422, contentType: 'application/json', body: JSON.stringify({ error }) });
          }
          await route.continue();
        }),
    });
    await openApps(s.page);
  });
  after(async () => s?.close());

  test('choosing A then B before A answers shows B only', async () => {
    const { page } = s;
    const view = apps(page);
    await row(page, 'SomeApp').click();
    await view.getByText('Measuring support files…').waitFor();
    await row(page, 'OtherApp').click();
    await view.locator('.app-name', { hasText: 'OtherApp' }).waitFor();
    await page.waitForTimeout(1800);
    assert.equal(await view.locator('.app-name').textContent(), 'OtherApp');
    assert.equal(await view.locator('.stage-title-main').textContent(), 'OtherApp');
    assert.equal(await view.locator('.stage-title-sub').textContent(), 'no bundle id');
    await view.getByText('Nothing outside the bundle. This app keeps to itself.').waitFor();
    assert.equal(await view.locator('.stat', { hasText: 'Frees on uninstall' }).locator('.stat-sub').textContent(), '0 of 0 selected');
  });

  test('the detail counts the program and its settings, with the settings ticked', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'SomeApp').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'SomeApp' }).waitFor();
    assert.match(await detail.locator('.app-meta').textContent(), /^2 files · installed \S/);
    assert.equal(await detail.locator('.app-path').textContent(), '~/Applications/SomeApp');
    assert.equal(await detail.locator('.app-path').getAttribute('title'), path.join(fixture.home, 'Applications/SomeApp'));
    const stat = (label) => detail.locator('.stat', { hasText: label });
    assert.equal(await stat('Application').locator('.stat-value').textContent(), '2.3 MB');
    assert.equal(await stat('Support files').locator('.stat-value').textContent(), '100 KB');
    assert.equal(await stat('Support files').locator('.stat-sub').textContent(), '1 location');
    assert.equal(await stat('Total footprint').locator('.stat-value').textContent(), '2.4 MB');
    assert.equal(await stat('Frees on uninstall').locator('.stat-sub').textContent(), '1 of 1 selected');
    const settings = detail.getByRole('checkbox', { name: /^Settings: / });
    assert.ok(await settings.isChecked());
    await detail.locator('.tick-row .tick-row-name', { hasText: 'Settings' }).click();
    assert.equal(await settings.isChecked(), false);
    assert.equal(await stat('Frees on uninstall').locator('.stat-sub').textContent(), '0 of 1 selected');
    await detail.getByRole('button', { name: 'Select all' }).click();
    assert.ok(await settings.isChecked());
    assert.equal(await stat('Frees on uninstall').locator('.stat-value').textContent(), '2.4 MB');
    assert.equal(
      await detail.getByRole('button', { name: 'Uninstall' }).getAttribute('title'),
      'Move the app and the ticked support files to the Trash',
    );
    await screenshot(page, 'apps-detail');
  });

  test('a failing uninstall shows its text and keeps the application open', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    failUninstall = true;
    await view.getByRole('button', { name: 'Uninstall' }).click();
    const banner = view.locator('.banner.error');
    await banner.waitFor();
    assert.equal(
      await banner.locator('.banner-text').textContent(),
      `Freed 0 bytes, but these could not be removed:\n${path.join(fixture.home, 'Applications/SomeApp')}`,
    );
    assert.equal(await view.locator('.app-name').textContent(), 'SomeApp');
    assert.equal(await row(page, 'SomeApp').count(), 1);
    assert.ok(await view.getByRole('button', { name: 'Uninstall' }).isEnabled());
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    s.dialogs.length = 0;
  });

  test('Uninstall asks, then moves the program and its settings to the trash', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    const countBefore = (await rowNames(page)).length;
    const program = path.join(fixture.home, 'Applications/SomeApp');
    const settings = path.join(fixture.home, '.config/someapp');

    // A "no" leaves everything in place.
    s.dialogAnswers.push(false);
    await view.getByRole('button', { name: 'Uninstall' }).click();
    await page.waitForTimeout(200);
    assert.equal(s.dialogs.length, 1);
    assert.equal(
      s.dialogs[0].message,
      'Move “SomeApp” and 1 support item to the Trash?\n\nThis frees about 2.4 MB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    assert.ok(fs.existsSync(program) && fs.existsSync(settings));

    await view.getByRole('button', { name: 'Uninstall' }).click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.equal(await banner.locator('.banner-text').textContent(), 'Removed SomeApp and freed 2.4 MB to the Trash.');
    assert.equal(fs.existsSync(program), false);
    assert.equal(fs.existsSync(settings), false);
    // Into the fixture's own trash, whole and restorable.
    const trashed = fs.readdirSync(path.join(fixture.data, 'Trash', 'files'));
    assert.deepEqual(trashed.sort(), ['SomeApp', 'someapp']);
    assert.equal(await row(page, 'SomeApp').count(), 0);
    assert.equal(await view.locator('.list-summary-count').textContent(), countText(countBefore - 1));
    await view.getByText('Pick an application').waitFor();
    await screenshot(page, 'apps-uninstalled');
    assert.deepEqual(s.errors, []);
  });
});
