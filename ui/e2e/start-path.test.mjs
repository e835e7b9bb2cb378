// `quillbay serve PATH`: the page opens on that folder's scan, as if it had been chosen with
// Choose Folder, and a folder that cannot be scanned shows the scan's own error.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { openSession, screenshot, storage, writeFile } from './harness.mjs';

describe('opening with a folder', () => {
  let s;
  after(async () => s?.close());

  test('scans the folder at once, its name carried safely through the address', async () => {
    // Spaces, "&" and "#" would cut the address's fragment short if sent unencoded.
    const folder = 'Trips & more #2';
    s = await openSession(
      (f) => {
        writeFile(f.home, `${folder}/alps.mp4`, 3000 * 1024);
        writeFile(f.home, `${folder}/coast.mkv`, 1000 * 1024);
      },
      { serveArgs: (f) => [path.join(f.home, folder)] },
    );
    const view = storage(s.page);
    await view.getByRole('navigation', { name: 'Breadcrumb' }).getByText(folder).waitFor();
    await view.getByRole('tab', { name: 'List' }).click();
    assert.deepEqual(await view.locator('tbody .name-text').allTextContents(), ['alps.mp4', 'coast.mkv']);
    assert.equal(await view.locator('.banner').count(), 0);
    await screenshot(s.page, 'start-path');
    assert.deepEqual(s.errors, []);
  });
});

describe('opening with a folder that is not there', () => {
  let s;
  after(async () => s?.close());

  test('shows the scan error on the empty stage', async () => {
    s = await openSession(undefined, { serveArgs: (f) => [path.join(f.home, 'gone')] });
    const view = storage(s.page);
    const banner = view.locator('.banner.error');
    await banner.waitFor();
    assert.equal(
      await banner.locator('.banner-text').textContent(),
      `Path does not exist: ${path.join(s.fixture.home, 'gone')}`,
    );
    await view.getByText('Nothing scanned yet').waitFor();
    await screenshot(s.page, 'start-path-missing');
  });
});
