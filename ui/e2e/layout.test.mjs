// Every view at the two window sizes people use most with this program, the smallest it is made for
// (900×600) and a common laptop (1280×800): no label, header or figure wraps onto a second line,
// the figures of a row of stats stand level, and nothing is cut off or pushed past the window.
// The answers that set the widths are the widest the page meets: long names, seven-digit ids,
// totals in the hundreds of megabytes, an application the package manager protects.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { openSession, overrideCommands, screenshot, storage, writeFile } from './harness.mjs';
import { BATTERY_SAMPLE } from './samples.mjs';

const SIZES = [
  [900, 600],
  [1280, 800],
];
const MB = 2 ** 20;
const GB = 2 ** 30;

const WIDE_SAMPLE = {
  ...BATTERY_SAMPLE,
  processes: [
    { pid: 1, name: 'systemd', cpu: 0.5, memory: 12e6, disk_read: 0, disk_written: 0, run_time: 9, user: 'root', killable: false },
    { pid: 4194301, name: 'quillbay', cpu: 3.1, memory: 987.6 * MB, disk_read: 0, disk_written: 0, run_time: 9, user: 'ana', killable: false },
    {
      pid: 4194302,
      name: 'a-process-with-a-name-long-enough-to-be-cut',
      cpu: 199.9,
      memory: 15.9 * GB,
      disk_read: 0,
      disk_written: 0,
      run_time: 9,
      user: 'ana',
      killable: true,
    },
  ],
};
const metric = (pid, name, extra) => ({ pid, name, value: null, rx: 0, tx: 0, rx_rate: 0, tx_rate: 0, ...extra });
const NETWORK = [
  metric(4194302, 'a-process-with-a-name-long-enough-to-be-cut', { rx: 987.6 * MB, tx: 876.5 * MB, rx_rate: 999.9 * 1024, tx_rate: 12 }),
  metric(4194301, 'quillbay', { rx: 1023, tx: 1023, rx_rate: 0, tx_rate: 0 }),
];
const ENERGY = [metric(4194302, 'a-process-with-a-name-long-enough-to-be-cut', { value: 999.9 }), metric(1, 'systemd', { value: 0.1 })];
const SYSTEM_APP = {
  name: 'A Packaged Application With A Long Name',
  path: '',
  bundle_id: 'a-packaged-application-with-a-long-name',
  version: '123.0.6312.105-1~deb12u1',
  size: 987.6 * MB,
  file_count: 123456,
  system: true,
  modified: 1_700_000_000,
};
const APP_DETAIL = {
  app: SYSTEM_APP,
  related: [
    { path: '/home/ana/.config/a-packaged-application-with-a-long-name', kind: 'Settings', size: 987.6 * MB, file_count: 9, removable: true },
    { path: '/home/ana/.cache/a-packaged-application-with-a-long-name/a/b/c/d', kind: 'Cache', size: 1.5 * GB, file_count: 9, removable: true },
  ],
  total_size: 987.6 * MB * 2 + 1.5 * GB,
};

/**
 * What is wrong with the page's layout as drawn now, one line per fault. Labels (upper case),
 * buttons, table cells and stat figures keep to one line (a button of two lines holds each in an
 * element of its own, which is measured in turn); a stat row's figures stand level; an
 * element that hides its overflow and does not end it with "…" must not be cut; nothing reaches
 * past the window's right edge.
 */
function layoutFaults() {
  const faults = [];
  const describe = (el) => `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${(el.textContent ?? '').trim().slice(0, 48)}"`;
  // Text for screen readers only is clipped to nothing on purpose: it is not drawn, so not measured.
  const clippedAway = (el) => {
    for (let a = el; a; a = a.parentElement) if (/^rect\(0px,? 0px,? 0px,? 0px\)$/.test(getComputedStyle(a).clip)) return true;
    return false;
  };
  const shown = (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && !el.closest('[hidden]') && getComputedStyle(el).visibility !== 'hidden' && !clippedAway(el);
  };
  const lines = (el) => {
    const middles = [];
    const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      if (!n.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(n);
      for (const r of range.getClientRects()) if (r.width > 0) middles.push(r.top + r.height / 2);
    }
    middles.sort((a, b) => a - b);
    const tolerance = parseFloat(getComputedStyle(el).fontSize) * 0.6;
    let count = 0;
    let last = -Infinity;
    for (const m of middles) {
      if (m - last > tolerance) count += 1;
      last = m;
    }
    return count;
  };
  const view = document.querySelector('.view:not([hidden])');
  const overlay = document.querySelector('.search-backdrop, .about-backdrop, .modal-backdrop');
  const roots = [view, overlay].filter(Boolean);
  for (const root of roots) {
    for (const el of root.querySelectorAll('*')) {
      if (!shown(el) || el.closest('svg')) continue;
      const style = getComputedStyle(el);
      const ownText = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      // A button of two lines (a place, a row of a list) holds its lines in elements of their own.
      const oneLine =
        el.matches('th, td, .stat-value, .sys-fact-value, .sys-card-meta') ||
        (ownText && (style.textTransform === 'uppercase' || el.matches('button')));
      if (oneLine && lines(el) > 1) faults.push(`wraps: ${describe(el)}`);
      const hides = style.overflowX === 'hidden' || style.overflowX === 'clip';
      if (hides && ownText && style.textOverflow !== 'ellipsis' && el.scrollWidth > el.clientWidth + 1)
        faults.push(`cut: ${describe(el)} (${el.scrollWidth} in ${el.clientWidth})`);
      if (el.getBoundingClientRect().right > innerWidth + 0.5) faults.push(`past the window: ${describe(el)}`);
    }
    for (const row of root.querySelectorAll('.stat-row')) {
      const tops = [...row.querySelectorAll('.stat-value')].filter(shown).map((v) => Math.round(v.getBoundingClientRect().top));
      if (new Set(tops).size > 1) faults.push(`stat figures not level: ${describe(row)} (${tops.join(', ')})`);
    }
  }
  if (document.documentElement.scrollWidth > innerWidth) faults.push('the page scrolls sideways');
  return faults;
}

describe('every view at 900×600 and 1280×800', () => {
  let s;
  before(async () => {
    s = await openSession(
      (f) => {
        writeFile(f.home, 'Projects/web/package.json', 1);
        writeFile(f.home, 'Projects/web/node_modules/react/index.js', 3000 * 1024);
        writeFile(f.home, '.npm/_cacache/content-v2/sha512/ab/blob', 1500 * 1024);
        fs.mkdirSync(`${f.home}/A folder whose name is long enough to be cut in the list`, { recursive: true });
        writeFile(f.home, 'A folder whose name is long enough to be cut in the list/big.iso', 4000 * 1024);
      },
      {
        beforeLoad: (page) =>
          overrideCommands(page, {
            system_stats: { body: WIDE_SAMPLE },
            process_network: { body: NETWORK },
            process_energy: { body: ENERGY },
            list_applications: { body: [SYSTEM_APP] },
            application_detail: { body: APP_DETAIL },
            application_icons: { body: {} },
          }),
      },
    );
  });
  after(async () => s?.close());

  // Each step brings a state of the page on screen; each is measured at both sizes.
  const states = [
    ['storage-start', async () => {}],
    [
      'storage-map',
      async (page) => {
        await storage(page).getByRole('button', { name: 'Scan Home' }).click();
        await storage(page).locator('.stage-body svg').waitFor();
      },
    ],
    ['storage-list', async (page) => storage(page).getByRole('tab', { name: 'List' }).click()],
    [
      'apps',
      async (page) => {
        await storage(page).getByRole('tab', { name: 'Apps' }).click();
        const view = page.locator('.view-apps');
        await view.getByRole('button', { name: 'System' }).click();
        await view.getByRole('listitem').first().click();
        await view.locator('.stat-row').waitFor();
      },
    ],
    [
      'dev',
      async (page) => {
        await page.locator('.view-apps').getByRole('tab', { name: 'Dev' }).click();
        await page.locator('.view-dev .stat-row').waitFor({ timeout: 60_000 });
      },
    ],
    [
      'system',
      async (page) => {
        await page.locator('.view-dev').getByRole('tab', { name: 'System' }).click();
        await page.locator('.view-system .sys-card').first().waitFor();
      },
    ],
    ...[
      ['processor', 'Processor'],
      ['memory', 'Memory'],
      ['network', 'Network'],
      ['battery and energy', 'Battery & Energy'],
    ].map(([card, title]) => [
      `system-${card.split(' ')[0]}`,
      async (page) => {
        const view = page.locator('.view-system');
        await page.keyboard.press('Escape');
        await view.getByRole('button', { name: `Open ${card} detail` }).first().click();
        await view.locator('.stage-title-main', { hasText: title }).waitFor();
        await view.locator('.sys-table').last().waitFor();
      },
    ]),
    [
      'search',
      async (page) => {
        await page.keyboard.press('Escape');
        await page.keyboard.press('Control+f');
        const panel = page.locator('.search-backdrop');
        await panel.getByRole('button', { name: 'Home folder' }).click();
        await panel.locator('input[type="text"]').fill('in');
        await panel.locator('.search-row').first().waitFor();
      },
    ],
    [
      'about',
      async (page) => {
        await page.keyboard.press('Escape');
        await page.locator('.view:not([hidden]) .about-link, .view:not([hidden]) button', { hasText: 'About' }).first().click();
        await page.locator('.about-backdrop').waitFor();
      },
    ],
  ];

  for (const [name, bring] of states) {
    test(name, async () => {
      const { page } = s;
      await bring(page);
      for (const [width, height] of SIZES) {
        await page.setViewportSize({ width, height });
        // Two frames for the layout and the map's resize observer to settle.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        await screenshot(page, `layout-${name}-${width}`);
        assert.deepEqual(await page.evaluate(layoutFaults), [], `${name} at ${width}×${height}`);
      }
      assert.deepEqual(s.errors, []);
    });
  }
});
