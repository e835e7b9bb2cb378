// The Dev view in a real browser against `quillbay serve` on a fixture home that holds a few
// projects with build output beside their markers and an npm cache at its known place. Removals
// land in the fixture's own trash.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

const KB = 1024;
const DAY_MS = 86_400_000;

/** Writes a file last changed `days` days ago. */
function writeAged(root, rel, size, days) {
  const p = writeFile(root, rel, size);
  const when = new Date(Date.now() - days * DAY_MS);
  fs.utimesSync(p, when, when);
  return p;
}

function addProjects(fixture) {
  const h = fixture.home;
  writeFile(h, 'Projects/web/package.json', 1);
  // Untouched for months: nothing here is in use, so "Select all" takes every folder.
  writeAged(h, 'Projects/web/node_modules/react/index.js', 3000 * KB, 100);
  writeFile(h, 'Projects/api/package.json', 1);
  writeAged(h, 'Projects/api/node_modules/express/index.js', 1000 * KB, 100);
  writeFile(h, 'Projects/rs/Cargo.toml', 1);
  writeAged(h, 'Projects/rs/target/debug/rs', 1600 * KB, 100);
  writeAged(h, 'Projects/rs/target/debug/deps/librs.rlib', 400 * KB, 100);
  writeFile(h, 'Projects/tool/Cargo.toml', 1);
  writeAged(h, 'Projects/tool/target/release/tool', 600 * KB, 100);
  writeAged(h, '.npm/_cacache/content-v2/sha512/ab/blob', 1500 * KB, 100);
}

const dev = (page) => page.locator('.view-dev');
const groupButton = (page, kind) =>
  dev(page).locator('.chooser-row', { has: page.locator('.chooser-row-name', { hasText: new RegExp(`^${kind}$`) }) });
const groupLines = async (page) =>
  dev(page)
    .locator('.chooser-row')
    .evaluateAll((rows) =>
      rows.map((r) => `${r.querySelector('.chooser-row-name').textContent} | ${r.querySelector('.chooser-row-line').textContent} | ${r.querySelector('.chooser-row-size').textContent}`),
    );
const footer = async (page) => [
  await dev(page).locator('.list-summary-count').textContent(),
  await dev(page).locator('.list-summary-sub').textContent(),
];
const itemRow = (page, name) => dev(page).locator('.tick-row', { has: page.locator('.tick-row-name', { hasText: new RegExp(`^${name}$`) }) });

async function openDev(page) {
  // The Storage view's tip leads here, and the first show starts the scan.
  await storage(page).getByRole('button', { name: 'Dev finds them' }).click();
  await dev(page).waitFor({ state: 'visible' });
  await dev(page).locator('.chooser-row').first().waitFor();
}

describe('the Dev view', () => {
  let s;
  before(async () => {
    s = await openSession(addProjects);
    await openDev(s.page);
  });
  after(async () => s?.close());

  test('shows the groups largest first, the total, and the largest group in detail', async () => {
    const { page, fixture } = s;
    const view = dev(page);
    assert.deepEqual(await groupLines(page), [
      'node_modules | 2 folders | 3.9 MB',
      'Rust build output | 2 folders | 2.5 MB',
      'npm cache | 1 folder | 1.5 MB',
    ]);
    assert.equal(await view.locator('.dev-total').textContent(), '7.9 MB');
    assert.equal(await view.locator('.dev-total-sub').textContent(), 'across 3 kinds of build output and cache');
    assert.equal(await view.locator('.stage-title-main').textContent(), 'node_modules');
    assert.match(await view.locator('.stage-title-sub').textContent(), /^scanned in \d+\.\ds$/);
    assert.equal(await view.locator('.chooser-row.chosen .chooser-row-name').textContent(), 'node_modules');

    // npm packages come back from the network: the warning tone and its sentence.
    const note = view.locator('.dev-note');
    assert.match(await note.getAttribute('class'), /\bfda\b/);
    assert.equal(
      await note.textContent(),
      'Installed npm packages. Restored by npm/yarn/pnpm install. Removing it means the next build has to download again, so it will be slower and will need a network connection.',
    );
    const stat = (label) => view.locator('.stat', { hasText: label });
    assert.equal(await stat('Reclaimable').locator('.stat-value').textContent(), '3.9 MB');
    assert.equal(await stat('Folders').locator('.stat-value').textContent(), '2');
    assert.equal(await stat('Folders').locator('.stat-sub').textContent(), '2 files');
    assert.equal(await stat('Selected').locator('.stat-value').textContent(), '0');
    assert.deepEqual(await view.locator('.tick-row-name').allTextContents(), ['web/node_modules', 'api/node_modules']);
    assert.deepEqual(await view.locator('.tick-row-path').allTextContents(), ['~/Projects/web/node_modules', '~/Projects/api/node_modules']);
    assert.equal(await view.locator('.tick-row-path').first().getAttribute('title'), path.join(fixture.home, 'Projects/web/node_modules'));
    assert.equal(
      await view.locator('.tick-row').first().getByRole('button', { name: 'Reveal in File Manager' }).getAttribute('title'),
      'Reveal in File Manager',
    );

    assert.deepEqual(await footer(page), ['Nothing selected', '0 B to free']);
    assert.ok(await view.getByRole('button', { name: 'Move to Trash' }).isDisabled());
    await screenshot(page, 'dev-groups');

    // Build output is rebuilt, not downloaded: the plain tone, the note alone.
    await groupButton(page, 'Rust build output').click();
    assert.equal(await view.locator('.stage-title-main').textContent(), 'Rust build output');
    assert.doesNotMatch(await note.getAttribute('class'), /\bfda\b/);
    assert.equal(await note.textContent(), 'Cargo build artifacts. Rebuilt by cargo build.');
    assert.equal(await stat('Folders').locator('.stat-sub').textContent(), '3 files');
    assert.deepEqual(s.errors, []);
  });

  test('select all ticks one group only; the footer counts ticks across groups', async () => {
    const { page } = s;
    const view = dev(page);
    await groupButton(page, 'Rust build output').click();
    await itemRow(page, 'tool/target').locator('.tick-row-path').click();
    assert.ok(await view.getByRole('checkbox', { name: /\/Projects\/tool\/target$/ }).isChecked());
    assert.equal(await groupButton(page, 'Rust build output').locator('.chooser-row-line').textContent(), '2 folders · 1 picked');

    await groupButton(page, 'node_modules').click();
    await view.getByRole('button', { name: 'Select all' }).click();
    assert.equal(await view.locator('.stat', { hasText: 'Selected' }).locator('.stat-value').textContent(), '2');
    assert.equal(await view.locator('.stat', { hasText: 'Selected' }).locator('.stat-sub').textContent(), '3.9 MB');
    assert.equal(await groupButton(page, 'node_modules').locator('.chooser-row-line').textContent(), '2 folders · 2 picked');
    assert.equal(await groupButton(page, 'Rust build output').locator('.chooser-row-line').textContent(), '2 folders · 1 picked');
    assert.deepEqual(await footer(page), ['3 selected', '4.5 MB to free']);
    assert.ok(await view.getByRole('button', { name: 'Move to Trash' }).isEnabled());
    await screenshot(page, 'dev-selection');

    await view.getByRole('button', { name: 'Deselect all' }).click();
    assert.equal(await groupButton(page, 'node_modules').locator('.chooser-row-line').textContent(), '2 folders');
    assert.deepEqual(await footer(page), ['1 selected', '600 KB to free']);
    await view.getByRole('button', { name: 'Select all' }).waitFor();
  });

  test('the question leaves out the download paragraph when nothing ticked is downloaded again', async () => {
    const { page, fixture } = s;
    s.dialogs.length = 0;
    s.dialogAnswers.push(false);
    await dev(page).getByRole('button', { name: 'Move to Trash' }).click();
    await page.waitForTimeout(200);
    assert.deepEqual(s.dialogs.map((d) => d.message), [
      'Move 1 folder to the Trash?\n\nThis frees about 600 KB. Everything here is rebuilt or re-downloaded by the tool that made it, and it all goes to the Trash, so nothing is gone until you empty it.',
    ]);
    // Cancelled: nothing moved, the tick stays.
    assert.ok(fs.existsSync(path.join(fixture.home, 'Projects/tool/target')));
    assert.deepEqual(await footer(page), ['1 selected', '600 KB to free']);
  });

  test('a failing move shows its text and keeps the ticks, without a rescan', async () => {
    const { page } = s;
    const view = dev(page);
    const calls = [];
    const fail = async (route) => {
      const { cmd } = JSON.parse(route.request().postData() ?? '{}');
      calls.push(cmd);
      if (cmd !== 'move_to_trash') return route.continue();
      await route.fulfill({ status: 422, contentType: 'application/json', body: JSON.stringify({ error: 'Trash is full' }) });
    };
    await page.route('**/call', fail);
    await view.getByRole('button', { name: 'Move to Trash' }).click();
    await view.locator('.banner.error').waitFor();
    await page.unroute('**/call', fail);
    assert.equal(await view.locator('.banner.error .banner-text').textContent(), 'Trash is full');
    assert.deepEqual(calls, ['move_to_trash']);
    assert.deepEqual(await footer(page), ['1 selected', '600 KB to free']);
    assert.ok(await view.getByRole('button', { name: 'Move to Trash' }).isEnabled());
    await view.getByRole('button', { name: 'Dismiss' }).click();
  });

  test('cleaning asks with the download paragraph, moves to the trash and scans again', async () => {
    const { page, fixture } = s;
    const view = dev(page);
    await groupButton(page, 'npm cache').click();
    await view.getByRole('button', { name: 'Select all' }).click();
    assert.deepEqual(await footer(page), ['2 selected', '2.1 MB to free']);

    s.dialogs.length = 0;
    await view.getByRole('button', { name: 'Move to Trash' }).click();
    const banner = view.locator('.banner.info');
    await banner.waitFor();
    assert.deepEqual(s.dialogs.map((d) => d.message), [
      'Move 2 folders to the Trash?\n\nThis frees about 2.1 MB. Everything here is rebuilt or re-downloaded by the tool that made it, and it all goes to the Trash, so nothing is gone until you empty it.\n\n1 of them will need downloading again, so the next build will be slower and will need a network connection.',
    ]);
    assert.equal(await banner.locator('.banner-text').textContent(), 'Freed 2.1 MB to the Trash from 2 folders.');

    // The rescan: the npm cache has gone, so the largest group shows; the banner stays.
    await groupButton(page, 'npm cache').waitFor({ state: 'detached' });
    assert.deepEqual(await groupLines(page), ['node_modules | 2 folders | 3.9 MB', 'Rust build output | 1 folder | 2.0 MB']);
    assert.equal(await view.locator('.stage-title-main').textContent(), 'node_modules');
    assert.equal(await banner.locator('.banner-text').textContent(), 'Freed 2.1 MB to the Trash from 2 folders.');
    assert.deepEqual(await footer(page), ['Nothing selected', '0 B to free']);
    // Cleaning ends after the rescan; then both buttons can be used again.
    await view.locator('.scan-actions .btn:not([disabled])', { hasText: 'Rescan Developer Files' }).waitFor();

    assert.equal(fs.existsSync(path.join(fixture.home, 'Projects/tool/target')), false);
    assert.equal(fs.existsSync(path.join(fixture.home, '.npm/_cacache')), false);
    assert.ok(fs.existsSync(path.join(fixture.home, 'Projects/tool/Cargo.toml')));
    assert.deepEqual(fs.readdirSync(path.join(fixture.data, 'Trash', 'files')).sort(), ['_cacache', 'target']);
    await screenshot(page, 'dev-cleaned');
    assert.deepEqual(s.errors, []);
  });
});

describe('how long each folder has lain unchanged', () => {
  let s;
  before(async () => {
    s = await openSession((fixture) => {
      const project = (name, size, days) => {
        writeFile(fixture.home, `Projects/${name}/package.json`, 1);
        writeAged(fixture.home, `Projects/${name}/node_modules/pkg/index.js`, size, days);
      };
      project('ancient', 300 * KB, 400);
      project('stale', 900 * KB, 120);
      project('recent', 500 * KB, 40);
      project('live', 700 * KB, 0);
    });
    await openDev(s.page);
  });
  after(async () => s?.close());

  const rowTexts = (page) =>
    dev(page)
      .locator('.tick-row')
      .evaluateAll((rows) => rows.map((r) => `${r.querySelector('.tick-row-name').textContent} | ${r.querySelector('.tick-row-facts').textContent}`));
  const tickedNames = (page) =>
    dev(page)
      .locator('.tick-row')
      .evaluateAll((rows) => rows.filter((r) => r.querySelector('input[type=checkbox]').checked).map((r) => r.querySelector('.tick-row-name').textContent));

  test('each row says when it last changed, with the date on hover', async () => {
    const { page } = s;
    assert.deepEqual(await rowTexts(page), [
      'stale/node_modules | last changed 4 months ago',
      'live/node_modules | in use now',
      'recent/node_modules | last changed 1 month ago',
      'ancient/node_modules | last changed 1 year ago',
    ]);
    const expected = await page.evaluate(
      (ms) => new Intl.DateTimeFormat(undefined, { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date(ms)),
      Math.floor((Date.now() - 400 * DAY_MS) / 1000) * 1000,
    );
    assert.equal(await itemRow(page, 'ancient/node_modules').locator('.tick-row-facts').getAttribute('title'), expected);
  });

  test('"Select older than 90 days" ticks exactly the old items; "Select all" never the one in use', async () => {
    const { page } = s;
    const view = dev(page);
    await view.getByRole('combobox', { name: 'Select older than' }).selectOption({ label: '90 days' });
    assert.deepEqual(await tickedNames(page), ['stale/node_modules', 'ancient/node_modules']);
    assert.deepEqual(await footer(page), ['2 selected', '1.2 MB to free']);
    // Ready for the next choice: the menu shows its title again.
    assert.equal(await view.getByRole('combobox', { name: 'Select older than' }).inputValue(), '');

    await view.getByRole('combobox', { name: 'Select older than' }).selectOption({ label: 'a year' });
    assert.deepEqual(await tickedNames(page), ['ancient/node_modules']);

    await view.getByRole('button', { name: 'Select all' }).click();
    assert.deepEqual(await tickedNames(page), ['stale/node_modules', 'recent/node_modules', 'ancient/node_modules']);
    assert.equal(await itemRow(page, 'live/node_modules').locator('.tick-row-facts').textContent(), 'in use now');
    await view.getByRole('button', { name: 'Deselect all' }).click();
    assert.deepEqual(await tickedNames(page), []);
    // Ticked by hand, it goes like any other.
    await itemRow(page, 'live/node_modules').locator('.tick-row-path').click();
    assert.deepEqual(await tickedNames(page), ['live/node_modules']);
    await itemRow(page, 'live/node_modules').locator('.tick-row-path').click();
  });

  test('a group sorts by age, oldest first, and back by size', async () => {
    const { page } = s;
    const view = dev(page);
    await view.getByRole('combobox', { name: 'Sort folders' }).selectOption({ label: 'Oldest first' });
    assert.deepEqual(await view.locator('.tick-row-name').allTextContents(), [
      'ancient/node_modules',
      'stale/node_modules',
      'recent/node_modules',
      'live/node_modules',
    ]);
    await view.getByRole('combobox', { name: 'Select older than' }).selectOption({ label: '90 days' });
    await screenshot(page, 'dev-ages');
    await view.getByRole('combobox', { name: 'Sort folders' }).selectOption({ label: 'Largest first' });
    assert.deepEqual(await view.locator('.tick-row-name').allTextContents(), [
      'stale/node_modules',
      'live/node_modules',
      'recent/node_modules',
      'ancient/node_modules',
    ]);
    assert.deepEqual(s.errors, []);
  });
});

describe('a home without developer files', () => {
  let s;
  before(async () => {
    s = await openSession();
    await s.page.locator('.view-storage .segment', { hasText: 'Dev' }).click();
  });
  after(async () => s?.close());

  test('says there is nothing to clean', async () => {
    const { page } = s;
    const view = dev(page);
    await view.getByText('Nothing to clean', { exact: true }).waitFor();
    await view.getByText('No package caches or build output worth reclaiming.').waitFor();
    assert.equal(await view.locator('.chooser-status').textContent(), 'Nothing to clean. Your computer is tidy.');
    assert.equal(await view.locator('.dev-total').textContent(), '0 B');
    assert.equal(await view.locator('.dev-total-sub').textContent(), 'across 0 kinds of build output and cache');
    assert.equal(await view.locator('.stage-title-main').textContent(), 'Developer files');
    assert.deepEqual(await footer(page), ['Nothing selected', '0 B to free']);
    assert.ok(await view.getByRole('button', { name: 'Move to Trash' }).isDisabled());
    await screenshot(page, 'dev-empty');
  });
});
