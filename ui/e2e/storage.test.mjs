// The Storage view in a real browser against `quillbay serve` on a fixture home.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

const rowNames = (page) => storage(page).locator('tbody .name-text').allTextContents();

describe('first paint', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('shows the frame, the places and the empty stage in this platform\'s words', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByText('Nothing scanned yet').waitFor();
    await screenshot(page, 'first-paint');

    assert.equal(await page.title(), 'Quillbay');
    const tabs = await view.getByRole('tablist', { name: 'View' }).getByRole('tab').allTextContents();
    assert.deepEqual(tabs, ['Storage', 'Apps', 'Dev', 'System']);
    assert.equal(await view.getByRole('tab', { name: 'Storage' }).getAttribute('aria-selected'), 'true');

    // The serve door runs on Linux: no "Mac" wording anywhere on the page.
    await view.getByRole('button', { name: 'Scan Full Computer' }).waitFor();
    assert.equal(await page.getByText(/Mac\b/).count(), 0);
    assert.match(await view.locator('.search-btn').textContent(), /Search files\s*Ctrl\+F/);
    // "Computer" starts labels only; inside a sentence it is a plain word.
    assert.match(await view.locator('.tips').textContent(), /Ctrl\+F searches every file on the computer\./);

    for (const label of ['Home folder', 'Downloads', 'Desktop', 'Documents', 'Videos', 'Pictures', 'Caches', 'Trash']) {
      assert.equal(await view.locator('.place-label', { hasText: new RegExp(`^${label}$`) }).count(), 1, label);
    }
    assert.ok(await view.getByRole('button', { name: /Home folder/ }).isEnabled(), 'home is known, so places work');
    assert.equal(await view.getByRole('navigation', { name: 'Breadcrumb' }).textContent(), 'No folder scanned');
    assert.ok(await view.getByRole('button', { name: 'Back', exact: true }).isDisabled());
    assert.equal(await view.getByRole('tablist', { name: 'How to show this folder' }).count(), 0);
    await view.getByText('Click a tile to select it.').waitFor();
    await view.locator('.disk-panel').getByText(/storage$/).waitFor();
    assert.deepEqual(s.errors, []);
  });

  test('the About panel opens from the footer and closes on Esc and on the backdrop', async () => {
    const { page } = s;
    await storage(page).getByRole('button', { name: 'About' }).click();
    const card = page.getByRole('dialog', { name: 'About Quillbay' });
    await card.getByText('Native Linux disk and system inspector').waitFor();
    await card.getByText(/Version 0\.4\.1\./).waitFor();
    // Every view of the switch is named, the developer files' too.
    await card.getByText(/^Four views in one window: .*the caches and build output that developer tools leave behind/).waitFor();
    assert.deepEqual(await card.locator('.about-list b').allTextContents(), ['Storage', 'Apps', 'Dev', 'System']);
    await screenshot(page, 'about');

    // The panel takes the focus, keeps it through Tab and Shift+Tab, and gives it back on Esc.
    const inCard = () => card.evaluate((el) => el.contains(document.activeElement));
    assert.ok(await inCard(), 'the panel has the focus when it opens');
    for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.keyboard.press(key);
      assert.ok(await inCard(), `${key} stays in the panel`);
    }
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    assert.ok(
      await storage(page).getByRole('button', { name: 'About' }).evaluate((el) => el === document.activeElement),
      'the About button has the focus again',
    );
    await storage(page).getByRole('button', { name: 'About' }).click();
    await card.waitFor();

    // In a browser the page opens links itself; record instead of opening a tab.
    await page.evaluate(() => {
      window.__opened = [];
      window.open = (url) => {
        window.__opened.push(url);
        return null;
      };
    });
    await card.getByRole('button', { name: 'Report an issue' }).click();
    const [url] = await page.evaluate(() => window.__opened);
    const body = decodeURIComponent(url.split('/new?body=')[1]);
    assert.match(url, /^https?:\/\/.+\/new\?body=/);
    assert.equal(body, '**What happened**\n\n\n**What you expected**\n\n\n---\nApp version: 0.4.1');
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });

    await storage(page).getByRole('button', { name: 'About' }).click();
    await card.click(); // clicks inside the card keep it open
    await card.waitFor();
    await page.mouse.click(5, 5);
    await card.waitFor({ state: 'detached' });
  });

  test('switching views keeps the Storage view alive', async () => {
    const { page } = s;
    await storage(page).getByRole('tab', { name: 'Dev' }).click();
    await page.locator('.view-dev').waitFor({ state: 'visible' });
    assert.ok(await storage(page).isHidden());
    await page.locator('.view-dev').getByRole('tab', { name: 'Storage' }).click();
    await storage(page).getByText('Nothing scanned yet').waitFor();
  });
});

describe('the map', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  const tile = (page, label) =>
    storage(page).locator('g.cell').filter({ has: page.locator('text', { hasText: new RegExp(`^${label}$`) }) });

  test('Scan Home draws labelled tiles and fills the sidebar', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await tile(page, 'Videos').first().waitFor();
    for (const label of ['Videos', 'Pictures', 'trip.mp4', 'backup.zip']) {
      assert.ok((await tile(page, label).count()) >= 1, `a tile labelled ${label}`);
    }
    assert.match(await view.locator('g.cell.container').first().getAttribute('class'), /cell container/);
    assert.equal(await view.getByRole('navigation', { name: 'Breadcrumb' }).textContent(), 'home');
    await view.getByRole('tablist', { name: 'How to show this folder' }).waitFor();

    const facts = view.locator('.panel', { hasText: 'Current view' });
    assert.equal(await facts.locator('dd').first().textContent(), '~');
    assert.equal(await facts.locator('dd').first().getAttribute('title'), fixture.home);
    assert.equal(await facts.locator('dd').nth(1).textContent(), '21 MB');
    assert.equal(await facts.locator('dd').nth(2).textContent(), '13');
    const video = view.locator('.cat-row', { hasText: 'Video' });
    assert.match(await video.textContent(), /Video\s*39%\s*8\.3 MB/);
    assert.ok(await view.getByRole('checkbox', { name: 'Audio' }).isEnabled());
    await screenshot(page, 'map');
    // The README's picture of the program: QUILLBAY_DOCS_DIR=$PWD/../docs npm run e2e
    if (process.env.QUILLBAY_DOCS_DIR) {
      await page.mouse.move(0, 0); // no tooltip over the map
      await page.screenshot({ path: path.join(process.env.QUILLBAY_DOCS_DIR, 'storage-view.png') });
    }
  });

  test('a click selects a tile and the footer offers Reveal and Delete', async () => {
    const { page } = s;
    const view = storage(page);
    await tile(page, 'backup.zip').click();
    const footer = view.locator('.sidebar-footer');
    assert.equal(await footer.locator('.selection-name').textContent(), 'backup.zip');
    assert.equal(await footer.locator('.selection-line').textContent(), '3.4 MB');
    assert.equal(await footer.getByRole('button', { name: 'Reveal' }).getAttribute('title'), 'Show this in File Manager');
    assert.equal(await footer.getByRole('button', { name: 'Delete' }).getAttribute('title'), 'Move this to the Trash');
    await screenshot(page, 'map-selected');
  });

  test('a double-click zooms into a folder, Esc and the breadcrumb go back up', async () => {
    const { page } = s;
    const view = storage(page);
    const crumbs = view.getByRole('navigation', { name: 'Breadcrumb' });
    await tile(page, 'Pictures').first().dblclick({ position: { x: 20, y: 8 } });
    await crumbs.getByText('Pictures').waitFor();
    await tile(page, 'holiday').first().dblclick({ position: { x: 20, y: 8 } });
    await crumbs.getByText('holiday').waitFor();
    assert.equal(await crumbs.textContent(), 'home›Pictures›holiday');
    await tile(page, 'beach.jpg').waitFor();
    await screenshot(page, 'map-zoomed');

    await page.keyboard.press('Escape');
    await crumbs.getByText('holiday').waitFor({ state: 'detached' });
    await crumbs.getByRole('button', { name: 'home' }).click();
    await crumbs.getByText('Pictures').waitFor({ state: 'detached' });
    await page.keyboard.press('Escape'); // at the root Esc does nothing
    assert.equal(await crumbs.textContent(), 'home');
  });

  test('Esc with the About panel open closes only the panel', async () => {
    const { page } = s;
    const view = storage(page);
    const crumbs = view.getByRole('navigation', { name: 'Breadcrumb' });
    await tile(page, 'Videos').first().dblclick({ position: { x: 20, y: 8 } });
    await crumbs.getByText('Videos').waitFor();
    await view.getByRole('button', { name: 'About' }).click();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'About Quillbay' }).waitFor({ state: 'detached' });
    assert.equal(await crumbs.textContent(), 'home›Videos');
    await view.getByRole('button', { name: 'Back', exact: true }).click();
    assert.equal(await crumbs.textContent(), 'home');
  });
});

describe('a scan in list mode', () => {
  let s;
  before(async () => {
    s = await openSession();
    await storage(s.page).getByRole('button', { name: 'Scan Home' }).click();
    await storage(s.page).getByRole('tab', { name: 'List' }).click();
    await storage(s.page).locator('tbody tr').first().waitFor();
  });
  after(async () => s?.close());

  test('lists the home folder largest first and sorts by each header', async () => {
    const { page } = s;
    const view = storage(page);
    const bySize = ['Videos', 'backup.zip', 'Pictures', 'Music', 'Documents', 'disk.img', 'Projects', 'old-setup.exe'];
    assert.deepEqual(await rowNames(page), bySize);
    assert.match(await view.getByRole('button', { name: /^Size/ }).textContent(), /▼/);
    await screenshot(page, 'list');

    await view.getByRole('button', { name: /^Name/ }).click();
    assert.deepEqual(await rowNames(page), [...bySize].sort((a, b) => a.localeCompare(b)));
    assert.match(await view.getByRole('button', { name: /^Name/ }).textContent(), /▲/);
    await view.getByRole('button', { name: /^Name/ }).click();
    assert.deepEqual(await rowNames(page), [...bySize].sort((a, b) => b.localeCompare(a)));

    await view.getByRole('button', { name: /^Size/ }).click();
    assert.deepEqual(await rowNames(page), bySize);
    await view.getByRole('button', { name: /^Size/ }).click();
    assert.deepEqual(await rowNames(page), [...bySize].reverse());
    await view.getByRole('button', { name: /^Size/ }).click();

    // Files count only folders; a file's cell stays empty.
    const videos = view.locator('tbody tr', { hasText: 'Videos' });
    assert.equal(await videos.locator('.col-files').textContent(), '2');
    assert.equal(await view.locator('tbody tr', { hasText: 'backup.zip' }).locator('.col-files').textContent(), '');
  });

  test('selecting a row fills the footer; double-click zooms and Esc goes back', async () => {
    const { page } = s;
    const view = storage(page);
    await view.locator('tbody tr', { hasText: 'Videos' }).click();
    const footer = view.locator('.sidebar-footer');
    await footer.getByText('Videos').waitFor();
    assert.match(await footer.locator('.selection-line').textContent(), /^8\.3 MB · 2 files$/);
    await footer.getByRole('button', { name: 'Reveal' }).waitFor();
    await footer.getByRole('button', { name: 'Delete' }).waitFor();

    await view.locator('tbody tr', { hasText: 'Videos' }).dblclick();
    await view.getByRole('navigation', { name: 'Breadcrumb' }).getByText('Videos').waitFor();
    assert.deepEqual(await rowNames(page), ['trip.mp4', 'clip.mkv']);
    assert.ok(await view.getByRole('button', { name: 'Back', exact: true }).isEnabled());
    await view.getByText('Click a tile to select it.').waitFor(); // zooming clears the selection

    await page.keyboard.press('Escape');
    await view.locator('tbody tr', { hasText: 'Pictures' }).waitFor();
    assert.ok(await view.getByRole('button', { name: 'Back', exact: true }).isDisabled());
  });

  test('a category filter narrows the list and shows its pill', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByTitle('Filter to Video').click();
    assert.equal(await view.locator('.pill').textContent(), 'Video Only');
    assert.deepEqual(await rowNames(page), ['Videos']);
    await view.getByTitle('Filter to Image').click();
    assert.equal(await view.locator('.pill').textContent(), '2 Types');
    assert.deepEqual(await rowNames(page), ['Videos', 'Pictures']);
    await screenshot(page, 'filter');

    // A filter that matches nothing keeps the legend usable.
    await view.getByTitle('Filter to Video').click();
    await view.getByTitle('Filter to Image').click();
    await view.getByTitle('Filter to Audio').click();
    await view.locator('tbody tr', { hasText: 'Music' }).waitFor();
    await view.getByRole('button', { name: 'Filter to App' }).or(view.getByTitle('Filter to App')).click();
    await view.getByTitle('Filter to Audio').click();
    assert.deepEqual(await rowNames(page), ['old-setup.exe']);
    await view.getByTitle('Filter to App').click();
    await view.getByTitle('Filter to Document').click();
    await view.locator('.panel', { hasText: 'File types' }).getByRole('button', { name: 'Clear' }).click();
    assert.equal(await view.locator('.pill').count(), 0);
    assert.equal((await rowNames(page)).length, 8);
  });

  test('the trail, the legend and the rows are drawn as designed', async () => {
    const { page } = s;
    const view = storage(page);
    const style = (locator, prop) => locator.evaluate((el, p) => getComputedStyle(el)[p], prop);
    assert.equal(await style(view.locator('.crumb.current'), 'fontWeight'), '700');
    assert.equal(await view.locator('tbody tr').first().evaluate((el) => el.getBoundingClientRect().height), 32);

    // A folder's icon keeps the text colour; a file's takes its category's colour.
    const videos = view.locator('tbody tr', { hasText: 'Videos' });
    assert.equal(await style(videos.locator('.name-cell .icon'), 'color'), await style(videos.locator('.name-text'), 'color'));
    const zip = view.locator('tbody tr', { hasText: 'backup.zip' });
    assert.equal(await style(zip.locator('.name-cell .icon'), 'color'), 'rgb(153, 121, 195)'); // hsl(266, 38%, 62%)

    // A chosen legend button is raised, bordered and in the text colour (waits out the transition).
    await view.getByTitle('Filter to Video').click();
    await page.waitForFunction(() => {
      const root = getComputedStyle(document.documentElement);
      const on = getComputedStyle(document.querySelector('.view-storage .legend-item.on'));
      const token = (name) => root.getPropertyValue(name).trim();
      const probe = document.createElement('i');
      document.body.append(probe);
      const resolve = (value) => ((probe.style.color = value), getComputedStyle(probe).color);
      const want = [resolve(token('--raised')), resolve(token('--line-hi')), resolve(token('--text'))];
      probe.remove();
      return on.backgroundColor === want[0] && on.borderTopColor === want[1] && on.color === want[2];
    });
    await view.getByTitle('Filter to Video').click();
    assert.equal(await view.locator('.legend-item.on').count(), 0);
  });
});

describe('moving ticked rows to the trash', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('asks first, moves the items into the trash, reports the freed bytes and rescans', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.getByRole('checkbox', { name: 'Select backup.zip' }).check();
    await view.getByRole('checkbox', { name: 'Select Music' }).check();
    const bar = view.locator('.pick-bar');
    assert.equal((await bar.locator('.pick-count').textContent()).trim(), '2 selected · 5.4 MB to free');
    await screenshot(page, 'ticked');

    // Cancelling the confirmation leaves everything in place.
    s.dialogAnswers.push(false);
    await bar.getByRole('button', { name: 'Move to Trash' }).click();
    await page.waitForFunction(() => true);
    assert.equal(s.dialogs.length, 1);
    assert.equal(
      s.dialogs[0].message,
      'Move 2 items to the Trash?\n\nThis frees about 5.4 MB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    assert.ok(fs.existsSync(path.join(fixture.home, 'backup.zip')));

    await bar.getByRole('button', { name: 'Move to Trash' }).click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.equal(await banner.locator('.banner-text').textContent(), 'Freed 5.4 MB. Moved to the Trash.');
    await view.locator('tbody tr', { hasText: 'Videos' }).waitFor();
    assert.equal(await view.locator('tbody tr', { hasText: 'backup.zip' }).count(), 0);
    assert.equal(await bar.count(), 0, 'the ticks went with the items');
    await screenshot(page, 'freed');

    const trash = path.join(fixture.data, 'Trash', 'files');
    assert.deepEqual(fs.readdirSync(trash).sort(), ['Music', 'backup.zip']);
    assert.ok(!fs.existsSync(path.join(fixture.home, 'backup.zip')));
    assert.ok(!fs.existsSync(path.join(fixture.home, 'Music')));
  });

  test('the footer\'s Delete names the item in quotes and moves it alone', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.locator('tbody tr', { hasText: 'disk.img' }).click();
    await view.locator('.sidebar-footer').getByRole('button', { name: 'Delete' }).click();
    await view.locator('.banner.info').getByText('Freed 1.7 MB. Moved to the Trash.').waitFor();
    assert.equal(s.dialogs.at(-1).message, 'Move "disk.img" (1.7 MB) to the Trash?');
    assert.ok(fs.existsSync(path.join(fixture.data, 'Trash', 'files', 'disk.img')));
    await view.locator('tbody tr', { hasText: 'Videos' }).waitFor();
    assert.equal(await view.locator('tbody tr', { hasText: 'disk.img' }).count(), 0);
  });
});

describe('failures', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('a failing scan shows the core\'s text in a dismissable banner and keeps the page', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    const missing = path.join(fixture.home, 'no-such-folder');
    s.dialogAnswers.push(missing);
    await view.getByRole('button', { name: 'Choose Folder' }).click();
    const banner = view.locator('.banner.error');
    await banner.waitFor();
    assert.equal(await banner.locator('.banner-text').textContent(), `Path does not exist: ${missing}`);
    await view.getByText('Nothing scanned yet').waitFor();
    await screenshot(page, 'scan-failed');
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    await banner.waitFor({ state: 'detached' });

    // Cancelling the folder prompt does nothing at all.
    s.dialogAnswers.push(false);
    await view.getByRole('button', { name: 'Choose Folder' }).click();
    await view.getByText('Nothing scanned yet').waitFor();
    assert.equal(await view.locator('.banner').count(), 0);
  });

  test('a place missing from this home reports the scan error', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: /Caches/ }).click();
    await view
      .locator('.banner.error')
      .getByText(`Path does not exist: ${fixture.home}/.cache`)
      .waitFor();
  });

  test('a removal that fails shows the core\'s text and keeps the ticks', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.getByRole('checkbox', { name: 'Select disk.img' }).check();
    // Gone behind the page's back: the core cannot move what is no longer there.
    const gone = path.join(fixture.home, 'disk.img');
    fs.rmSync(gone);
    await view.locator('.pick-bar').getByRole('button', { name: 'Move to Trash' }).click();
    const banner = view.locator('.banner.error');
    await banner.waitFor();
    assert.ok((await banner.locator('.banner-text').textContent()).startsWith(`Failed to trash ${gone}: `));
    assert.ok(await view.getByRole('checkbox', { name: 'Select disk.img' }).isChecked());
    assert.equal((await view.locator('.pick-count').textContent()).trim(), '1 selected · 1.7 MB to free');
  });
});

describe('folders below the depth of a scan', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => writeFile(fixture.home, 'deep/a/b/c/d/e/f/core.bin', 400 * 1024));
  });
  after(async () => s?.close());

  test('arrive without children and are scanned on their own when zoomed into', async () => {
    const { page } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    const row = (name) => view.locator('tbody tr').filter({ has: page.locator('.name-text', { hasText: new RegExp(`^${name}$`) }) });
    for (const name of ['deep', 'a', 'b', 'c', 'd']) {
      await row(name).dblclick();
      await view.getByRole('navigation', { name: 'Breadcrumb' }).locator('.crumb.current', { hasText: new RegExp(`^${name}$`) }).waitFor();
    }
    // "e" sits six levels down, where the scan kept totals only.
    await row('e').dblclick();
    await row('f').waitFor();
    assert.equal(await view.getByRole('navigation', { name: 'Breadcrumb' }).textContent(), 'home›deep›a›b›c›d›e');
    // The sidebar's file types still describe the whole first scan.
    await view.locator('.rings-total', { hasText: '22 MB' }).waitFor();
  });

  test('a zoom scan that fails leaves the trail and the list as they were', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    const crumbs = view.getByRole('navigation', { name: 'Breadcrumb' });
    await crumbs.getByRole('button', { name: 'd', exact: true }).click();
    await crumbs.getByRole('button', { name: 'e', exact: true }).waitFor({ state: 'detached' });
    // "e" came without children from the first scan; take it away behind the page's back.
    const gone = path.join(fixture.home, 'deep/a/b/c/d/e');
    fs.rmSync(gone, { recursive: true });
    await view.locator('tbody tr', { hasText: /^e/ }).dblclick();
    await view.locator('.banner.error').getByText(`Path does not exist: ${gone}`).waitFor();
    assert.equal(await crumbs.textContent(), 'home›deep›a›b›c›d');
    assert.deepEqual(await rowNames(page), ['e']);
    assert.ok(await view.getByRole('button', { name: 'Back', exact: true }).isEnabled());
  });
});

describe('ticks, the reveal buttons and the selection bar', () => {
  let s;
  const reveals = [];
  before(async () => {
    s = await openSession();
    // Nothing may open a real file manager: answer reveal_in_finder here and record its arguments.
    await s.page.route('**/call', async (route) => {
      const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
      if (cmd !== 'reveal_in_finder') return route.continue();
      reveals.push(args);
      // Pictures stands for a folder no file manager can be started for.
      if (args.path.endsWith('Pictures')) {
        const error = `No file manager is installed to show ${path.dirname(args.path)}.`;
        return route.fulfill({ status: 422, contentType: 'application/json', body: JSON.stringify({ error }) });
      }
      await route.fulfill({ status: 200, contentType: 'application/json', body: 'null' });
    });
    await storage(s.page).getByRole('button', { name: 'Scan Home' }).click();
    await storage(s.page).getByRole('tab', { name: 'List' }).click();
    await storage(s.page).locator('tbody tr').first().waitFor();
  });
  after(async () => s?.close());

  test('tick boxes and the reveal button leave the selection alone; reveal sends the path', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    const footer = view.locator('.sidebar-footer');
    const revealed = () => page.waitForResponse((r) => r.request().postData()?.includes('"reveal_in_finder"'));
    await Promise.all([revealed(), view.getByRole('button', { name: 'Reveal Music in File Manager' }).click()]);
    assert.equal(await view.getByRole('button', { name: 'Reveal Music in File Manager' }).getAttribute('title'), 'Reveal in File Manager');
    await view.getByRole('checkbox', { name: 'Select Music' }).check();
    await footer.getByText('Click a tile to select it.').waitFor();
    assert.equal(await view.locator('tbody tr.selected').count(), 0);
    assert.deepEqual(reveals, [{ path: path.join(fixture.home, 'Music') }]);

    await view.locator('tbody tr', { hasText: 'Documents' }).click();
    await Promise.all([revealed(), footer.getByRole('button', { name: 'Reveal' }).click()]);
    assert.equal(reveals.length, 2);
    assert.deepEqual(reveals[1], { path: path.join(fixture.home, 'Documents') });
    await view.getByRole('checkbox', { name: 'Select Music' }).uncheck();
  });

  test('a reveal that cannot be done says why and offers the path to copy', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Reveal Pictures in File Manager' }).click();
    const banner = page.locator('.reveal-failure');
    await banner.getByText(`No file manager is installed to show ${fixture.home}.`).waitFor();
    await screenshot(page, 'reveal-failure');
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await banner.getByRole('button', { name: 'Copy path' }).click();
    await banner.getByRole('button', { name: 'Path copied' }).waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), path.join(fixture.home, 'Pictures'));
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    await banner.waitFor({ state: 'detached' });
    reveals.length = 0;
  });

  test('the header box ticks every shown row, then unticks them all', async () => {
    const { page } = s;
    const view = storage(page);
    const all = view.getByRole('checkbox', { name: 'Select every row' });
    await view.getByTitle('Filter to Image').click(); // only Pictures holds images
    assert.deepEqual(await rowNames(page), ['Pictures']);
    await all.check();
    assert.ok(await view.getByRole('checkbox', { name: 'Select Pictures' }).isChecked());
    assert.equal((await view.locator('.pick-count').textContent()).trim(), '1 selected · 2.7 MB to free');
    await all.uncheck();
    assert.equal(await view.locator('.pick-bar').count(), 0);
    await view.getByTitle('Filter to Image').click();

    await view.getByRole('checkbox', { name: 'Select Videos' }).check();
    await view.getByRole('checkbox', { name: 'Select Music' }).check();
    assert.ok(!(await all.isChecked()));
    await all.check();
    assert.equal((await view.locator('.pick-count').textContent()).trim(), '8 selected · 21 MB to free');
    await all.uncheck();
    assert.equal(await view.getByRole('checkbox', { name: /^Select / }).and(page.locator(':checked')).count(), 0);
  });

  test('ticks outside the current folder are counted but neither summed nor removed', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('checkbox', { name: 'Select backup.zip' }).check();
    await view.locator('tbody tr', { hasText: 'Videos' }).dblclick();
    await view.getByRole('checkbox', { name: 'Select clip.mkv' }).check();
    const bar = view.locator('.pick-bar');
    assert.equal((await bar.locator('.pick-count').textContent()).trim(), '2 selected · 2.4 MB to free');

    await bar.getByRole('button', { name: 'Move to Trash' }).click();
    await view.locator('.banner.info').getByText('Freed 2.4 MB. Moved to the Trash.').waitFor();
    assert.equal(
      s.dialogs.at(-1).message,
      'Move 1 item to the Trash?\n\nThis frees about 2.4 MB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    assert.ok(fs.existsSync(path.join(fixture.home, 'backup.zip')), 'the tick outside the folder is not removed');
    assert.ok(!fs.existsSync(path.join(fixture.home, 'Videos', 'clip.mkv')));
    // Back at the root of the new scan, with every tick gone.
    await view.locator('tbody tr', { hasText: 'backup.zip' }).waitFor();
    assert.equal(await view.getByRole('navigation', { name: 'Breadcrumb' }).textContent(), 'home');
    assert.ok(!(await view.getByRole('checkbox', { name: 'Select backup.zip' }).isChecked()));
    assert.equal(await bar.count(), 0);
  });
});

describe('a removal that ends while another scan runs', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  /** Holds the next call of `cmd` at the door until `release()`; `arrived` settles when it is held. */
  function holdNext(holds, cmd) {
    const h = {};
    h.arrived = new Promise((r) => (h.arrive = r));
    h.released = new Promise((r) => (h.release = r));
    holds.set(cmd, h);
    return h;
  }

  test('keeps the view busy until the last scan has answered', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.getByRole('checkbox', { name: 'Select backup.zip' }).check();

    const holds = new Map();
    await page.route('**/call', async (route) => {
      const { cmd } = JSON.parse(route.request().postData() ?? '{}');
      const h = holds.get(cmd);
      if (h) {
        holds.delete(cmd);
        h.arrive();
        await h.released;
      }
      await route.continue();
    });

    const removal = holdNext(holds, 'move_to_trash');
    await view.locator('.pick-bar').getByRole('button', { name: 'Move to Trash' }).click();
    await removal.arrived;
    const userScan = holdNext(holds, 'scan_directory');
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await userScan.arrived;
    await view.getByText('Scanning…').waitFor();
    assert.ok(await view.locator('.pick-bar').getByRole('button', { name: 'Move to Trash' }).isDisabled());

    // The removal ends and its own rescan answers first, while the user's scan is still held.
    removal.release();
    await view.locator('.fact', { hasText: 'Size' }).getByText('18 MB').waitFor();
    await view.locator('.banner.info').getByText('Freed 3.4 MB. Moved to the Trash.').waitFor();
    assert.ok(await view.getByText('Scanning…').isVisible(), 'a scan is still running');
    assert.ok(await view.getByRole('button', { name: 'Scan Home' }).isDisabled());
    assert.ok(await view.getByRole('button', { name: 'Scan Full Computer' }).isDisabled());

    userScan.release();
    await view.locator('tbody tr', { hasText: 'Videos' }).waitFor();
    assert.ok(await view.getByRole('button', { name: 'Scan Home' }).isEnabled());
    assert.equal(await view.locator('tbody tr', { hasText: 'backup.zip' }).count(), 0);
    assert.ok(fs.existsSync(path.join(fixture.data, 'Trash', 'files', 'backup.zip')));
    await page.unroute('**/call');
  });
});

describe('the file types panel', () => {
  let s;
  before(async () => {
    // No audio at all, so one category has 0 bytes.
    s = await openSession((fixture) => fs.rmSync(path.join(fixture.home, 'Music'), { recursive: true }));
    await storage(s.page).getByRole('button', { name: 'Scan Home' }).click();
    await storage(s.page).locator('.rings').waitFor();
  });
  after(async () => s?.close());

  test('rings for the five largest types, each naming its share and filtering on a click', async () => {
    const { page } = s;
    const view = storage(page);
    const rings = view.locator('.rings g.ring');
    assert.equal(await rings.count(), 5);
    assert.equal(await view.locator('.rings-total').textContent(), '20 MB');
    assert.equal(await view.locator('.rings-caption').textContent(), 'scanned');
    // 8500 KB of video in 20000 KB.
    assert.equal(await rings.first().locator('title').textContent(), 'Video: 8.3 MB (42.5%)');

    // On the outer arc just after twelve o'clock, where it starts.
    await view.locator('.rings svg').click({ position: { x: 76, y: 4.5 } });
    assert.equal(await view.locator('.pill').textContent(), 'Video Only');
    const opacities = await rings.evaluateAll((gs) => gs.map((g) => g.style.opacity));
    assert.deepEqual(opacities, ['1', '0.28', '0.28', '0.28', '0.28']);
    await view.locator('.panel', { hasText: 'File types' }).getByRole('button', { name: 'Clear' }).click();
    assert.equal(await view.locator('.pill').count(), 0);
  });

  test('a type with no bytes cannot be ticked in the list but the legend still filters on it', async () => {
    const { page } = s;
    const view = storage(page);
    const audio = view.locator('.cat-row', { hasText: 'Audio' });
    assert.ok(await view.getByRole('checkbox', { name: 'Audio' }).isDisabled());
    assert.equal(await audio.locator('.cat-share').textContent(), '');
    assert.equal(await audio.locator('.cat-bytes').textContent(), '0 B');
    assert.equal(await audio.evaluate((el) => getComputedStyle(el).opacity), '0.4');
    assert.equal(await view.locator('.cat-row', { hasText: 'Video' }).locator('.cat-share').textContent(), '43%');

    await view.getByTitle('Filter to Audio').click();
    assert.equal(await view.locator('.pill').textContent(), 'Audio Only');
    await view.getByText('Nothing matches this filter').waitFor();
    await view.getByText('No files of the selected types in this folder.').waitFor();
    assert.ok(await view.getByRole('checkbox', { name: 'Audio' }).isChecked());
    await view.locator('.panel', { hasText: 'File types' }).getByRole('button', { name: 'Clear' }).click();
    await view.locator('g.cell').first().waitFor();
  });
});

describe('moving the window from the stage bar', () => {
  let s;
  before(async () => {
    // The page believes it is in the program's window: its calls go through a stand-in message
    // handler that forwards them to the loopback door and records the window's own calls.
    s = await openSession(undefined, {
      beforeLoad: (page) =>
        page.addInitScript(() => {
          window.__drags = 0;
          const token = /token=([^&]*)/.exec(location.hash)?.[1] ?? '';
          window.webkit = {
            messageHandlers: {
              quillbay: {
                postMessage({ id, cmd, args }) {
                  if (cmd.startsWith('plugin:window|')) {
                    window.__drags += cmd === 'plugin:window|start_dragging' ? 1 : 0;
                    return setTimeout(() => window.__quillbay.resolve(id, null));
                  }
                  fetch('/call', {
                    method: 'POST',
                    headers: { 'Content-Type': 'application/json', 'X-Quillbay-Token': decodeURIComponent(token) },
                    body: JSON.stringify({ cmd, args }),
                  }).then(async (r) => {
                    const text = await r.text();
                    const body = text === '' ? null : JSON.parse(text);
                    if (r.ok) window.__quillbay.resolve(id, body);
                    else window.__quillbay.reject(id, body?.error ?? text);
                  });
                },
              },
            },
          };
        }),
    });
  });
  after(async () => s?.close());

  test('any press on the bar that is not on a control starts the move', async () => {
    const { page } = s;
    const view = storage(page);
    const zoomIntoPictures = () =>
      view
        .locator('g.cell')
        .filter({ has: page.locator('text', { hasText: /^Pictures$/ }) })
        .first()
        .dblclick({ position: { x: 20, y: 8 } });
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tablist', { name: 'How to show this folder' }).waitFor();
    await zoomIntoPictures();
    await view.locator('.crumb-sep').first().waitFor();
    await page.mouse.move(0, 0);

    const drags = () => page.evaluate(() => window.__drags);
    const bar = view.locator('.stage-bar');
    const barBox = await bar.boundingBox();
    const trailBox = await view.locator('.breadcrumb').boundingBox();
    const cases = [
      ['the empty space right of the crumbs', { x: trailBox.x + trailBox.width - 12, y: barBox.y + barBox.height / 2 }, 1],
      ['a crumb separator', view.locator('.crumb-sep').first(), 1],
      ['the current folder\'s crumb', view.locator('.crumb.current'), 1],
      ['a crumb that goes up', view.locator('button.crumb:not(.current)').first(), 0],
      ['the Back button', view.getByRole('button', { name: 'Back', exact: true }), 0],
      ['the map/list switch', view.getByRole('tab', { name: 'List' }), 0],
      ['the bar\'s edge', { x: barBox.x + 3, y: barBox.y + 3 }, 1],
    ];
    for (const [label, where, expected] of cases) {
      const before = await drags();
      let point = where;
      if (!('x' in where)) {
        const box = await where.boundingBox();
        point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      }
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await page.mouse.up();
      assert.equal((await drags()) - before, expected, label);
      // A press that went up a level leaves the zoom; come back for the next case.
      if ((await view.locator('.crumb-sep').count()) === 0) {
        await zoomIntoPictures();
        await view.locator('.crumb-sep').first().waitFor();
      }
    }
    assert.deepEqual(s.errors, []);
  });
});

describe('the sidebar between its modes', () => {
  let s;
  before(async () => {
    s = await openSession();
    // Short enough that the places list scrolls.
    await s.page.setViewportSize({ width: 1280, height: 520 });
  });
  after(async () => s?.close());

  test('switching between the places and the folder panels starts the sidebar at its top', async () => {
    const { page } = s;
    const view = storage(page);
    const scroller = view.locator('.sidebar-scroll');
    const scrollTop = () => scroller.evaluate((el) => el.scrollTop);
    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
    assert.ok((await scrollTop()) > 0, 'the places list scrolls in this window');

    await view.locator('.place', { hasText: 'Pictures' }).click();
    await view.locator('.panel', { hasText: 'Current view' }).waitFor();
    assert.equal(await scrollTop(), 0);
    await screenshot(page, 'sidebar-after-place');

    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
    assert.ok((await scrollTop()) > 0, 'the folder panels scroll too');
    await view.locator('.panel', { hasText: 'Current view' }).getByRole('button', { name: 'Places' }).evaluate((b) => b.click());
    await view.getByRole('button', { name: 'Back to this scan' }).waitFor();
    assert.equal(await scrollTop(), 0);
  });
});

describe('labels on a scan of /usr', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('every tile label is drawn inside its tile, and a folder title never into its size', async () => {
    const { page } = s;
    const view = storage(page);
    s.dialogAnswers.push('/usr');
    await view.getByRole('button', { name: 'Choose Folder' }).click();
    await view.locator('.crumb.current', { hasText: /^usr$/ }).waitFor({ timeout: 240_000 });
    await view.locator('g.cell text').first().waitFor();
    await page.evaluate(() => document.fonts.ready);
    await screenshot(page, 'usr-labels');

    // Texts keep their fitted lengths, which the font may draw wider; what shows is the part
    // inside each text's clip region. All boxes are in the drawing's own coordinates.
    const found = await view.locator('svg.treemap-svg').evaluate((svg) => {
      const faults = [];
      let labels = 0;
      let cut = 0;
      const rectOf = (el) => {
        const n = (a) => Number(el.getAttribute(a));
        return { left: n('x'), top: n('y'), right: n('x') + n('width'), bottom: n('y') + n('height') };
      };
      const inside = (a, b) => a.left >= b.left - 0.01 && a.right <= b.right + 0.01 && a.top >= b.top - 0.01 && a.bottom <= b.bottom + 0.01;
      for (const cell of svg.querySelectorAll('g.cell')) {
        const tile = rectOf(cell.querySelector('rect.main'));
        const shown = {};
        for (const t of cell.querySelectorAll(':scope > text')) {
          labels++;
          const id = /^url\(#(.+)\)$/.exec(t.getAttribute('clip-path') ?? '')?.[1];
          const clip = id === undefined ? null : svg.querySelector(`clipPath[id="${id}"] > rect`);
          if (clip === null) {
            faults.push(`${t.textContent} has no clip region`);
            continue;
          }
          const region = rectOf(clip);
          if (!inside(region, tile)) faults.push(`${t.textContent} may draw outside its tile`);
          const b = t.getBBox();
          const box = { left: b.x, top: b.y, right: b.x + b.width, bottom: b.y + b.height };
          // The clip may only shorten a text from its end, never hide its start or its height.
          if (box.left < region.left || box.top < region.top - 0.01 || box.bottom > region.bottom + 0.01) {
            faults.push(`${t.textContent} is clipped other than at its end`);
          } else if (box.right > region.right) cut++;
          shown[t.getAttribute('class')] = { text: t.textContent, region, box };
        }
        const { title, size } = shown;
        if (cell.classList.contains('container') && title && size && title.region.right > size.box.left) {
          faults.push(`${title.text} may draw into ${size.text}`);
        }
      }
      return { labels, cut, faults, font: getComputedStyle(svg).fontFamily };
    });
    assert.ok(found.labels > 40, `a well-filled map (${found.labels} labels)`);
    assert.match(found.font, /^"?Inter Variable"?/);
    assert.ok(await page.evaluate(() => document.fonts.check('600 10.5px "Inter Variable"')), 'the page\'s own font is loaded');
    assert.deepEqual(found.faults, []);
    // A few names are wider than their fitted length: those are the ones the clips cut.
    assert.ok(found.cut < found.labels / 4, `${found.cut} of ${found.labels} labels cut by their clip`);
  });
});

describe('places on a desktop in another language', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      fs.mkdirSync(path.join(fixture.home, '.config'), { recursive: true });
      fs.writeFileSync(
        path.join(fixture.home, '.config', 'user-dirs.dirs'),
        [
          '# written by the desktop',
          'XDG_DESKTOP_DIR="$HOME/Bureau"',
          'XDG_DOWNLOAD_DIR="$HOME/Téléchargements"',
          'XDG_DOCUMENTS_DIR="$HOME/Documents"',
          'XDG_PICTURES_DIR="$HOME/Images"',
          'XDG_VIDEOS_DIR="$HOME/Vidéos"',
          '',
        ].join('\n'),
      );
      writeFile(fixture.home, 'Téléchargements/film.mkv', 900 * 1024);
      writeFile(fixture.home, 'Téléchargements/notes.pdf', 300 * 1024);
      fs.mkdirSync(path.join(fixture.home, 'Bureau'));
    });
  });
  after(async () => s?.close());

  test('lead to the desktop\'s own folders; missing ones are shown but not offered', async () => {
    const { page, fixture } = s;
    const view = storage(page);
    const place = (label) => view.locator('.place', { has: page.locator('.place-label', { hasText: new RegExp(`^${label}$`) }) });
    await page.waitForFunction(() => document.querySelector('.place[title]') !== null);
    const expected = [
      ['Downloads', path.join(fixture.home, 'Téléchargements'), true],
      ['Desktop', path.join(fixture.home, 'Bureau'), true],
      ['Documents', path.join(fixture.home, 'Documents'), true],
      // Named by the desktop but not there: the English "Videos" and "Pictures" beside it do not count.
      ['Videos', path.join(fixture.home, 'Vidéos'), false],
      ['Pictures', path.join(fixture.home, 'Images'), false],
      // The trash lives under XDG_DATA_HOME, which has none yet.
      ['Trash', path.join(fixture.data, 'Trash'), false],
    ];
    for (const [label, folder, offered] of expected) {
      assert.equal(await place(label).isEnabled(), offered, label);
      assert.equal(await place(label).getAttribute('title'), offered ? folder : `${folder} is not there`, label);
    }
    assert.equal(await place('Downloads').locator('.place-hint').textContent(), 'usually the fastest win');
    assert.equal(await place('Videos').locator('.place-hint').textContent(), 'video is the biggest by far');
    await screenshot(page, 'places-other-language');

    await place('Downloads').click();
    await view.getByRole('navigation', { name: 'Breadcrumb' }).getByText('Téléchargements').waitFor();
    await view.locator('g.cell', { hasText: 'film.mkv' }).first().waitFor();
    assert.equal(await view.locator('.banner.error').count(), 0);

    // A folder made meanwhile is offered the next time the list shows.
    fs.mkdirSync(path.join(fixture.data, 'Trash', 'files'), { recursive: true });
    await view.locator('.panel', { hasText: 'Current view' }).getByRole('button', { name: 'Places' }).click();
    await page.waitForFunction(() => {
      const trash = [...document.querySelectorAll('.view-storage .place')].find((b) => b.textContent.includes('Trash'));
      return trash && !trash.disabled;
    });
  });
});
