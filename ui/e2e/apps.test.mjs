// The Apps view in a real browser against `quillbay serve` on a fixture home that holds two
// hand-installed programs, a leftover settings folder and a Flatpak application. The package
// manager's applications come from this machine's own database, read only: Chromium (the browser
// running these tests) is one, and its leftovers are made in the fixture home.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

const KB = 1024;
const countText = (n) => `${n} ${n === 1 ? 'application' : 'applications'}`;

/** Writes a text file, making its folders. */
function writeText(root, rel, text) {
  const p = path.join(root, rel);
  fs.mkdirSync(path.dirname(p), { recursive: true });
  fs.writeFileSync(p, text);
  return p;
}

/** A Flatpak deployed for this user, as Flatpak lays it out: current and active are links. */
function installFlatpak(home, id, name, command, size) {
  const app = path.join(home, '.local/share/flatpak/app', id);
  const deploy = 'x86_64/stable/0123abcd';
  writeText(app, `${deploy}/metadata`, `[Application]\nname=${id}\nruntime=org.example.Platform/x86_64/1\ncommand=${command}\n`);
  writeText(
    app,
    `${deploy}/export/share/applications/${id}.desktop`,
    `[Desktop Entry]\nType=Application\nName=${name}\nExec=/usr/bin/flatpak run --command=${command} ${id}\n`,
  );
  writeFile(app, `${deploy}/files/bin/${command}`, size);
  fs.symlinkSync('0123abcd', path.join(app, 'x86_64/stable/active'));
  fs.symlinkSync('x86_64/stable', path.join(app, 'current'));
  return app;
}

function installApps(fixture) {
  const h = fixture.home;
  fs.chmodSync(writeFile(h, 'Applications/SomeApp/bin/someapp', 400 * KB), 0o755);
  writeFile(h, 'Applications/SomeApp/share/data.bin', 2000 * KB);
  writeFile(h, '.config/someapp/settings.json', 100 * KB);
  fs.chmodSync(writeFile(h, 'Applications/OtherApp/otherapp', 200 * KB), 0o755);
  // A Flatpak: its own files stay with Flatpak, its data folder is a leftover.
  installFlatpak(h, 'org.quillbay.Sketchpad', 'Sketchpad', 'sketchpad', 300 * KB);
  writeFile(h, '.var/app/org.quillbay.Sketchpad/config/sketchpad.conf', 40 * KB);
  // What Chromium, installed by the package manager, left in this home.
  writeFile(h, '.config/chromium/Default/Preferences', 684 * KB);
  writeFile(h, '.cache/chromium/Default/Cache/data_1', 300 * KB);
}

const apps = (page) => page.locator('.view-apps');
// The applications' rows: the "Left behind" entry above them is no application.
const rowNames = (page) => apps(page).locator('.chooser-row:not(.left-behind-row) .chooser-row-name').allTextContents();
const row = (page, name) => apps(page).locator('.chooser-row', { has: page.locator('.chooser-row-name', { hasText: new RegExp(`^${name}$`) }) });

async function openApps(page, first = 'SomeApp') {
  // The Storage view's tip leads here, and the first show starts the listing.
  await storage(page).getByRole('button', { name: 'Apps takes the leftovers too' }).click();
  await apps(page).waitFor({ state: 'visible' });
  await row(page, first).waitFor();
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

  test("the package manager's applications show by default, each saying where it comes from", async () => {
    const { page } = s;
    // The browser running this test came from the package manager, and is no part of the system.
    await row(page, 'Chromium Web Browser').waitFor();
    assert.match(await row(page, 'Chromium Web Browser').locator('.chooser-row-line').textContent(), /^\S+ · Debian package chromium$/);
    assert.equal(await row(page, 'Sketchpad').locator('.chooser-row-line').textContent(), '- · Flatpak org.quillbay.Sketchpad');
  });

  test('the filter finds an application by its bundle id; System adds the system ones', async () => {
    const { page } = s;
    const view = apps(page);
    const filter = view.getByPlaceholder('Filter applications');
    await filter.fill('  ORG.QUILLBAY ');
    await row(page, 'Sketchpad').waitFor();
    assert.deepEqual(await rowNames(page), ['Sketchpad']);
    assert.equal(await view.locator('.list-summary-count').textContent(), '1 application');
    await filter.fill('no such application');
    await view.getByText('No applications match.').waitFor();
    assert.equal(await view.locator('.list-summary-count').textContent(), '0 applications');

    const system = view.getByRole('button', { name: 'System', exact: true });
    assert.equal(await system.getAttribute('title'), 'Include the applications that are part of the system');
    await filter.fill('');
    const before = (await rowNames(page)).length;
    await system.click();
    assert.ok((await rowNames(page)).length >= before);
    await view.getByRole('button', { name: 'Name' }).click();
    const byName = await rowNames(page);
    assert.deepEqual(byName, [...byName].sort((a, b) => a.localeCompare(b)));
    await view.getByRole('button', { name: 'Largest' }).click();
    await system.click();
  });

  test("a package manager's application: its leftovers go, the application stays with its package manager", async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'Chromium Web Browser').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'Chromium Web Browser' }).waitFor();
    assert.equal(await view.locator('.stage-title-sub').textContent(), 'chromium');
    assert.equal(await detail.locator('.app-source').textContent(), 'Debian package chromium');
    // Sized from the package manager: never "0 files · installed -" for a known package.
    assert.match(await detail.locator('.app-meta').textContent(), /^Version \S+ · [1-9][\d,]* files · installed (?!-)/);
    assert.equal(await detail.locator('.system-banner').count(), 0);
    // Every such application has an empty path: only the chosen one is drawn chosen.
    assert.equal(await view.locator('.chooser-row.chosen').count(), 1);
    // No folder of its own: nothing to show in the file manager.
    assert.ok(await detail.getByRole('button', { name: 'Reveal', exact: true }).isDisabled());

    const settings = path.join(fixture.home, '.config/chromium');
    const cache = path.join(fixture.home, '.cache/chromium');
    // It stays installed and still uses them: the user ticks them, row by row.
    assert.equal(await detail.getByRole('checkbox', { name: `Settings: ${settings}` }).isChecked(), false);
    assert.equal(await detail.getByRole('checkbox', { name: `Cache: ${cache}` }).isChecked(), false);
    assert.equal(
      await detail.locator('.tick-row', { has: page.getByRole('checkbox', { name: `Settings: ${settings}` }) }).locator('.tick-row-note').textContent(),
      'The app still uses this',
    );
    // The system's own tools remove the app: the exact command, to copy.
    const removal = detail.getByRole('group', { name: 'Remove the application itself' });
    assert.equal(await removal.locator('code').textContent(), 'sudo apt remove chromium');
    await removal.getByRole('button', { name: 'Copy' }).click();
    await removal.getByRole('button', { name: /^Copied$|^Copy failed$/ }).waitFor();
    await screenshot(page, 'apps-package');

    // Only the fixture's leftovers go: whatever this machine's own folders hold for Chromium stays.
    await detail.getByRole('button', { name: 'None' }).click();
    const remove = detail.getByRole('button', { name: 'Remove leftovers' });
    assert.ok(await remove.isDisabled());
    await detail.getByRole('checkbox', { name: `Settings: ${settings}` }).check();
    await detail.getByRole('checkbox', { name: `Cache: ${cache}` }).check();
    assert.equal(await detail.locator('.stat', { hasText: 'Frees on removal' }).locator('.stat-value').textContent(), '984 KB');
    s.dialogs.length = 0;
    await remove.click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.equal(
      s.dialogs[0].message,
      'Move 2 leftover items of “Chromium Web Browser” to the Trash?\n\nChromium Web Browser itself stays installed; only what it left in your folders goes. ' +
        'This frees about 984 KB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    assert.equal(
      await banner.locator('.banner-text').textContent(),
      'Removed 2 leftover items of Chromium Web Browser and freed 984 KB to the Trash. Chromium Web Browser itself stays installed.',
    );
    assert.equal(fs.existsSync(settings) || fs.existsSync(cache), false);
    // Both folders are named chromium; the trash keeps both under names of its own.
    const trashed = fs.readdirSync(path.join(fixture.data, 'Trash', 'files'));
    assert.equal(trashed.length, 2);
    assert.ok(trashed.every((n) => n.startsWith('chromium')), trashed.join(', '));
    // Still installed, still listed, its detail read again without what went.
    assert.equal(await row(page, 'Chromium Web Browser').count(), 1);
    await detail.locator('.app-name', { hasText: 'Chromium Web Browser' }).waitFor();
    assert.equal(await detail.getByRole('checkbox', { name: `Settings: ${settings}` }).count(), 0);
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    assert.deepEqual(s.errors, []);
  });

  test('a Flatpak: its data folder is a leftover, its deployment never', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'Sketchpad').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'Sketchpad' }).waitFor();
    assert.equal(await detail.locator('.app-source').textContent(), 'Flatpak org.quillbay.Sketchpad');
    const data = path.join(fixture.home, '.var/app/org.quillbay.Sketchpad');
    const box = detail.getByRole('checkbox', { name: `Flatpak data: ${data}` });
    // The Flatpak stays installed and still uses its data: nothing starts ticked, the user ticks it.
    assert.equal(await box.isChecked(), false);
    assert.equal(await detail.locator('.tick-row').count(), 1);
    assert.equal(await detail.locator('.tick-row .tick-row-note').textContent(), 'The app still uses this');
    const removal = detail.getByRole('group', { name: 'Remove the application itself' });
    assert.equal(await removal.locator('code').textContent(), 'flatpak uninstall --user org.quillbay.Sketchpad');
    const remove = detail.getByRole('button', { name: 'Remove leftovers' });
    assert.ok(await remove.isDisabled());
    await box.check();
    await remove.click();
    await view.locator('.banner.info').waitFor();
    assert.equal(fs.existsSync(data), false);
    assert.ok(fs.existsSync(path.join(fixture.home, '.local/share/flatpak/app/org.quillbay.Sketchpad/current/active/metadata')));
    await detail.getByText('Nothing outside the package. This app keeps to itself.').waitFor();
    await view.locator('.banner.info').getByRole('button', { name: 'Dismiss' }).click();
  });
});

describe('a package app that is running', () => {
  let s;
  let holder;
  let held;
  before(async () => {
    // A Chromium-like temporary folder in the machine's /tmp, held open by a process of the test.
    held = fs.mkdtempSync('/tmp/org.chromium.Chromium.qbtest-');
    const fd = fs.openSync(path.join(held, 'SingletonCookie'), 'w');
    holder = spawn('sleep', ['60'], { stdio: ['ignore', 'ignore', 'ignore', fd] });
    fs.closeSync(fd);
    s = await openSession(installApps);
    await openApps(s.page);
  });
  after(async () => {
    holder?.kill('SIGKILL');
    await s?.close();
    fs.rmSync(held, { recursive: true, force: true });
  });

  test('nothing starts ticked, and the held temporary folder names the process holding it', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'Chromium Web Browser').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'Chromium Web Browser' }).waitFor();
    const boxes = detail.getByRole('checkbox');
    assert.ok((await boxes.count()) >= 3);
    for (const box of await boxes.all()) assert.equal(await box.isChecked(), false);
    assert.match(await detail.locator('.stat', { hasText: 'Frees on removal' }).locator('.stat-sub').textContent(), /^0 of \d+ selected$/);

    const heldBox = detail.getByRole('checkbox', { name: `Temporary files: ${held}` });
    assert.ok(await heldBox.isDisabled());
    const heldRow = detail.locator('.tick-row', { has: page.getByRole('checkbox', { name: `Temporary files: ${held}` }) });
    assert.equal(await heldRow.locator('.tick-row-note').textContent(), `In use by sleep (${holder.pid})`);
    // Select all ticks what may go, never what a running program holds.
    await detail.getByRole('button', { name: 'Select all' }).click();
    assert.equal(await heldBox.isChecked(), false);
    assert.ok(await detail.getByRole('checkbox', { name: `Settings: ${path.join(fixture.home, '.config/chromium')}` }).isChecked());
    await heldRow.scrollIntoViewIfNeeded();
    await screenshot(page, 'apps-package-held');
    assert.deepEqual(s.errors, []);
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
    assert.equal(await view.locator('.stage-title-sub').textContent(), 'installed by hand');
    await view.getByText('Nothing outside the install folder. This app keeps to itself.').waitFor();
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

describe('hand-installed programs: an AppImage and a folder app with its menu entry and icon', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      const h = fixture.home;
      fs.chmodSync(writeFile(h, 'Applications/Gizmo-2.3-x86_64.AppImage', 900 * KB), 0o755);
      writeFile(h, '.config/Gizmo/settings.ini', 80 * KB);
      const tool = path.join(h, '.local/opt/SomeTool');
      fs.chmodSync(writeFile(tool, 'bin/sometool', 1000 * KB), 0o755);
      writeFile(tool, 'share/data.bin', 4000 * KB);
      writeText(h, '.local/share/applications/sometool.desktop', `[Desktop Entry]\nType=Application\nName=Some Tool\nExec=${tool}/bin/sometool %F\nIcon=sometool\n`);
      writeFile(h, '.local/share/icons/hicolor/48x48/apps/sometool.png', 10 * KB);
    });
    await openApps(s.page, 'SomeTool');
  });
  after(async () => s?.close());

  test('an AppImage goes by its name without version and architecture', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'Gizmo-2.3-x86_64').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'Gizmo-2.3-x86_64' }).waitFor();
    assert.equal(await detail.locator('.app-source').count(), 0);
    assert.ok(await detail.getByRole('checkbox', { name: `Settings: ${path.join(fixture.home, '.config/Gizmo')}` }).isChecked());
    assert.equal(await detail.getByRole('group', { name: 'Remove the application itself' }).count(), 0);
  });

  test('a folder app takes its menu entry and icon along, and is counted once', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    await row(page, 'SomeTool').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'SomeTool' }).waitFor();
    const entry = path.join(fixture.home, '.local/share/applications/sometool.desktop');
    const icon = path.join(fixture.home, '.local/share/icons/hicolor/48x48/apps/sometool.png');
    const kinds = await detail.locator('.tick-row-name').allTextContents();
    assert.deepEqual(kinds.sort(), ['Icon', 'Menu entry']);
    assert.ok(await detail.getByRole('checkbox', { name: `Menu entry: ${entry}` }).isChecked());
    assert.ok(await detail.getByRole('checkbox', { name: `Icon: ${icon}` }).isChecked());
    // The folder itself is the application, not something it left elsewhere.
    const stat = (label) => detail.locator('.stat', { hasText: label }).locator('.stat-value');
    assert.equal(await stat('Application').textContent(), '4.9 MB');
    assert.equal(await stat('Total footprint').textContent(), '4.9 MB');
    s.dialogs.length = 0;
    await detail.getByRole('button', { name: 'Uninstall' }).click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.match(s.dialogs[0].message, /^Move “SomeTool” and 2 support items to the Trash\?\n\nThis frees about 4\.9 MB\./);
    assert.equal(await banner.locator('.banner-text').textContent(), 'Removed SomeTool and freed 4.9 MB to the Trash.');
    for (const p of [path.join(fixture.home, '.local/opt/SomeTool'), entry, icon]) assert.equal(fs.existsSync(p), false, p);
  });
});

describe('data left behind by applications that are gone', () => {
  let s;
  before(async () => {
    let home = '';
    s = await openSession(
      (fixture) => {
        const h = (home = fixture.home);
        fs.chmodSync(writeFile(h, 'Applications/SomeApp/someapp', 10 * KB), 0o755);
        // No such Flatpak and no such snap is installed here.
        writeFile(h, '.var/app/org.gone.Painter/config/painter.conf', 500 * KB);
        writeFile(h, 'snap/gone-notes/common/notes.db', 200 * KB);
        writeFile(h, '.config/oldtool/rc', 90 * KB);
      },
      {
        // A package removed with its configuration kept needs a package database of the test's own;
        // the core's answer gets that entry added, and the removal goes to the real core.
        beforeLoad: (page) =>
          page.route('**/call', async (route) => {
            const { cmd } = JSON.parse(route.request().postData() ?? '{}');
            if (cmd !== 'left_behind') return route.continue();
            const response = await route.fetch();
            const items = await response.json();
            const rc = path.join(home, '.config/oldtool');
            if (fs.existsSync(rc))
              items.push({ path: rc, kind: 'Settings', origin: 'Debian package oldtool', size: 90 * KB, file_count: 1, modified: 1_700_000_000, removable: true });
            return route.fulfill({ response, body: JSON.stringify(items) });
          }),
      },
    );
    await openApps(s.page);
  });
  after(async () => s?.close());

  test('listed at the top, none ticked, removed only through the question and the trash', async () => {
    const { page, fixture } = s;
    const view = apps(page);
    const entry = view.locator('.left-behind-row');
    await entry.locator('.chooser-row-line', { hasText: '3 items of removed apps' }).waitFor();
    assert.equal(await entry.locator('.chooser-row-size').textContent(), '790 KB');
    await entry.click();
    assert.equal(await view.locator('.stage-title-main').textContent(), 'Left behind');
    const pane = view.locator('.left-behind');
    const flatpak = path.join(fixture.home, '.var/app/org.gone.Painter');
    const snap = path.join(fixture.home, 'snap/gone-notes');
    const settings = path.join(fixture.home, '.config/oldtool');
    assert.deepEqual(await pane.locator('.tick-row-name').allTextContents(), [
      'Flatpak data · Flatpak org.gone.Painter',
      'Snap data · Snap gone-notes',
      'Settings · Debian package oldtool',
    ]);
    assert.match(await pane.locator('.tick-row-facts').first().textContent(), /^1 file · changed \S/);
    for (const p of [flatpak, snap, settings]) assert.equal(await pane.getByRole('checkbox', { name: new RegExp(`: ${p}$`) }).isChecked(), false);
    const move = pane.getByRole('button', { name: 'Move to Trash' });
    assert.ok(await move.isDisabled());
    await screenshot(page, 'apps-left-behind');

    await pane.getByRole('checkbox', { name: `Flatpak data: ${flatpak}` }).check();
    await pane.getByRole('checkbox', { name: `Settings: ${settings}` }).check();
    s.dialogAnswers.push(false);
    await move.click();
    await page.waitForTimeout(200);
    assert.equal(
      s.dialogs[0].message,
      'Move 2 items left behind by removed applications to the Trash?\n\nThis frees about 590 KB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    assert.ok(fs.existsSync(flatpak) && fs.existsSync(settings));

    await move.click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.equal(await banner.locator('.banner-text').textContent(), 'Moved 2 items left behind to the Trash and freed 590 KB.');
    assert.equal(fs.existsSync(flatpak) || fs.existsSync(settings), false);
    assert.ok(fs.existsSync(snap));
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'files')).sort(), ['oldtool', 'org.gone.Painter']);
    await entry.locator('.chooser-row-line', { hasText: '1 item of removed apps' }).waitFor();
    assert.deepEqual(await pane.locator('.tick-row-name').allTextContents(), ['Snap data · Snap gone-notes']);
    assert.deepEqual(s.errors, []);
  });
});


// The core's answers of a Windows machine, in place of this one's: registered programs with and
// without an install folder, the kinds of entry Windows keeps apart, and a folder registered
// nowhere.
describe('on Windows', () => {
  const MB = 1024 * KB;
  const home = 'C:\\Users\\ann';
  const app = (name, extra) => ({
    name,
    path: '',
    bundle_id: '',
    version: '1.0',
    size: MB,
    file_count: 0,
    system: false,
    system_reason: null,
    modified: 1_700_000_000,
    source: '',
    ...extra,
  });
  const listing = [
    app('Sketch Studio', { bundle_id: '{7A1C0F2E}', size: 4 * MB }),
    app('Editor', { path: 'C:\\Program Files\\Editor', bundle_id: 'Editor', size: 120 * MB, file_count: 1 }),
    app('Portable Tool', { path: 'C:\\Program Files\\Portable Tool', size: 8 * MB, file_count: 12 }),
    app('Sync Helper', { path: `${home}\\AppData\\Local\\SyncHelper`, bundle_id: 'SyncHelper', system: true, system_reason: 'hidden' }),
    app('Update KB501 for Editor', { bundle_id: 'KB501', system: true, system_reason: 'update' }),
    app('Calculator', { path: `${home}\\AppData\\Local\\Microsoft\\WindowsApps\\Microsoft.WindowsCalculator_8wekyb3d8bbwe`, bundle_id: 'Microsoft.WindowsCalculator', system: true, system_reason: 'packaged', size: 0 }),
  ];
  const leftover = (rel, kind, size) => ({ path: `${home}\\${rel}`, kind, size, file_count: 1, removable: true });
  const details = {
    '{7A1C0F2E}': {
      related: [leftover('AppData\\Roaming\\Sketch Studio', 'Roaming data', 2 * MB), leftover('AppData\\Local\\Temp\\sketch-studio.log', 'Temporary files', 30 * KB)],
      remove_with: { command: '', appstream_id: 'ms-settings:appsfeatures' },
    },
    'C:\\Program Files\\Editor': { related: [], remove_with: null },
    'C:\\Program Files\\Portable Tool': { related: [], remove_with: null },
    [`${home}\\AppData\\Local\\SyncHelper`]: { related: [], remove_with: null },
  };
  const calls = [];
  let s;
  before(async () => {
    s = await openSession(undefined, {
      beforeLoad: (page) =>
        page.route('**/call', async (route) => {
          const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
          calls.push({ cmd, args });
          const answer = (body) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(body) });
          if (cmd === 'platform') return answer('windows');
          if (cmd === 'home_dir') return answer(home);
          if (cmd === 'list_applications') return answer(listing);
          if (cmd === 'application_icons') return answer({});
          if (cmd === 'software_manager') return answer({ id: 'ms-settings:appsfeatures', name: 'Settings' });
          if (cmd === 'open_software_manager') return answer(null);
          if (cmd === 'uninstall_application') return answer(2 * MB);
          if (cmd === 'application_detail') {
            const a = listing.find((x) => (x.path || x.bundle_id) === args.path);
            const d = details[args.path] ?? { related: [], remove_with: null };
            return answer({ app: a, ...d, total_size: a.size + d.related.reduce((t, r) => t + r.size, 0) });
          }
          return route.continue();
        }),
    });
    await openApps(s.page, 'Sketch Studio');
  });
  after(async () => s?.close());

  test('the list speaks of install folders, never bundles', async () => {
    const view = apps(s.page);
    assert.match(await view.locator('.sidebar-footer').textContent(), /in install folders/);
    assert.doesNotMatch(await view.textContent(), /bundle/i);
    assert.deepEqual(await rowNames(s.page), ['Editor', 'Portable Tool', 'Sketch Studio']);
  });

  test('a registered program without an install folder gives up its leftovers and goes to Settings', async () => {
    const { page } = s;
    const view = apps(page);
    await row(page, 'Sketch Studio').click();
    const detail = view.locator('.app-detail');
    await detail.locator('.app-name', { hasText: 'Sketch Studio' }).waitFor();
    // Labels below the profile read as Windows users write them.
    assert.deepEqual(await detail.locator('.tick-row-path').allTextContents(), ['AppData\\Roaming\\Sketch Studio', 'AppData\\Local\\Temp\\sketch-studio.log']);
    const frees = view.locator('.stat', { hasText: 'Frees on removal' });
    assert.equal(await frees.locator('.stat-value').textContent(), '2.0 MB');
    assert.equal(await view.locator('.stat', { hasText: 'Frees on uninstall' }).count(), 0);
    const remove = detail.getByRole('button', { name: 'Remove leftovers' });
    assert.ok(await remove.isEnabled());
    await detail.getByText('itself stays installed. Remove it from the list of installed apps in Settings:').waitFor();
    await screenshot(page, 'apps-windows-registered-without-folder');

    await detail.getByRole('button', { name: 'Open in Settings' }).click();
    await page.waitForFunction(() => true);
    await expectCall('open_software_manager', { id: 'ms-settings:appsfeatures' });

    await remove.click();
    await view.getByText(/^Removed 2 leftover items of Sketch Studio and freed 2\.0 MB to the Recycle Bin\. Sketch Studio itself stays installed\.$/).waitFor();
    const sent = calls.filter((c) => c.cmd === 'uninstall_application');
    assert.deepEqual(sent.at(-1).args, { appPath: '', relatedPaths: details['{7A1C0F2E}'].related.map((r) => r.path) });
  });

  test('a folder registered nowhere says so; one file is one file', async () => {
    const { page } = s;
    const view = apps(page);
    await row(page, 'Editor').click();
    await view.locator('.app-name', { hasText: 'Editor' }).waitFor();
    assert.match(await view.locator('.app-meta').textContent(), /^Version 1\.0 · 1 file · installed /);
    await view.getByText('Nothing outside the install folder. This app keeps to itself.').waitFor();
    await row(page, 'Portable Tool').click();
    await view.locator('.app-name', { hasText: 'Portable Tool' }).waitFor();
    assert.equal(await view.locator('.stage-title-sub').textContent(), 'not registered with Windows');
    assert.equal(await view.locator('.app-path').textContent(), 'C:\\Program Files\\Portable Tool');
    assert.ok(await view.getByRole('button', { name: 'Uninstall' }).isEnabled());
  });

  test('an entry Windows keeps apart says why, and none claims to ship with Windows', async () => {
    const { page } = s;
    const view = apps(page);
    // The chip alone: the rows are buttons too, and a system entry's row reads "System · …".
    await view.getByRole('button', { name: 'System', exact: true }).click();
    await row(page, 'Sync Helper').click();
    await view.locator('.app-name', { hasText: 'Sync Helper' }).waitFor();
    const banner = view.locator('.system-banner');
    assert.equal(
      await banner.textContent(),
      "Its installer keeps this off Windows' list of installed apps. It's listed so you can see what it costs; it came with another program or feature and goes when that one is removed.",
    );
    assert.equal(await view.locator('.stat', { hasText: 'Frees on uninstall' }).locator('.stat-sub').textContent(), 'goes with what installed it');
    assert.equal(await view.locator('.app-path').textContent(), 'AppData\\Local\\SyncHelper');
    assert.ok(await view.getByRole('button', { name: 'Uninstall' }).isDisabled());
    await screenshot(page, 'apps-windows-hidden-component');
    await row(page, 'Update KB501 for Editor').click();
    await view.locator('.app-name', { hasText: 'Update KB501 for Editor' }).waitFor();
    assert.match(await banner.textContent(), /^This is an update to another program\./);
    assert.doesNotMatch(await view.textContent(), /ships with Windows|protected by Windows/);
    await view.getByRole('button', { name: 'System', exact: true }).click();
  });

  async function expectCall(cmd, args) {
    for (let i = 0; i < 50 && !calls.some((c) => c.cmd === cmd); i++) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(calls.filter((c) => c.cmd === cmd).at(-1)?.args, args);
  }
});
