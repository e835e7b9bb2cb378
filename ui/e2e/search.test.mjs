// The search panel in a real browser against `quillbay serve` on a fixture home.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

const KB = 1024;

/** Names that match "report", on top of the shared fixture; the folder must rank after every file. */
function addReports(fixture) {
  const extra = {
    'Documents/report-2024.pdf': 2400 * KB,
    'Music/report-podcast.mp3': 1800 * KB,
    'Projects/reports.zip': 600 * KB,
    'Documents/MyREPORT.txt': 40 * KB,
    'Documents/Reports/q1.ods': 90 * KB,
  };
  for (const [rel, size] of Object.entries(extra)) writeFile(fixture.home, rel, size);
}
const REPORT_ORDER = ['report-2024.pdf', 'report-podcast.mp3', 'reports.zip', 'MyREPORT.txt', 'Reports'];

const panel = (page) => page.getByRole('dialog', { name: 'Search files' });
const field = (page) => panel(page).getByRole('textbox', { name: 'File name' });
const summary = (page) => panel(page).locator('.search-summary');
const rowNames = (page) => panel(page).locator('.search-row-name').allTextContents();
/** The row of the hit with exactly this name. */
const row = (page, name) =>
  panel(page)
    .locator('.search-row')
    .filter({ has: page.locator('.search-row-name', { hasText: new RegExp(`^${name.replaceAll('.', '\\.')}$`) }) });
const chip = (page, name) => panel(page).getByRole('button', { name, exact: true });

/** Records the body of every /call the page makes, so tests can count the searches. */
function recordCalls(page) {
  const calls = [];
  page.on('request', (r) => {
    if (r.method() === 'POST' && new URL(r.url()).pathname === '/call') calls.push(r.postDataJSON());
  });
  return {
    all: calls,
    searches: () => calls.filter((c) => c.cmd === 'search_files').map((c) => c.args),
  };
}

async function openPanel(page) {
  await storage(page).locator('.search-btn').click();
  await field(page).waitFor();
}

/** Opens the panel, picks the home scope and searches; resolves once the answer is listed. */
async function searchHome(page, query) {
  await openPanel(page);
  await chip(page, 'Home folder').click();
  await field(page).fill(query);
  await summary(page).waitFor();
}

describe('opening and closing', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('the Search files button opens a focused, empty panel in this platform\'s words', async () => {
    const { page } = s;
    const calls = recordCalls(page);
    await openPanel(page);
    await panel(page).getByText('Search by file name').waitFor();
    await screenshot(page, 'search-open');

    assert.ok(await field(page).evaluate((el) => el === document.activeElement), 'the field has the focus');
    assert.equal((await panel(page).getByRole('button', { name: 'Close search' }).textContent()).trim(), '×');
    assert.equal(await field(page).getAttribute('placeholder'), 'Search every file on this computer…');
    assert.equal(await field(page).getAttribute('spellcheck'), 'false');
    assert.match(await panel(page).textContent(), /Searches the whole computer by name once you pause typing, usually in well under a second\. Results are ranked largest first\./);
    assert.equal(await panel(page).getByText(/Spotlight|Mac\b/).count(), 0);
    assert.equal(await chip(page, 'Whole Computer').getAttribute('aria-pressed'), 'true');
    assert.equal(await chip(page, 'Home folder').getAttribute('aria-pressed'), 'false');
    assert.ok(await chip(page, 'Home folder').isEnabled(), 'home is known');
    const types = await panel(page).getByRole('group', { name: 'File types' }).getByRole('button').allTextContents();
    assert.deepEqual(types, ['Video', 'Audio', 'Image', 'Document', 'Developer', 'Archive', 'App', 'Other']);

    await panel(page).getByRole('button', { name: 'Close search' }).click();
    await panel(page).waitFor({ state: 'detached' });
    assert.deepEqual(calls.searches(), [], 'opening with an empty query sends nothing');
  });

  test('Tab and Shift+Tab keep the focus in the card; closing gives it back to the opener', async () => {
    const { page } = s;
    const opener = storage(page).locator('.search-btn');
    await opener.focus();
    await page.keyboard.press('Enter');
    await field(page).waitFor();
    const inCard = () => panel(page).evaluate((card) => card.contains(document.activeElement));
    for (let i = 0; i < 16; i++) {
      await page.keyboard.press('Tab');
      assert.ok(await inCard(), `Tab ${i + 1} stays in the card`);
    }
    await field(page).focus();
    await page.keyboard.press('Shift+Tab');
    assert.ok(await inCard(), 'Shift+Tab from the field wraps to the card\'s last control');
    await page.keyboard.press('Tab');
    assert.ok(await field(page).evaluate((el) => el === document.activeElement), 'and Tab wraps back to the field');
    await page.keyboard.press('Escape');
    await panel(page).waitFor({ state: 'detached' });
    assert.ok(await opener.evaluate((el) => el === document.activeElement), 'the Search files button has the focus again');
  });

  test('Ctrl+F, Cmd+F and the Storage view\'s "Try it" open it afresh; the backdrop closes it', async () => {
    const { page } = s;
    const backdrop = page.locator('.search-backdrop');
    for (const [open, closeOnBackdrop] of [
      [() => page.keyboard.press('Control+f'), () => page.mouse.click(8, 780)],
      // A click with no press before it, as assistive tools send, is still a click on the backdrop.
      [() => page.keyboard.press('Meta+F'), () => backdrop.dispatchEvent('click')],
      [() => storage(page).getByRole('button', { name: 'Try it' }).click(), () => page.mouse.click(8, 780)],
    ]) {
      await open();
      await field(page).waitFor();
      assert.equal(await field(page).inputValue(), '', 'every opening starts with an empty query');
      await field(page).fill('left over');
      // A press inside the card does not close it, even when released over the backdrop.
      await panel(page).locator('.search-filters').click({ position: { x: 700, y: 4 } });
      const card = await panel(page).boundingBox();
      await page.mouse.move(card.x + 40, card.y + 20);
      await page.mouse.down();
      await page.mouse.move(8, 780);
      await page.mouse.up();
      assert.equal(await panel(page).count(), 1);
      await closeOnBackdrop();
      await panel(page).waitFor({ state: 'detached' });
    }
  });

  test('without a home folder the Home folder chip is off and cannot be chosen', async () => {
    const { page } = s;
    await page.route('**/call', (route) =>
      route.request().postDataJSON().cmd === 'home_dir'
        ? route.fulfill({ status: 422, contentType: 'application/json', body: '{"error":"no home"}' })
        : route.continue(),
    );
    await page.reload();
    await openPanel(page);
    assert.ok(await chip(page, 'Home folder').isDisabled());
    assert.equal(await chip(page, 'Whole Computer').getAttribute('aria-pressed'), 'true');
    await page.unroute('**/call');
  });
});

describe('typing', () => {
  let s;
  before(async () => {
    s = await openSession(addReports);
    // The page's timers run on a clock the test moves, so the pause is exact and nothing races.
    await s.page.clock.install();
    await s.page.reload();
    await s.page.locator('.sidebar').first().waitFor();
    await s.page.clock.pauseAt(Date.now() + 1000);
  });
  after(async () => s?.close());

  test('a burst of key strokes sends one search, for the final text, after the pause', async () => {
    const { page, fixture } = s;
    const calls = recordCalls(page);
    await openPanel(page);
    await chip(page, 'Home folder').click();
    await page.clock.runFor(1000);

    await field(page).pressSequentially('rep');
    await page.clock.runFor(100);
    await field(page).pressSequentially('ort');
    assert.deepEqual(calls.searches(), []);
    await page.clock.runFor(1000);
    await summary(page).waitFor();
    assert.deepEqual(calls.searches(), [{ query: 'report', scope: fixture.home }]);
    assert.deepEqual(await rowNames(page), REPORT_ORDER);

    // One character, even with spaces around it, sends nothing and brings the hint back.
    await field(page).fill('  r ');
    await page.clock.runFor(1000);
    await panel(page).getByText('Search by file name').waitFor();
    assert.equal(await panel(page).locator('.spinner').count(), 0);
    assert.equal(calls.searches().length, 1);

    // Switching the scope runs the current query again, now without a scope.
    await field(page).fill('  thesis ');
    await page.clock.runFor(1000);
    await panel(page).locator('.search-row-name', { hasText: 'thesis.pdf' }).waitFor();
    await chip(page, 'Whole Computer').click();
    await page.clock.runFor(1000);
    assert.deepEqual(calls.searches().slice(1), [
      { query: 'thesis', scope: fixture.home },
      { query: 'thesis', scope: '' },
    ]);
  });
});

describe('results', () => {
  let s;
  let calls;
  before(async () => {
    s = await openSession(addReports);
    calls = recordCalls(s.page);
  });
  after(async () => s?.close());

  test('an answer that arrives after a newer one is dropped', async () => {
    const { page } = s;
    // Mark each settled call once the page has had its turn with the answer.
    await page.addInitScript(() => {
      window.__settled = [];
      const fetch0 = window.fetch.bind(window);
      window.fetch = async (input, init) => {
        const res = await fetch0(input, init);
        const text0 = res.text.bind(res);
        res.text = async () => {
          const t = await text0();
          setTimeout(() => window.__settled.push(JSON.parse(init.body)), 0);
          return t;
        };
        return res;
      };
    });
    await page.reload();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/call', async (route) => {
      const body = route.request().postDataJSON();
      if (body.cmd === 'search_files' && body.args.query === 'notes') await held;
      await route.continue();
    });

    await openPanel(page);
    await chip(page, 'Home folder').click();
    await field(page).fill('notes');
    await page.waitForFunction(() => document.querySelector('.search-field .spinner'));
    await field(page).fill('thesis');
    await summary(page).waitFor();
    assert.deepEqual(await rowNames(page), ['thesis.pdf']);

    release();
    await page.waitForFunction(() => window.__settled.some((c) => c.args?.query === 'notes'));
    assert.deepEqual(await rowNames(page), ['thesis.pdf']);
    assert.equal(await panel(page).locator('.spinner').count(), 0);
    await page.unroute('**/call');
    await panel(page).getByRole('button', { name: 'Close search' }).click();
  });

  test('rows show name, folder, size and date, ranked as answered, folders last', async () => {
    const { page, fixture } = s;
    await searchHome(page, 'report');
    assert.deepEqual(await rowNames(page), REPORT_ORDER);
    assert.equal(await summary(page).textContent(), '5 shown · 4.7 MB');
    await screenshot(page, 'search-results');

    const pdf = row(page, 'report-2024.pdf');
    assert.equal(await pdf.locator('.search-row-folder').textContent(), '~/Documents');
    assert.equal(
      await pdf.locator('.search-row-folder').getAttribute('title'),
      path.join(fixture.home, 'Documents/report-2024.pdf'),
    );
    assert.equal(await pdf.locator('.search-row-size').textContent(), '2.3 MB');
    assert.match(await pdf.locator('.search-row-date').textContent(), /\d{4}/);
    const folder = row(page, 'Reports');
    assert.equal(await folder.locator('.search-row-size').textContent(), 'Folder');

    // The row actions are hidden until the row is hovered, selected or has the keyboard's focus;
    // Tab from the row reaches them in order.
    const hiddenTrash = pdf.getByRole('button', { name: 'Move to Trash', includeHidden: true });
    assert.ok(!(await hiddenTrash.isVisible()));
    await pdf.locator('.search-row-main').focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Reveal in File Manager');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Move to Trash');
    assert.ok(await hiddenTrash.isVisible());
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await pdf.locator('.search-row-main').blur();
    assert.ok(!(await hiddenTrash.isVisible()));
    await pdf.hover();
    assert.ok(await pdf.getByRole('button', { name: 'Move to Trash' }).isVisible());
    await pdf.locator('.search-row-main').click();
    assert.match(await pdf.getAttribute('class'), /selected/);
    assert.equal(await pdf.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(0, 116, 232)', 'tinted at once');
    await page.mouse.move(0, 0);
    assert.ok(await pdf.getByRole('button', { name: 'Move to Trash' }).isVisible(), 'a selected row keeps its actions');
    await screenshot(page, 'search-selected');
  });

  test('type chips narrow the list and the summary on the page alone', async () => {
    const { page } = s;
    const before = calls.searches().length;
    const cases = [
      [['Audio'], ['report-podcast.mp3'], '1 shown · 1.8 MB'],
      [['Audio', 'Document'], ['report-2024.pdf', 'report-podcast.mp3', 'MyREPORT.txt'], '3 shown · 4.1 MB'],
      [['Other'], ['Reports'], '1 shown · 0 B'],
      [['Video'], [], 'No matching files.'],
    ];
    for (const [chips, names, line] of cases) {
      for (const name of chips) {
        await chip(page, name).click();
        // A chosen chip is on, and its border takes its category's colour (that of its icon).
        const [pressed, border, icon] = await chip(page, name).evaluate((el) => [
          el.getAttribute('aria-pressed'),
          getComputedStyle(el).borderTopColor,
          getComputedStyle(el.querySelector('svg')).color,
        ]);
        assert.deepEqual([pressed, border], ['true', icon], name);
      }
      assert.equal(await summary(page).textContent(), line, chips.join('+'));
      assert.deepEqual(await rowNames(page), names, chips.join('+'));
      if (chips.includes('Document')) await screenshot(page, 'search-chips');
      await panel(page).getByRole('button', { name: 'Clear' }).click();
    }
    assert.equal(await panel(page).getByRole('button', { name: 'Clear' }).count(), 0);
    assert.equal(await summary(page).textContent(), '5 shown · 4.7 MB');
    assert.equal(calls.searches().length, before, 'filtering never asks the core');
  });

  test('double-click and the reveal button reveal the hit; neither click of a button selects', async () => {
    const { page, fixture } = s;
    const revealed = [];
    await page.route('**/call', async (route) => {
      const body = route.request().postDataJSON();
      if (body.cmd !== 'reveal_in_finder') return route.continue();
      // Answered here so no file manager starts on the test machine.
      revealed.push(body.args.path);
      return route.fulfill({ status: 200, contentType: 'application/json', body: 'null' });
    });
    const zip = row(page, 'reports.zip');
    await zip.locator('.search-row-main').dblclick();
    const mp3 = row(page, 'report-podcast.mp3');
    await mp3.hover();
    await mp3.getByRole('button', { name: 'Reveal in File Manager' }).click();
    await page.waitForFunction(() => true);
    assert.equal(await mp3.getAttribute('class'), 'search-row');
    await page.unroute('**/call');
    assert.deepEqual(revealed, [
      path.join(fixture.home, 'Projects/reports.zip'),
      path.join(fixture.home, 'Music/report-podcast.mp3'),
    ]);
  });

  test('the trash button asks first, then moves the hit to the trash and drops its row', async () => {
    const { page, fixture } = s;
    const mp3 = row(page, 'report-podcast.mp3');
    const file = path.join(fixture.home, 'Music/report-podcast.mp3');

    s.dialogAnswers.push(false);
    await mp3.hover();
    await mp3.getByRole('button', { name: 'Move to Trash' }).click();
    await page.waitForFunction(() => true);
    assert.equal(s.dialogs.at(-1).message, `Move “report-podcast.mp3” (1.8 MB) to the Trash?\n\n${file}`);
    assert.ok(fs.existsSync(file), 'cancelled: nothing moved');
    assert.equal((await rowNames(page)).length, 5);
    assert.notEqual(await mp3.getAttribute('class'), 'search-row selected', 'the trash click does not select');

    const diskRead = page.waitForRequest((r) => r.url().endsWith('/call') && r.postDataJSON().cmd === 'disk_stats');
    await mp3.getByRole('button', { name: 'Move to Trash' }).click();
    await mp3.waitFor({ state: 'detached' });
    await diskRead;
    assert.deepEqual(await rowNames(page), ['report-2024.pdf', 'reports.zip', 'MyREPORT.txt', 'Reports']);
    assert.equal(await summary(page).textContent(), '4 shown · 3.0 MB');
    assert.ok(!fs.existsSync(file));
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'files')), ['report-podcast.mp3']);
    assert.equal(await page.locator('.banner').count(), 0, 'no message after a move');
  });

  test('a failed move shows the error strip in place of the list until the next search', async () => {
    const { page, fixture } = s;
    const zip = path.join(fixture.home, 'Projects/reports.zip');
    fs.rmSync(zip); // gone behind the panel's back
    const zipRow = row(page, 'reports.zip');
    await zipRow.hover();
    await zipRow.getByRole('button', { name: 'Move to Trash' }).click();
    const strip = panel(page).locator('.banner.error');
    await strip.waitFor();
    assert.match(await strip.textContent(), new RegExp(`^Failed to trash ${zip}: `));
    assert.equal(await strip.getByRole('button').count(), 0, 'no dismiss button');
    assert.equal(await summary(page).count(), 0);
    await screenshot(page, 'search-error');

    await field(page).fill('reports');
    await summary(page).waitFor();
    assert.equal(await strip.count(), 0);
    assert.deepEqual(await rowNames(page), ['Reports']);
  });

  test('a failed search shows the core\'s text, and a truncated answer says how many it ranked', async () => {
    const { page } = s;
    const answers = {
      broken: { status: 422, body: { error: 'Could not find your user folder' } },
      many: {
        status: 200,
        body: {
          hits: [{ name: 'many.log', path: '/var/log/many.log', size: 2048, is_dir: false, category: 7, modified: null }],
          scanned: 5000,
          truncated: true,
        },
      },
    };
    await page.route('**/call', async (route) => {
      const body = route.request().postDataJSON();
      const canned = body.cmd === 'search_files' && answers[body.args.query];
      if (!canned) return route.continue();
      return route.fulfill({ status: canned.status, contentType: 'application/json', body: JSON.stringify(canned.body) });
    });
    await field(page).fill('broken');
    await panel(page).locator('.banner.error').getByText('Could not find your user folder', { exact: true }).waitFor();

    await field(page).fill('many');
    await summary(page).waitFor();
    assert.equal(await summary(page).textContent(), '1 shown · 2.0 KB · largest of the first 5,000 matches');
    assert.equal(await panel(page).locator('.search-row-date').textContent(), '-');
    assert.equal(await panel(page).locator('.search-row-folder').textContent(), '/var/log');
    await page.unroute('**/call');
  });
});

describe('Esc', () => {
  let s;
  before(async () => {
    s = await openSession(addReports);
  });
  after(async () => s?.close());

  test('closes only the panel, even from a result row, and the Storage view stays zoomed in', async () => {
    const { page } = s;
    const view = storage(page);
    const crumbs = view.getByRole('navigation', { name: 'Breadcrumb' });
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.locator('tbody tr', { hasText: 'Documents' }).dblclick();
    await crumbs.getByText('Documents').waitFor();

    // From the field, then with the focus on a row (not a text field, where the view would go up).
    for (const focusRow of [false, true]) {
      await page.keyboard.press('Control+f');
      await chip(page, 'Home folder').click();
      await field(page).fill('report');
      await summary(page).waitFor();
      if (focusRow) await panel(page).locator('.search-row-main').first().click();
      await screenshot(page, 'search-over-storage');
      await page.keyboard.press('Escape');
      await panel(page).waitFor({ state: 'detached' });
      assert.equal(await crumbs.textContent(), 'home›Documents');
    }
    await page.keyboard.press('Escape'); // with the panel gone, Esc is the view's again
    await crumbs.getByText('Documents').waitFor({ state: 'detached' });
  });
});

describe('hits in the trash', () => {
  let s;
  before(async () => {
    let fixture;
    s = await openSession(
      (f) => {
        fixture = f;
        addReports(f);
        writeFile(f.home, '.local/share/Trash/files/report-draft.pdf', 300 * KB);
        writeFile(f.home, 'usb/.Trash-1000/files/report-copy.pdf', 200 * KB);
        writeFile(f.home, 'usb/.Trash/1000/files/report-shared.pdf', 100 * KB);
      },
      {
        // This fixture keeps its home trash inside the searched home folder.
        beforeLoad: (page) =>
          page.route('**/call', async (route) => {
            if (route.request().postDataJSON().cmd !== 'user_folders') return route.continue();
            const trash = { path: path.join(fixture.home, '.local/share/Trash'), exists: true };
            const body = { downloads: null, desktop: null, documents: null, videos: null, pictures: null, trash };
            await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(body) });
          }),
      },
    );
  });
  after(async () => s?.close());

  test('are found, but offered for no removal', async () => {
    const { page } = s;
    await openPanel(page);
    await chip(page, 'Home folder').click();
    await field(page).fill('report');
    await summary(page).waitFor();
    for (const [name, removable] of [
      ['report-2024.pdf', true],
      ['report-draft.pdf', false],
      ['report-copy.pdf', false],
      ['report-shared.pdf', false],
    ]) {
      const hit = row(page, name);
      await hit.hover();
      assert.equal(await hit.getByRole('button', { name: 'Move to Trash' }).count(), removable ? 1 : 0, name);
      assert.equal(await hit.getByRole('button', { name: 'Reveal in File Manager' }).count(), 1, name);
    }
    await row(page, 'report-draft.pdf').locator('.search-row-main').click();
    await screenshot(page, 'search-trashed-hit');
  });
});
