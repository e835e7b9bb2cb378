// A map with no tile to draw says why, in a real browser against `quillbay serve PATH`: a file
// opened as if it were a folder, a folder of files too small for a tile, and (answered in place of
// the core, since a real one needs tens of thousands of entries) kept children none of which gets a
// tile.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, afterEach, describe, test } from 'node:test';
import { openSession, overrideCommands, screenshot, storage, writeFile } from './harness.mjs';

describe('an empty map', () => {
  let s;
  afterEach(async () => {
    await s?.close();
    s = null;
  });
  after(async () => s?.close());

  const words = (page) => storage(page).locator('.treemap-empty');

  test('a file opened as a folder says it is a file', async () => {
    s = await openSession(undefined, { serveArgs: (f) => [path.join(f.home, 'backup.zip')] });
    const said = words(s.page);
    await said.getByText('backup.zip is a file, not a folder').waitFor();
    assert.match(await said.locator('.placeholder-hint').textContent(), /^It takes 3\.4 MB\./);
    assert.ok(await said.getByRole('button', { name: 'Show in File Manager' }).isVisible());
    await screenshot(s.page, 'empty-map-file');
  });

  test('a folder of small files gives their number and size', async () => {
    s = await openSession(
      (f) => {
        for (let i = 0; i < 12; i++) writeFile(f.home, `notes/n${i}.txt`, 1024);
      },
      { serveArgs: (f) => [path.join(f.home, 'notes')] },
    );
    const said = words(s.page);
    await said.getByText('12 small files').waitFor();
    assert.match(await said.locator('.placeholder-hint').textContent(), /^12 KB in all\. Each file is under 64 KB/);
    await screenshot(s.page, 'empty-map-small');
  });

  test('kept children too small to draw offer the list, which names them', async () => {
    const node = (name, extra = {}) => ({ name, path: `/r/hollow/${name}`, size: 0, is_dir: true, file_count: 0, category: 7, ...extra });
    const tree = node('hollow', { path: '/r/hollow', children: [node('a'), node('b'), node('c')] });
    s = await openSession(undefined, {
      serveArgs: (f) => [f.home],
      beforeLoad: (page) => overrideCommands(page, { scan_directory: { body: { tree, categories: [], elapsed_ms: 1 } } }),
    });
    const view = storage(s.page);
    await words(s.page).getByText('3 items, all empty').waitFor();
    await screenshot(s.page, 'empty-map-list-offer');
    await words(s.page).getByRole('button', { name: 'Show them as a list' }).click();
    await view.locator('tbody tr').first().waitFor();
    assert.deepEqual((await view.locator('tbody .name-text').allTextContents()).sort(), ['a', 'b', 'c']);
  });
});
