// The System view in a real browser against `quillbay serve`: the machine's own counters, a
// detail pane and Esc, and quit then force on a process this test starts. A second session stands
// in for the core's sample to show a machine with a battery, which the test machine may not have.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openSession, overrideCommands, screenshot, storage } from './harness.mjs';
import { BATTERY_SAMPLE } from './samples.mjs';

const system = (page) => page.locator('.view-system');
const title = (page) => system(page).locator('.stage-title-main');

async function openSystem(page) {
  await storage(page).getByRole('tab', { name: 'System' }).click();
  await system(page).locator('.sys-card').first().waitFor();
}

const osRelease = () => {
  try {
    const m = /^PRETTY_NAME="?([^"\n]*)"?$/m.exec(fs.readFileSync('/etc/os-release', 'utf8'));
    return m ? m[1] : null;
  } catch {
    return null;
  }
};

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

describe('the live monitor', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('shows the machine in the sidebar and the cards in order', async () => {
    const { page } = s;
    await openSystem(page);
    const view = system(page);
    assert.equal(await title(page).textContent(), 'Analytics');
    await view.locator('.sys-live', { hasText: 'live' }).waitFor();
    const host = view.getByRole('region', { name: 'This Computer' });
    const labels = await host.locator('dt').allTextContents();
    assert.deepEqual(labels, ['Name', 'OS', 'Processor', 'Cores', 'Uptime']);
    const pretty = osRelease();
    if (pretty) assert.equal(await host.locator('.sys-host-row', { hasText: 'OS' }).locator('dd').textContent(), pretty);

    const cards = await view.locator('.sys-card-label').allTextContents();
    const power = cards[3];
    assert.ok(power === 'Power' || power === 'Battery' || power === 'Charging', cards.join(', '));
    assert.deepEqual([...cards.slice(0, 3), ...cards.slice(4)], ['Processor', 'Memory', 'Network', 'Load average', 'Storage', 'Processes']);
    if (power === 'Power') {
      assert.equal(await view.getByRole('button', { name: 'Battery & Energy' }).isDisabled(), true);
    }
    const cores = Number(await host.locator('.sys-host-row', { hasText: 'Cores' }).locator('dd').textContent());
    assert.equal(await view.locator('.sys-core').count(), cores);
    assert.equal(await view.locator('.sidebar-footer .footer-hint').textContent(), 'Live · every 1s');

    // A second and a third sample add bars to the histories (one canvas per chart draws them).
    await page.waitForFunction(() => Number(document.querySelectorAll('.view-system .sys-chart-plot')[0]?.dataset.samples) >= 3);
    assert.equal(await view.locator('.sys-chart-plot').first().locator('canvas').count(), 1);
    assert.ok((await view.getByRole('region', { name: 'Processes' }).locator('tbody tr').count()) <= 8);
    await screenshot(page, 'system-cards');
    assert.deepEqual(s.errors, []);
  });

  test('a card opens its detail pane, and Esc goes back to the overview', async () => {
    const { page } = s;
    const view = system(page);
    await view.getByRole('button', { name: 'Open memory detail' }).click();
    assert.equal(await title(page).textContent(), 'Memory');
    const largest = view.getByRole('region', { name: 'Largest processes' });
    assert.equal(await largest.locator('.sys-section-note').textContent(), 'Quit is offered only where Linux will allow it');
    assert.ok((await largest.locator('tbody tr').count()) <= 14);
    assert.equal(await view.locator('.sys-jump.on').textContent(), 'Memory');
    await screenshot(page, 'system-memory');
    await page.keyboard.press('Escape');
    assert.equal(await title(page).textContent(), 'Analytics');
    await view.getByRole('button', { name: 'Open processor detail' }).first().waitFor();

    // The network pane reads traffic per process from the core.
    await view.locator('.sys-jump', { hasText: 'Network' }).click();
    const byProcess = view.getByRole('region', { name: 'By process' });
    assert.equal(
      await byProcess.locator('.sys-section-note').textContent(),
      "Rate over the last 8s, and totals for each process's open connections",
    );
    await byProcess.locator('table, .sys-table-empty').first().waitFor({ timeout: 15000 });
    await screenshot(page, 'system-network');
    await view.getByRole('button', { name: 'Back' }).click();
    assert.equal(await title(page).textContent(), 'Analytics');
    assert.deepEqual(s.errors, []);
  });

  test('quit, then force, on a process that ignores the request', async (t) => {
    const { page } = s;
    const view = system(page);
    // A busy shell (so it ranks among the busiest) that ignores SIGTERM, under a name of its own.
    const shell = path.join(s.fixture.base, 'qb-stubborn');
    fs.symlinkSync('/bin/sh', shell);
    const child = spawn(shell, ['-c', "trap '' TERM; while :; do :; done"], { stdio: 'ignore' });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal)));
    t.after(() => alive(child.pid) && child.kill('SIGKILL'));

    await view.getByRole('button', { name: 'Open processor detail' }).first().click();
    assert.equal(await title(page).textContent(), 'Processor');
    const row = view.getByRole('region', { name: 'Busiest processes' }).locator('tr', { has: page.locator('.sys-proc-pid', { hasText: new RegExp(`^${child.pid}$`) }) });
    await row.waitFor({ timeout: 15000 });
    assert.equal(await row.locator('.sys-proc-name').textContent(), 'qb-stubborn');
    assert.equal(await row.locator('.sys-proc-name').getAttribute('title'), `Owner: ${(await import('node:os')).userInfo().username}`);
    await screenshot(page, 'system-processor');

    await row.getByRole('button', { name: 'Quit' }).click();
    await view.locator('.banner.info', { hasText: `Asked qb-stubborn (pid ${child.pid}) to quit.` }).waitFor();
    assert.match(s.dialogs.at(-1).message, new RegExp(`^Quit “qb-stubborn”\\?\\n\\nThis asks the process \\(pid ${child.pid}\\)`));
    await new Promise((r) => setTimeout(r, 300));
    assert.ok(alive(child.pid), 'the process ignored SIGTERM');

    const force = row.getByRole('button', { name: 'Force' });
    assert.equal(await force.getAttribute('title'), 'It ignored the request to quit. Force it to stop');
    await force.click();
    await view.locator('.banner.info', { hasText: `Forced qb-stubborn (pid ${child.pid}) to stop.` }).waitFor();
    assert.match(s.dialogs.at(-1).message, /^Force “qb-stubborn” to stop\?/);
    assert.equal(await exited, 'SIGKILL');
    await page.keyboard.press('Escape');
    assert.deepEqual(s.errors, []);
  });
});

describe('every process', () => {
  let s;
  before(async () => {
    s = await openSession();
  });
  after(async () => s?.close());

  test('an idle process is found by name and by pid, sorted four ways, and quit after its question', async (t) => {
    const { page } = s;
    const view = system(page);
    // Idle, so never among the busiest: only the whole list shows it.
    const sleeper = path.join(s.fixture.base, 'qb-idle-sleeper');
    fs.symlinkSync('/bin/sleep', sleeper);
    const child = spawn(sleeper, ['300'], { stdio: 'ignore' });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal)));
    t.after(() => alive(child.pid) && child.kill('SIGKILL'));

    await openSystem(page);
    await view.locator('.sys-jump', { hasText: 'All processes' }).click();
    assert.equal(await title(page).textContent(), 'All processes');
    const pane = view.getByRole('region', { name: 'All processes' });
    await pane.locator('tbody tr').nth(1).waitFor();
    const total = Number((await pane.locator('.sys-all-count').textContent()).replace(/\D/g, ''));
    assert.ok(total > 14, `only ${total} processes listed`);

    const filter = pane.getByRole('searchbox', { name: 'Filter processes by name or PID' });
    await filter.fill('QB-IDLE');
    const row = pane.locator('tbody tr', { has: page.locator('.sys-proc-pid', { hasText: new RegExp(`^${child.pid}$`) }) });
    await row.waitFor();
    assert.equal(await pane.locator('tbody tr').count(), 1);
    assert.equal(await row.locator('.sys-proc-name').textContent(), 'qb-idle-sleeper');
    assert.match(await pane.locator('.sys-all-count').textContent(), /^1 of [\d,]+ processes$/);
    await filter.fill(String(child.pid));
    await row.waitFor();
    await filter.fill('no-such-process-name');
    await pane.getByText('No process matches “no-such-process-name”.').waitFor();
    await filter.fill('');

    // Each order, as the pids and names on screen read, with the pointer away from the list.
    await page.mouse.move(0, 0);
    const cells = async (cls) => pane.locator(`tbody .${cls}`).allTextContents();
    const sortBy = async (label) => {
      await pane.getByRole('button', { name: label, exact: true }).click();
      assert.equal(await pane.getByRole('button', { name: label, exact: true }).getAttribute('aria-pressed'), 'true');
      await page.mouse.move(0, 0);
    };
    await sortBy('PID');
    const pids = (await cells('sys-proc-pid')).map(Number);
    assert.deepEqual(pids, [...pids].sort((a, b) => a - b));
    await sortBy('Name');
    const names = await cells('sys-proc-name');
    const collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });
    for (let i = 1; i < names.length; i++) assert.ok(collator.compare(names[i - 1], names[i]) <= 0, `${names[i - 1]} before ${names[i]}`);
    await sortBy('Memory');
    await sortBy('CPU');
    await screenshot(page, 'system-all-processes');

    // Quit asks first, in the same words as the busiest list, and then stops only that process.
    await filter.fill('qb-idle-sleeper');
    await row.getByRole('button', { name: 'Quit' }).click();
    await view.locator('.banner.info', { hasText: `Asked qb-idle-sleeper (pid ${child.pid}) to quit.` }).waitFor();
    assert.match(s.dialogs.at(-1).message, new RegExp(`^Quit “qb-idle-sleeper”\\?\\n\\nThis asks the process \\(pid ${child.pid}\\)`));
    assert.equal(await exited, 'SIGTERM');
    // Gone from the list at a later reading.
    await pane.getByText('No process matches “qb-idle-sleeper”.').waitFor({ timeout: 10000 });
    await page.keyboard.press('Escape');
    assert.deepEqual(s.errors, []);
  });

  test('rows under the pointer and the focused row keep their places while the figures move', async () => {
    // A list whose busiest process changes at every reading.
    let reading = 0;
    const s2 = await openSession(undefined, {
      beforeLoad: (page) =>
        page.route('**/call', async (route) => {
          const { cmd } = JSON.parse(route.request().postData() ?? '{}');
          if (cmd !== 'list_processes') return route.continue();
          reading++;
          const rows = Array.from({ length: 30 }, (_, i) => ({
            pid: 1000 + i,
            name: `proc-${i}`,
            cpu: (i * 7 + reading * 11) % 30,
            memory: 1e6 * (i + 1),
            user: 'ana',
            killable: true,
          }));
          await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(rows) });
        }),
    });
    try {
      const { page } = s2;
      const view = system(page);
      await openSystem(page);
      await view.locator('.sys-jump', { hasText: 'All processes' }).click();
      const pane = view.getByRole('region', { name: 'All processes' });
      await pane.locator('tbody tr').nth(9).waitFor();
      const order = () => pane.locator('tbody .sys-proc-pid').allTextContents();

      // The pointer on the fifth row: readings later the same row is still under it.
      const fifth = pane.locator('tbody tr').nth(4);
      await fifth.hover();
      const held = await order();
      const seen = reading;
      await new Promise((r) => setTimeout(r, 3200));
      assert.ok(reading >= seen + 2, 'readings went on');
      assert.deepEqual(await order(), held);

      // The keyboard on a row's Quit, the pointer away: the focus stays on that row's button.
      const pid = await fifth.locator('.sys-proc-pid').textContent();
      await fifth.getByRole('button', { name: 'Quit' }).focus();
      await page.mouse.move(0, 0);
      await new Promise((r) => setTimeout(r, 2200));
      const focused = () => page.evaluate(() => document.activeElement?.closest('tr')?.querySelector('.sys-proc-pid')?.textContent);
      assert.equal(await focused(), pid);
      assert.deepEqual(await order(), held);

      // Sorting asked for is a new order at once.
      await pane.getByRole('button', { name: 'PID', exact: true }).click();
      await page.mouse.move(0, 0);
      const byPid = await order();
      assert.deepEqual(byPid, [...byPid].sort((a, b) => a - b));
      assert.notDeepEqual(byPid, held);
      assert.deepEqual(s2.errors, []);
    } finally {
      await s2.close();
    }
  });
});

describe('a machine with a battery', () => {
  test('the battery card and its pane, with what draws power', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) =>
        overrideCommands(page, {
          system_stats: { body: BATTERY_SAMPLE },
          process_energy: {
            body: [
              { pid: 4242, name: 'editor', value: 61.5, rx: 0, tx: 0, rx_rate: 0, tx_rate: 0 },
              { pid: 777, name: 'gone-helper', value: 3, rx: 0, tx: 0, rx_rate: 0, tx_rate: 0 },
            ],
          },
        }),
    });
    try {
      const { page } = s;
      await openSystem(page);
      const view = system(page);
      const host = view.getByRole('region', { name: 'This Computer' });
      assert.equal(await host.locator('.sys-host-row', { hasText: 'Processor' }).locator('dd').textContent(), 'x86_64');
      const card = view.getByRole('button', { name: 'Open battery and energy detail' });
      assert.equal(await card.locator('.sys-card-label').textContent(), 'Battery');
      assert.equal(await card.locator('.sys-card-meta').textContent(), '');
      const facts = await card.locator('.sys-fact-value').allTextContents();
      assert.deepEqual(facts, ['88%', '412', '-9.4 W']);
      const systemd = view.getByRole('region', { name: 'Processes' }).locator('tr', { hasText: 'systemd' });
      assert.equal(await systemd.locator('.sys-protected').getAttribute('title'), 'Owned by the system; Linux will not let this be stopped');
      await screenshot(page, 'system-battery-cards');

      await card.click();
      assert.equal(await title(page).textContent(), 'Battery & Energy');
      assert.equal(await view.locator('.sys-hero-label').textContent(), 'on battery');
      const heroFacts = await view.locator('.sys-hero .sys-fact-value').allTextContents();
      assert.deepEqual(heroFacts, ['calculating', '88%', '412', '-', '-9.4 W', '4380 / 5000 mAh']);
      const power = view.getByRole('region', { name: 'Power' });
      assert.equal(await power.locator('.sys-section-note').textContent(), 'Running on the battery');
      assert.deepEqual(await power.locator('.sys-power-label').allTextContents(), [
        'From the adapter',
        'System load',
        'Out of the battery',
        'Conversion loss',
      ]);
      assert.equal(await power.locator('.sys-cell-line').textContent(), 'Cell at 11.40 V · -0.83 A');
      const draining = view.getByRole('region', { name: "What's draining the battery" });
      assert.match(await draining.locator('.sys-section-note').textContent(), /^Processor time, the same measure System Monitor shows/);
      await draining.locator('tbody tr').nth(1).waitFor();
      // A row whose process is gone keeps its own name and cannot be stopped.
      const gone = draining.locator('tr', { hasText: 'gone-helper' });
      assert.equal(await gone.locator('.sys-protected').count(), 1);
      assert.equal(await draining.locator('tr', { hasText: 'editor' }).getByRole('button', { name: 'Quit' }).count(), 1);
      await screenshot(page, 'system-battery-pane');
      await page.keyboard.press('Escape');
      assert.equal(await title(page).textContent(), 'Analytics');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});

describe('on Windows', () => {
  test('the network pane explains itself and never asks for traffic per process', async () => {
    let asked = 0;
    const s = await openSession(undefined, {
      beforeLoad: async (page) => {
        page.on('request', (r) => r.url().endsWith('/call') && /"process_network"/.test(r.postData() ?? '') && asked++);
        await overrideCommands(page, { platform: { body: 'windows' }, system_stats: { body: BATTERY_SAMPLE } });
      },
    });
    try {
      const { page } = s;
      await openSystem(page);
      const view = system(page);
      await view.getByRole('region', { name: 'This PC' }).waitFor();
      const systemd = view.getByRole('region', { name: 'Processes' }).locator('tr', { hasText: 'systemd' });
      assert.equal(await systemd.locator('.sys-protected').getAttribute('title'), 'Owned by the system; Windows will not let this be stopped');
      await view.getByRole('button', { name: 'Open network detail' }).click();
      await view.locator('.sys-windows-note', { hasText: /^Windows does not publish network use per process/ }).waitFor();
      assert.equal(await view.getByRole('region', { name: 'By process' }).count(), 0);
      await new Promise((r) => setTimeout(r, 1500));
      assert.equal(asked, 0);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});

describe('a failing sampler', () => {
  test('shows the error that cannot be dismissed, pauses, and still reads nothing else', async () => {
    const s = await openSession(undefined, {
      beforeLoad: (page) => overrideCommands(page, { system_stats: { status: 422, body: { error: 'Sampler unavailable' } } }),
    });
    try {
      const { page } = s;
      await storage(page).getByRole('tab', { name: 'System' }).click();
      const view = system(page);
      await view.locator('.banner.error', { hasText: 'Sampler unavailable' }).waitFor();
      assert.equal(await view.locator('.banner.error .banner-dismiss').count(), 0);
      assert.equal(await view.locator('.sidebar-footer .footer-hint').textContent(), 'Sampling paused');
      assert.equal(await view.locator('.sys-live').textContent(), 'paused');
      await view.getByText('Reading system counters…').waitFor();
      await view.getByRole('region', { name: 'This Computer' }).getByText('Reading system…').waitFor();
      await screenshot(page, 'system-failing');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
  test('a sample that fails after good ones pauses the header and the footer alike, and the next good one resumes', async () => {
    let failing = false;
    const s = await openSession(undefined, {
      beforeLoad: (page) =>
        page.route('**/call', async (route) => {
          const { cmd } = JSON.parse(route.request().postData() ?? '{}');
          if (cmd !== 'system_stats' || !failing) return route.continue();
          await route.fulfill({ status: 422, contentType: 'application/json', body: JSON.stringify({ error: 'Sampler unavailable' }) });
        }),
    });
    try {
      const { page } = s;
      await openSystem(page);
      const view = system(page);
      const header = view.locator('.sys-live');
      const footer = view.locator('.sidebar-footer .footer-hint');
      await view.locator('.sys-live.live').waitFor();
      assert.equal(await footer.textContent(), 'Live · every 1s');
      failing = true;
      await view.locator('.sys-live.paused').waitFor();
      assert.equal(await header.textContent(), 'paused');
      assert.equal(await footer.textContent(), 'Sampling paused');
      // The last good sample stays on screen under the error.
      assert.ok((await view.locator('.sys-card').count()) > 0);
      failing = false;
      await view.locator('.sys-live.live').waitFor();
      assert.equal(await footer.textContent(), 'Live · every 1s');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});
