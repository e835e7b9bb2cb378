// A map with no tile to draw says why, in a real browser against `quillbay serve PATH`: a file
// opened as if it were a folder, a folder of files too small for a tile, a folder of empty folders.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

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

  test('a folder of empty folders offers the list, which names them', async () => {
    s = await openSession(
      (f) => {
        for (const name of ['a', 'b', 'c']) fs.mkdirSync(path.join(f.home, 'hollow', name), { recursive: true });
      },
      { serveArgs: (f) => [path.join(f.home, 'hollow')] },
    );
    const view = storage(s.page);
    await words(s.page).getByText('3 items, all empty').waitFor();
    await words(s.page).getByRole('button', { name: 'Show them as a list' }).click();
    await view.locator('tbody tr').first().waitFor();
    assert.deepEqual((await view.locator('tbody .name-text').allTextContents()).sort(), ['a', 'b', 'c']);
  });
});
