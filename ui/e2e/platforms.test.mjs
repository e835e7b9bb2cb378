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

  test('on Windows Scan Full PC asks the core for the whole PC and shows the drive it answers', async () => {
    const sent = [];
    const tree = {
      name: 'C:\\',
      path: 'C:\\',
      size: 3 << 20,
      is_dir: true,
      file_count: 2,
      category: 6,
      children: [
        { name: 'Windows', path: 'C:\\Windows', size: 2 << 20, is_dir: true, file_count: 1, category: 6 },
        { name: 'pagefile.sys', path: 'C:\\pagefile.sys', size: 1 << 20, is_dir: false, file_count: 1, category: 7 },
      ],
    };
    const categories = ['video', 'audio', 'image', 'document', 'developer', 'archive', 'app', 'other'].map((key) => ({ key, bytes: key === 'app' ? 2 << 20 : key === 'other' ? 1 << 20 : 0, count: 1 }));
    const s = await openSession(undefined, {
      beforeLoad: async (page) => {
        await overrideCommands(page, { platform: { body: 'windows' } });
        await page.route('**/call', async (route) => {
          const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
          if (cmd !== 'scan_directory') return route.fallback();
          sent.push(args.path);
          await route.fulfill({ contentType: 'application/json', body: JSON.stringify({ tree, categories, elapsed_ms: 1 }) });
        });
      },
    });
    try {
      const view = storage(s.page);
      await view.getByRole('button', { name: 'Scan Full PC' }).click();
      await view.getByRole('navigation', { name: 'Breadcrumb' }).getByText('C:\\', { exact: true }).waitFor();
      assert.deepEqual(sent, ['']);
      await view.getByRole('tab', { name: 'List' }).click();
      await view.locator('tbody tr', { hasText: 'pagefile.sys' }).waitFor();
      assert.equal(await view.locator('.fact', { hasText: 'Folder' }).locator('[title]').getAttribute('title'), 'C:\\');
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

describe('the frame', () => {
  /** Computed style values of the first match of `selector`, with its box size. */
  const styleOf = (page, selector, props) =>
    page.evaluate(
      ([sel, names]) => {
        const el = document.querySelector(sel);
        if (!el) return null;
        const cs = getComputedStyle(el);
        const box = el.getBoundingClientRect();
        return Object.fromEntries(names.map((n) => [n, n === 'width' ? box.width : n === 'height' ? box.height : cs[n]]));
      },
      [selector, props],
    );

  test('theme colours, sizes and widgets are drawn as designed', async () => {
    const s = await openSession();
    try {
      const { page } = s;
      // Each token as the browser resolves it, so a mistyped value shows as a different colour.
      const tokens = await page.evaluate(() => {
        const probe = document.body.appendChild(document.createElement('i'));
        const out = {};
        for (const t of ['bg', 'sidebar', 'raised', 'raised-hi', 'line', 'line-hi', 'track', 'text', 'dim', 'faint', 'accent', 'red', 'orange', 'green', 'yellow']) {
          probe.style.color = `var(--${t})`;
          out[t] = getComputedStyle(probe).color;
        }
        for (const t of ['radius', 'titlebar']) {
          probe.style.width = `var(--${t})`;
          out[t] = getComputedStyle(probe).width;
        }
        probe.remove();
        return out;
      });
      // The browser keeps alpha in 255ths, so white at 4.5 % reads back as 0.043.
      const alpha = (text) => {
        const m = /^rgba\(255, 255, 255, ([\d.]+)\)$/.exec(text);
        return m ? Math.round(Number(m[1]) * 255) : text;
      };
      const resolved = { ...tokens };
      for (const t of ['raised', 'raised-hi', 'line', 'line-hi', 'track']) tokens[t] = alpha(tokens[t]);
      const white = (percent) => Math.round(percent * 2.55);
      assert.deepEqual(tokens, {
        bg: 'rgb(22, 23, 25)',
        sidebar: 'rgb(32, 33, 37)',
        raised: white(4.5),
        'raised-hi': white(8.5),
        line: white(8.5),
        'line-hi': white(14),
        track: white(8),
        text: 'rgb(236, 237, 238)',
        dim: 'rgb(154, 155, 161)',
        faint: 'rgb(144, 145, 151)',
        accent: 'rgb(15, 135, 255)',
        red: 'rgb(255, 69, 58)',
        orange: 'rgb(255, 159, 10)',
        green: 'rgb(48, 209, 88)',
        yellow: 'rgb(255, 214, 10)',
        radius: '7px',
        titlebar: '38px',
      });

      const v = '.view-storage';
      for (const [selector, expected] of [
        ['body', { fontSize: '13px', userSelect: 'none', cursor: 'default', backgroundColor: 'rgb(22, 23, 25)' }],
        [`${v} .sidebar`, { width: 272, backgroundColor: 'rgb(32, 33, 37)', borderRightWidth: '1px', borderRightColor: resolved.line }],
        [`${v} .titlebar`, { height: 38, paddingLeft: '78px' }],
        [`${v} .titlebar .emblem`, { width: 17 }],
        [`${v} .product-name`, { fontSize: '12.5px', fontWeight: '600', color: 'rgb(154, 155, 161)' }],
        [`${v} .scan-actions`, { rowGap: '6px' }],
        [`${v} .panel`, { paddingTop: '14px', paddingLeft: '14px', borderBottomWidth: '1px' }],
        [`${v} .panel-title`, { fontSize: '10.5px', textTransform: 'uppercase', color: 'rgb(144, 145, 151)' }],
        [`${v} .about-link`, { fontSize: '11.5px', color: 'rgb(144, 145, 151)' }],
        [`${v} .stage-bar`, { height: 38, borderBottomWidth: '1px' }],
        [`${v} .stage-body`, { paddingTop: '10px', paddingLeft: '12px' }],
        [`${v} .scan-actions .btn:not(.primary)`, { paddingTop: '7px', paddingLeft: '11px', fontSize: '12.5px', fontWeight: '500', columnGap: '6px', borderTopWidth: '1px' }],
        [`${v} .scan-actions .btn.primary`, { backgroundColor: 'rgb(0, 116, 232)', color: 'rgb(255, 255, 255)' }],
        [`${v} .segmented-thumb`, { transitionDuration: '0.18s', transitionTimingFunction: 'ease' }],
        ['.view-apps .stage-body', { paddingTop: '16px', paddingRight: '18px', paddingBottom: '22px', overflowY: 'auto' }],
      ]) {
        assert.deepEqual(await styleOf(page, selector, Object.keys(expected)), expected, selector);
      }

      // The view switch's thumb covers exactly its selected segment.
      const [thumb, selected] = await Promise.all(
        [`${v} .segmented-thumb`, `${v} .segmented [aria-selected="true"]`].map((sel) =>
          page.locator(sel).first().evaluate((el) => {
            const r = el.getBoundingClientRect();
            return { x: r.x, width: r.width };
          }),
        ),
      );
      assert.deepEqual(thumb, selected);

      // A failing scan's banner: its place, tone and full-size dismiss button.
      s.dialogAnswers.push('/no/such/folder');
      await storage(page).getByRole('button', { name: 'Choose Folder' }).click();
      const banner = storage(page).locator('.banner.error');
      await banner.waitFor();
      assert.deepEqual(
        await styleOf(page, `${v} .banner.error`, ['marginTop', 'marginLeft', 'marginRight', 'paddingTop', 'paddingLeft', 'fontSize', 'borderTopLeftRadius', 'backgroundColor', 'borderTopColor']),
        {
          marginTop: '10px',
          marginLeft: '12px',
          marginRight: '12px',
          paddingTop: '10px',
          paddingLeft: '12px',
          fontSize: '12.5px',
          borderTopLeftRadius: '7px',
          backgroundColor: 'rgba(255, 69, 58, 0.12)',
          borderTopColor: 'rgba(255, 69, 58, 0.3)',
        },
      );
      const dismiss = banner.getByRole('button', { name: 'Dismiss' });
      assert.equal((await dismiss.textContent()).trim(), '×');
      assert.deepEqual(await styleOf(page, `${v} .banner.error .icon-btn`, ['width', 'height']), { width: 26, height: 26 });
      await screenshot(page, 'frame-banner');
      await dismiss.click();
      await banner.waitFor({ state: 'detached' });

      await storage(page).getByRole('button', { name: 'About' }).click();
      await page.getByRole('dialog', { name: 'About Quillbay' }).waitFor();
      assert.deepEqual(
        await styleOf(page, '.about-card', ['maxWidth', 'paddingTop', 'paddingLeft', 'borderTopLeftRadius']),
        { maxWidth: '460px', paddingTop: '26px', paddingLeft: '28px', borderTopLeftRadius: '14px' },
      );
      assert.equal((await styleOf(page, '.about-backdrop', ['backgroundColor'])).backgroundColor, 'rgba(0, 0, 0, 0.5)');
      assert.deepEqual(await styleOf(page, '.about-card .emblem', ['width']), { width: 54 });
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('overlays: Ctrl+F over About, one Esc for both, and only real clicks outside the card close it', async () => {
    const s = await openSession();
    try {
      const { page } = s;
      const about = page.getByRole('dialog', { name: 'About Quillbay' });
      const search = page.getByRole('dialog', { name: 'Search files' });
      const field = search.getByRole('textbox', { name: 'File name' });

      await storage(page).getByRole('button', { name: 'About' }).click();
      await about.waitFor();
      await page.keyboard.press('Control+f');
      await field.waitFor();
      // The search panel lies on top: the point at its field belongs to it, not to the About card.
      const box = await field.boundingBox();
      assert.ok(
        await page.evaluate(([x, y]) => !!document.elementFromPoint(x, y)?.closest('.search-card'), [box.x + 5, box.y + box.height / 2]),
      );

      // Asking for search again while it is open keeps what was typed.
      await field.fill('holiday');
      await search.getByRole('button', { name: 'Close search' }).focus();
      await page.keyboard.press('Control+F');
      assert.equal(await field.inputValue(), 'holiday');
      assert.ok(await field.evaluate((el) => el === document.activeElement));

      await page.keyboard.press('Escape');
      await search.waitFor({ state: 'detached' });
      assert.equal(await about.count(), 0, 'one Esc closes both overlays');

      // A press on the card that is let go over the backdrop is not a click outside.
      await storage(page).getByRole('button', { name: 'About' }).click();
      const card = await about.boundingBox();
      await page.mouse.move(card.x + card.width / 2, card.y + 20);
      await page.mouse.down();
      await page.mouse.move(5, 5);
      await page.mouse.up();
      assert.equal(await about.count(), 1);
      await page.mouse.click(5, 5);
      await about.waitFor({ state: 'detached' });
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});
