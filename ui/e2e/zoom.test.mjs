// The page at 900×700, 1280×800, 1920×1080 and at 200 % zoom (a 1280×800 window is then 640×400
// CSS pixels): the name column of the list gives way last, the Apps detail's name never runs under
// its buttons, the sidebar's lists keep room for their rows, and the sidebar leaves the stage
// most of the width.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openSession, overrideCommands, screenshot, storage, writeFile } from './harness.mjs';

const SIZES = [
  [900, 700],
  [1280, 800],
  [1920, 1080],
  [640, 400],
];
const MB = 2 ** 20;
const APP = {
  name: 'An Application Whose Name Is Long Enough To Reach The Buttons',
  path: '/opt/an-application-whose-name-is-long-enough-to-reach-the-buttons',
  bundle_id: 'an-application-whose-name-is-long',
  version: '123.0.6312.105-1~deb12u1 with a build note that goes on and on',
  size: 987.6 * MB,
  file_count: 123456,
  system: false,
  modified: 1_700_000_000,
};
const DETAIL = { app: APP, related: [], total_size: APP.size };

const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const box = (locator) => locator.evaluate((el) => el.getBoundingClientRect().toJSON());
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

describe('every size and 200 % zoom', () => {
  let s;
  before(async () => {
    s = await openSession(
      (f) => {
        writeFile(f.home, 'Projects/web/package.json', 1);
        writeFile(f.home, 'Projects/web/node_modules/react/index.js', 3000 * 1024);
      },
      {
        beforeLoad: (page) =>
          overrideCommands(page, {
            list_applications: { body: [APP] },
            application_detail: { body: DETAIL },
            application_icons: { body: {} },
          }),
      },
    );
  });
  after(async () => s?.close());

  const eachSize = async (name, check) => {
    const { page } = s;
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      await settle(page);
      await screenshot(page, `zoom-${name}-${width}`);
      await check(page, `${name} at ${width}×${height}`, width);
    }
  };

  test('the sidebar leaves the stage most of the width', async () => {
    await eachSize('sidebar', async (page, at, width) => {
      const sidebar = await box(storage(page).locator('.sidebar'));
      assert.ok(sidebar.width <= width * 0.35, `${at}: the sidebar is ${sidebar.width} wide`);
    });
  });

  test('the list keeps its names when columns give way', async () => {
    const view = storage(s.page);
    await view.getByRole('button', { name: 'Scan Home' }).click();
    await view.getByRole('tab', { name: 'List' }).click();
    await view.locator('tbody tr').first().waitFor();
    await eachSize('list', async (page, at) => {
      const name = await box(view.locator('tbody tr').first().locator('.col-name'));
      assert.ok(name.width >= 120, `${at}: the name column is ${name.width} wide`);
      const text = view.locator('tbody tr', { hasText: 'Videos' }).locator('.name-text');
      assert.ok((await box(text)).width >= 40, `${at}: "Videos" is readable`);
      const row = await box(view.locator('tbody tr').first());
      const stage = await box(view.locator('.stage-body'));
      assert.ok(row.right <= stage.right + 0.5, `${at}: the row fits the stage`);
    });
  });

  test('the Apps detail header stays clear of its buttons', async () => {
    const { page } = s;
    await storage(page).getByRole('tab', { name: 'Apps' }).click();
    const view = page.locator('.view-apps');
    await view.getByRole('list', { name: 'Applications' }).getByRole('button', { name: /An Application/ }).click();
    await view.locator('.app-head').waitFor();
    await eachSize('apps', async (_, at) => {
      const actions = await box(view.locator('.app-head-actions'));
      for (const part of ['.app-name', '.app-meta', '.app-path']) {
        const b = await box(view.locator(`.app-head ${part}`));
        assert.ok(!overlaps(b, actions), `${at}: ${part} runs under the buttons`);
        assert.ok(b.width > 0, `${at}: ${part} is shown`);
      }
    });
  });

  test('the Dev group list keeps room for its rows', async () => {
    const { page } = s;
    await page.locator('.view-apps').getByRole('tab', { name: 'Dev' }).click();
    const view = page.locator('.view-dev');
    await view.locator('.stat-row').waitFor({ timeout: 60_000 });
    await eachSize('dev', async (_, at) => {
      const list = await box(view.getByRole('list', { name: 'Developer files' }));
      const row = await box(view.getByRole('list', { name: 'Developer files' }).getByRole('button').first());
      assert.ok(list.height >= row.height * 2, `${at}: the list is ${list.height} high for rows of ${row.height}`);
    });
  });
});
