import { describe, expect, it } from 'vitest';
import type { ProcessMetric, SystemStats } from '../../types';
import { INITIAL_SYSTEM, systemReducer, type SystemAction, type SystemData } from './systemState';

const sample = (usage: number): SystemStats => ({
  cpu: { usage, per_core: [usage], core_count: 1, brand: '', load_avg: [0, 0, 0] },
  memory: { total: 100, used: 25, available: 75, swap_total: 0, swap_used: 0 },
  network: { rx_rate: 10, tx_rate: 1, rx_total: 0, tx_total: 0 },
  battery: null,
  processes: [],
  host: { name: 'box', os: 'Linux', kernel: '6.12', arch: 'x86_64', uptime: 1 },
});
const row: ProcessMetric = { pid: 7, name: 'curl', value: 1, rx: 0, tx: 0, rx_rate: 0, tx_rate: 0 };

const run = (actions: SystemAction[], from: SystemData = INITIAL_SYSTEM) => actions.reduce(systemReducer, from);

describe('sampling', () => {
  it.each<[string, SystemAction[], (s: SystemData) => unknown, unknown]>([
    ['each sample adds to the histories', [{ type: 'sampled', stats: sample(10) }, { type: 'sampled', stats: sample(30) }], (s) => s.history.cpu, [10, 30]],
    ['a failure keeps the last good sample on screen', [{ type: 'sampled', stats: sample(10) }, { type: 'sampleFailed', text: 'gone' }], (s) => [s.stats?.cpu.usage, s.samplingError], [10, 'gone']],
    ['a failure adds nothing to the histories', [{ type: 'sampled', stats: sample(10) }, { type: 'sampleFailed', text: 'gone' }], (s) => s.history.cpu, [10]],
    ['the next good sample clears the failure', [{ type: 'sampleFailed', text: 'gone' }, { type: 'sampled', stats: sample(20) }], (s) => s.samplingError, null],
  ])('%s', (_, actions, read, expected) => {
    expect(read(run(actions))).toEqual(expected);
  });
});

describe('panes and per-process readings', () => {
  it.each<[string, SystemAction[], Partial<SystemData>]>([
    ['a pane opens and closes', [{ type: 'open', metric: 'network' }, { type: 'close' }], { detail: null }],
    ['rows arrive', [{ type: 'network', rows: [row] }], { network: [row] }],
    ['a failed reading shows no rows, not the waiting line', [{ type: 'network', rows: null }], { network: [] }],
    ['energy rows arrive on the timer', [{ type: 'energy', rows: [row] }], { energy: [row], measuring: false }],
    ['Refresh measures until its answer', [{ type: 'measuring' }], { measuring: true, energy: null }],
    ['the answer ends the measuring', [{ type: 'measuring' }, { type: 'measured', rows: [row] }], { measuring: false, energy: [row] }],
    ['a failed measurement ends it too', [{ type: 'measuring' }, { type: 'measured', rows: null }], { measuring: false, energy: [] }],
  ])('%s', (_, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });
});

describe('quitting', () => {
  it('remembers each process asked to quit, with the report', () => {
    const after = run([
      { type: 'asked', pid: 7, text: 'Asked curl (pid 7) to quit.' },
      { type: 'asked', pid: 9, text: 'Asked vim (pid 9) to quit.' },
    ]);
    expect([...after.asked]).toEqual([7, 9]);
    expect(after.message).toEqual({ kind: 'info', text: 'Asked vim (pid 9) to quit.' });
    // The set before is left as it was, so a view holding it is not changed under it.
    expect(INITIAL_SYSTEM.asked.size).toBe(0);
  });
});
