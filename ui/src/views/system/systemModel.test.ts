import { describe, expect, it } from 'vitest';
import { platformWords, type PlatformWords } from '../../platform';
import type { BatteryStatus, HostInfo, ProcessMetric, ProcessRow, SystemStats } from '../../types';
import {
  addSample,
  barHeight,
  barOpacity,
  batteryCardMeta,
  batteryStateText,
  capacityText,
  cellLine,
  EMPTY_HISTORIES,
  energyRows,
  HISTORY_LENGTH,
  NETWORK_FLOOR,
  networkMax,
  networkRows,
  networkTexts,
  osText,
  powerNote,
  powerRows,
  powerSplit,
  processorText,
  protectedTitle,
  quitDoneText,
  quitQuestion,
  rowAction,
  rowsByCpu,
  rowsByMemory,
  samplingFooter,
  samplingHeader,
  samplingState,
  tableNote,
  timeLeftText,
  type TableRow,
  listWindow,
  matchesFilter,
  orderProcesses,
  processCountText,
  processListRows,
  type ProcessSort,
} from './systemModel';

const linux = platformWords('linux');
const mac = platformWords('macos');
const windows = platformWords('windows');

const proc = (pid: number, name: string, cpu: number, memory: number, extra: Partial<ProcessRow> = {}): ProcessRow => ({
  pid,
  name,
  cpu,
  memory,
  user: 'ana',
  killable: true,
  helper: false,
  ...extra,
});

const metric = (pid: number, name: string, extra: Partial<ProcessMetric> = {}): ProcessMetric => ({
  pid,
  name,
  value: null,
  rx: 0,
  tx: 0,
  rx_rate: 0,
  tx_rate: 0,
  ...extra,
});

const host: HostInfo = { name: 'box', os: 'Debian GNU/Linux 13 (trixie)', kernel: '6.12.0', arch: 'x86_64', uptime: 3600 };

const sample = (usage: number, used: number, total: number, rx: number, tx: number): SystemStats => ({
  cpu: { usage, per_core: [usage], core_count: 1, brand: '', load_avg: [0, 0, 0] },
  memory: { total, used, available: total - used, swap_total: 0, swap_used: 0 },
  network: { rx_rate: rx, tx_rate: tx, rx_total: 0, tx_total: 0 },
  battery: null,
  processes: [],
  host,
});

const battery = (extra: Partial<BatteryStatus> = {}): BatteryStatus => ({
  percent: 64,
  charging: false,
  plugged_in: false,
  fully_charged: false,
  cycle_count: null,
  health: null,
  design_capacity: null,
  current_capacity: null,
  temperature: null,
  minutes_remaining: null,
  watts: null,
  voltage: null,
  amperage: null,
  adapter_name: null,
  adapter_watts: null,
  power_in: null,
  system_load: null,
  battery_flow: null,
  adapter_loss: null,
  ...extra,
});

describe('histories', () => {
  it('appends the four values of a sample; a memory total of 0 counts as 0 %', () => {
    let h = addSample(EMPTY_HISTORIES, sample(12.5, 4, 16, 100, 20));
    h = addSample(h, sample(50, 1, 0, 0, 7));
    expect(h).toEqual({ cpu: [12.5, 50], memory: [25, 0], rx: [100, 0], tx: [20, 7] });
    expect(EMPTY_HISTORIES).toEqual({ cpu: [], memory: [], rx: [], tx: [] });
  });

  it('keeps only the latest 120 values, newest last', () => {
    let h = EMPTY_HISTORIES;
    for (let i = 1; i <= 130; i++) h = addSample(h, sample(i, 0, 0, i, 0));
    expect(h.cpu).toHaveLength(HISTORY_LENGTH);
    expect(h.cpu[0]).toBe(11);
    expect(h.cpu.at(-1)).toBe(130);
    expect(h.rx).toHaveLength(HISTORY_LENGTH);
  });

  it('shares one network scale between download and upload, never below the floor', () => {
    const h = { ...EMPTY_HISTORIES, rx: [10, 300_000], tx: [500_000] };
    expect(networkMax(h)).toBe(500_000);
    expect(networkMax(EMPTY_HISTORIES)).toBe(1);
    // An idle line: tiny rates against the floor draw the smallest bars.
    expect(barHeight(200, networkMax({ ...EMPTY_HISTORIES, rx: [200] }), NETWORK_FLOOR)).toBe(1.5);
    expect(barHeight(8192, 8192, NETWORK_FLOOR)).toBe(50);
  });

  it.each([
    [0, 100, 1.5],
    [50, 100, 50],
    [150, 100, 100],
    [0.5, 0, 50],
  ])('a bar of %d on a scale of %d is %d %% high', (value, max, height) => {
    expect(barHeight(value, max)).toBe(height);
  });

  it('fades older bars and draws the newest solid', () => {
    expect(barOpacity(4, 4)).toBe(1);
    expect(barOpacity(1, 4)).toBeCloseTo(0.5875);
  });

});

describe('host rows', () => {
  it.each([
    ['Debian GNU/Linux 13 (trixie)', 'Debian GNU/Linux 13 (trixie)'],
    ['macOS 14.5 (23F79)', '14.5 (23F79)'],
    ['macOS', '-'],
    ['', '-'],
  ])('"%s" shows as "%s"', (os, shown) => {
    expect(osText({ ...host, os })).toBe(shown);
  });

  it('names the processor by its brand, or by the architecture without one', () => {
    const cpu = sample(0, 0, 0, 0, 0).cpu;
    expect(processorText(cpu, host)).toBe('x86_64');
    expect(processorText({ ...cpu, brand: 'AMD Ryzen 7 5800U' }, host)).toBe('AMD Ryzen 7 5800U');
  });
});

describe('process tables', () => {
  const processes = [
    proc(10, 'idle', 0, 5 << 20),
    proc(11, 'build', 180, 100 << 20),
    proc(12, 'tie-a', 20, 1 << 20),
    proc(13, 'tie-b', 20, 300 << 20, { user: null, killable: false }),
  ];

  it('ranks by CPU, largest first and stable for ties, with memory beside', () => {
    const rows = rowsByCpu(processes);
    expect(rows.map((r) => r.name)).toEqual(['build', 'tie-a', 'tie-b', 'idle']);
    expect(rows[0]).toMatchObject({ metric: '180.0%', share: 1, secondary: '100 MB' });
    expect(rows[1].share).toBeCloseTo(20 / 180);
    expect(rows[2]).toMatchObject({ user: null, killable: false });
  });

  it('ranks by memory with CPU beside', () => {
    const rows = rowsByMemory(processes);
    expect(rows.map((r) => r.pid)).toEqual([13, 11, 10, 12]);
    expect(rows[1]).toMatchObject({ metric: '100 MB', secondary: '180.0%' });
  });

  it('keeps at most 14 rows, and all-idle processes get empty bars', () => {
    const many = Array.from({ length: 30 }, (_, i) => proc(100 + i, `p${i}`, 0, 0));
    const rows = rowsByCpu(many);
    expect(rows).toHaveLength(14);
    expect(rows.every((r) => r.share === 0)).toBe(true);
    expect(rows.map((r) => r.pid)).toEqual(many.slice(0, 14).map((p) => p.pid));
  });

  it('takes energy rows in the core order, names and owners from the process list', () => {
    const rows = energyRows(
      [metric(11, 'stale-name', { value: 40 }), metric(99, 'gone', { value: 80 }), metric(13, 'x', { value: null })],
      processes,
    );
    expect(rows).toEqual<TableRow[]>([
      { pid: 11, name: 'build', user: 'ana', killable: true, metric: '40.0', share: 0.5 },
      // Not in the latest list: its own name, no owner, and it cannot be stopped.
      { pid: 99, name: 'gone', user: null, killable: false, metric: '80.0', share: 1 },
      { pid: 13, name: 'tie-b', user: null, killable: false, metric: '0.0', share: 0 },
    ]);
  });

  it('scales energy and network bars on every row, not only the shown 14', () => {
    const list = Array.from({ length: 20 }, (_, i) => metric(i + 1, `n${i}`, { value: 10, rx_rate: 100, tx_rate: 0 }));
    list[19] = metric(20, 'late', { value: 100, rx_rate: 500, tx_rate: 500 });
    expect(energyRows(list, [])).toHaveLength(14);
    expect(energyRows(list, [])[0].share).toBeCloseTo(0.1);
    expect(networkRows(list, [])[0].share).toBeCloseTo(0.1);
  });

  it('shows a network row as its rate with the totals beside', () => {
    const [row] = networkRows([metric(11, 'curl', { rx_rate: 3000, tx_rate: 72, rx: 5 << 20, tx: 2048 })], processes);
    expect(row).toMatchObject({ name: 'build', metric: '3.0 KB/s', share: 1, secondary: '5.0 MB ↓ / 2.0 KB ↑' });
  });
});

describe('every process', () => {
  const list = [
    proc(300, 'bash', 0, 4 << 20),
    proc(12, 'Xorg', 2.5, 90 << 20, { killable: false }),
    proc(1207, 'firefox', 12, 900 << 20),
    proc(45, 'awk', 2.5, 1 << 20),
    proc(9, 'Bash-helper', 0, 2 << 20),
  ];
  const pidsOf = (rows: readonly { pid: number }[]) => rows.map((r) => r.pid);

  it.each<[string, string, number[]]>([
    ['nothing typed', '  ', [300, 12, 1207, 45, 9]],
    ['part of a name, any case', 'BASH', [300, 9]],
    ['the start of a pid', '12', [12, 1207]],
    ['digits found only in a name', '2', []],
    ['nothing that matches', 'zzz', []],
  ])('filters by %s', (_, query, pids) => {
    expect(pidsOf(list.filter((p) => matchesFilter(p, query)))).toEqual(pids);
  });

  it.each<[ProcessSort, number[]]>([
    // Ties go by pid, so equal figures never swap places between readings.
    ['cpu', [1207, 12, 45, 9, 300]],
    ['memory', [1207, 12, 300, 9, 45]],
    ['name', [45, 300, 9, 1207, 12]],
    ['pid', [9, 12, 45, 300, 1207]],
  ])('sorts by %s', (sort, pids) => {
    expect(pidsOf(orderProcesses(list, sort, null))).toEqual(pids);
  });

  it('keeps the rows in place while held: the gone leave, the new join at the end in order', () => {
    const held = [1207, 12, 45, 9, 300];
    // A later reading where 45 got busiest, 9 ended, and two new processes started.
    const next = [proc(300, 'bash', 1, 1), proc(12, 'Xorg', 2, 1), proc(1207, 'firefox', 3, 1), proc(45, 'awk', 80, 1), proc(5000, 'new-a', 4, 1), proc(5001, 'new-b', 9, 1)];
    expect(pidsOf(orderProcesses(next, 'cpu', held))).toEqual([1207, 12, 45, 300, 5001, 5000]);
    expect(pidsOf(orderProcesses(next, 'cpu', null))).toEqual([45, 5001, 5000, 1207, 12, 300]);
  });

  it('shows CPU with memory beside, and the same protection as the other tables', () => {
    const rows = processListRows([list[2], list[1], proc(77, 'WebKitWebProcess', 1, 1, { killable: false, helper: true })]);
    expect(rows[0]).toEqual<TableRow>({ pid: 1207, name: 'firefox', user: 'ana', killable: true, metric: '12.0%', share: 1, secondary: '900 MB' });
    expect(rowAction(rows[1], new Set())).toBe('protected');
    expect(rows[2].helper).toBe(true);
  });

  it.each<[string, number, number, number, [number, number]]>([
    ['at the top', 1000, 0, 350, [0, 18]],
    ['scrolled into the middle', 1000, 3500, 350, [92, 118]],
    ['at the end', 1000, 34_650, 350, [982, 1000]],
    ['a short list', 3, 0, 350, [0, 3]],
    ['an empty one', 0, 0, 350, [0, 0]],
    ['scrolled past what a new filter left', 5, 3500, 350, [5, 5]],
  ])('draws the rows in sight and a few around them, %s', (_, count, top, height, [start, end]) => {
    expect(listWindow(count, top, height, 35)).toEqual({ start, end });
  });

  it('says how many are shown', () => {
    expect(processCountText(1000, 1000)).toBe('1,000 processes');
    expect(processCountText(3, 1204)).toBe('3 of 1,204 processes');
  });
});

describe('the sampling state', () => {
  it.each<[string, boolean, string | null, string, string]>([
    ['before the first sample', false, null, 'connecting…', 'Connecting…'],
    ['with samples coming in', true, null, 'live', 'Live · every 1s'],
    ['when the first sample fails', false, 'Sampler unavailable', 'paused', 'Sampling paused'],
    // The last good sample stays on screen, but nothing is live any more.
    ['when a sample fails after good ones', true, 'Sampler unavailable', 'paused', 'Sampling paused'],
  ])('%s the header and the footer agree', (_, hasStats, error, header, footer) => {
    const state = samplingState(hasStats, error);
    expect([samplingHeader(state), samplingFooter(state)]).toEqual([header, footer]);
  });
});

describe('quitting', () => {
  const row = (killable: boolean, pid = 42): TableRow => ({ pid, name: 'sleep', user: 'ana', killable, metric: '', share: 0 });

  it.each<[string, TableRow, number[], string]>([
    ['a stoppable process', row(true), [], 'quit'],
    ['one asked to quit already', row(true), [42], 'force'],
    ['another asked process', row(true), [7], 'quit'],
    ['a protected one, even once asked', row(false), [42], 'protected'],
  ])('%s offers %s', (_, r, asked, action) => {
    expect(rowAction(r, new Set(asked))).toBe(action);
  });

  it('words the questions and the results', () => {
    expect(quitQuestion('sleep', 42, false)).toEqual({
      title: 'Quit process',
      message:
        'Quit “sleep”?\n\nThis asks the process (pid 42) to shut down. Any unsaved work in it may be lost. Documents and background helpers usually restart on their own.',
    });
    expect(quitQuestion('sleep', 42, true).title).toBe('Force quit process');
    expect(quitQuestion('sleep', 42, true).message).toMatch(/^Force “sleep” to stop\?\n\nIt did not respond/);
    expect(quitDoneText('sleep', 42, false)).toBe('Asked sleep (pid 42) to quit.');
    expect(quitDoneText('sleep', 42, true)).toBe('Forced sleep (pid 42) to stop.');
  });

  it('names the platform in the notes and the protected hover text', () => {
    expect(tableNote(linux)).toBe('Quit is offered only where Linux will allow it');
  });

  it.each<[string, string, PlatformWords, string]>([
    ['a system process on Linux', 'systemd', linux, 'Owned by the system; Linux will not let this be stopped'],
    ['a system process on Windows', 'csrss.exe', windows, 'Owned by the system; Windows will not let this be stopped'],
    ['a system process elsewhere', 'launchd', mac, 'Owned by the system; macOS will not let this be stopped'],
    ['this program', 'quillbay', linux, 'This is Quillbay itself, the program showing this page'],
    ['this program on Windows', 'Quillbay.exe', windows, 'This is Quillbay itself, the program showing this page'],
    // Only the name as a whole: a helper that merely starts with it is someone else's.
    ['a name that only starts like ours', 'quillbay-helper', linux, 'Owned by the system; Linux will not let this be stopped'],
  ])('the protected hover text of %s', (_, name, words, title) => {
    expect(protectedTitle(name, words)).toBe(title);
  });

  it("gives the program's own helpers their own reason, and carries the mark into every table", () => {
    expect(protectedTitle('WebKitWebProcess', linux, true)).toBe('Part of Quillbay: it draws the window you are using');
    const web = proc(77, 'WebKitWebProcess', 30, 1 << 20, { killable: false, helper: true });
    expect(rowsByCpu([web])[0]).toMatchObject({ helper: true, killable: false });
    expect(rowsByMemory([web])[0]).toMatchObject({ helper: true });
    expect(energyRows([metric(77, 'WebKitWebProcess', { value: 5 })], [web])[0]).toMatchObject({ helper: true });
    expect(rowAction(rowsByCpu([web])[0], new Set([77]))).toBe('protected');
  });

  it('describes the per-process traffic as each platform reads it', () => {
    expect(networkTexts(linux)).toEqual({
      note: "Rate over the last 8s, and totals for each process's open connections",
      waiting: ' Reading per-process traffic… Rates need two readings, so each process shows 0 B/s until the second one, about eight seconds later.',
    });
    expect(networkTexts(mac).note).toBe('Rate over the last 8s, and totals since each process started');
  });
});

describe('battery', () => {
  it.each<[string, Partial<BatteryStatus>, string]>([
    ['charging with minutes', { charging: true, plugged_in: true, minutes_remaining: 95 }, '1h 35m to full'],
    ['draining with minutes', { minutes_remaining: 42 }, '42m left'],
    ['plugged in, no minutes', { plugged_in: true, minutes_remaining: 0 }, 'plugged in'],
    ['on battery, minutes unknown', { minutes_remaining: null }, ''],
  ])('card meta when %s', (_, b, meta) => {
    expect(batteryCardMeta(battery(b))).toBe(meta);
  });

  it.each<[Partial<BatteryStatus>, string]>([
    [{ charging: true, plugged_in: true }, 'charging'],
    [{ plugged_in: true, fully_charged: true }, 'plugged in, fully charged'],
    [{ plugged_in: true }, 'plugged in, not charging'],
    [{}, 'on battery'],
  ])('state %j reads "%s"', (b, text) => {
    expect(batteryStateText(battery(b))).toBe(text);
  });

  it('words time, capacity, the cell and the adapter, with "-" or nothing for the unknown', () => {
    expect(timeLeftText(battery({ minutes_remaining: 0 }))).toBe('calculating');
    expect(timeLeftText(battery({ minutes_remaining: 125 }))).toBe('2h 5m');
    expect(capacityText(battery({ current_capacity: 4100, design_capacity: 5000 }))).toBe('4100 / 5000 mAh');
    expect(capacityText(battery({ current_capacity: 0, design_capacity: 5000 }))).toBe('-');
    expect(cellLine(battery())).toBe('Cell at -');
    expect(cellLine(battery({ voltage: 12.3456, amperage: -1.2, temperature: 31.25 }))).toBe('Cell at 12.35 V · -1.20 A · 31.3 °C');
    expect(powerNote(battery())).toBe('Running on the battery');
    expect(powerNote(battery({ adapter_name: 'USB-C', adapter_watts: 65 }))).toBe('USB-C · rated 65 W');
    expect(powerNote(battery({ adapter_name: 'ADP1' }))).toBe('ADP1');
    // A rating of 0 is still a rating the adapter gave.
    expect(powerNote(battery({ adapter_name: 'ADP1', adapter_watts: 0 }))).toBe('ADP1 · rated 0 W');
  });

  it('splits the bar between the load and the charge', () => {
    expect(powerSplit(battery())).toBeNull();
    expect(powerSplit(battery({ system_load: 15, battery_flow: 5 }))).toEqual({ load: 0.75, charge: 0.25 });
    // Draining: the whole bar is the load.
    expect(powerSplit(battery({ system_load: 9, battery_flow: -9 }))).toEqual({ load: 1, charge: 0 });
    expect(powerSplit(battery({ battery_flow: 0 }))).toEqual({ load: 0, charge: 0 });
  });

  it('labels the power rows by the flow and scales them on the largest', () => {
    const charging = powerRows(battery({ plugged_in: true, power_in: 40, system_load: 20, battery_flow: 18, adapter_loss: 2 }), linux);
    expect(charging.map((r) => [r.label, r.note, r.share])).toEqual([
      ['From the adapter', 'into the computer', 1],
      ['System load', 'what the computer is drawing', 0.5],
      ['Into the battery', 'charging the cell', 0.45],
      ['Conversion loss', 'lost in the adapter', 0.05],
    ]);
    expect(charging[2].color).toBe('var(--green)');
    const draining = powerRows(battery({ system_load: 0.5, battery_flow: -0.5 }), mac);
    expect(draining[0].note).toBe('not plugged in');
    expect(draining[1].note).toBe('what the Mac is drawing');
    expect(draining[2]).toMatchObject({ label: 'Out of the battery', color: 'var(--red)', note: 'making up the shortfall', share: 0.5 });
  });
});
