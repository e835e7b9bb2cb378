import { describe, expect, it } from 'vitest';
import type { JunkGroup, JunkScanResult } from '../../types';
import { devReducer, INITIAL_DEV, type DevAction, type DevData } from './devState';

const group = (kind: string, paths: string[]): JunkGroup => ({
  kind,
  note: '',
  refetch: false,
  total: paths.length,
  items: paths.map((path) => ({ path, kind: '', size: 1, file_count: 1, note: '', refetch: false, modified: null })),
});
const modules = group('node_modules', ['/h/a/node_modules', '/h/b/node_modules']);
const target = group('Cargo target', ['/h/rs/target']);
const result = (...groups: JunkGroup[]): JunkScanResult => ({ groups, total: 0, elapsed_ms: 1 });

const run = (actions: DevAction[], from: DevData = INITIAL_DEV) => actions.reduce(devReducer, from);
const scanned = run([{ type: 'scanStarted', keepMessage: false }, { type: 'scanned', result: result(modules, target) }, { type: 'scanEnded' }]);
const report = { kind: 'info', text: 'Freed 1 KB.' } as const;

describe('scans', () => {
  it.each<[string, DevData, DevAction[], Partial<DevData>]>([
    ['the first one shows the largest group', INITIAL_DEV, [{ type: 'scanned', result: result(modules, target) }], { shownKind: 'node_modules' }],
    ['busy until it ends', INITIAL_DEV, [{ type: 'scanStarted', keepMessage: false }], { scanning: true }],
    ['a new one clears the banner', run([{ type: 'message', message: report }]), [{ type: 'scanStarted', keepMessage: false }], { message: null }],
    ['the one after a clean keeps the clean’s banner', run([{ type: 'message', message: report }]), [{ type: 'scanStarted', keepMessage: true }], { message: report }],
    ['a fresh result unticks everything', run([{ type: 'toggleTick', path: '/h/rs/target' }], scanned), [{ type: 'scanned', result: result(modules, target) }], { ticked: new Set() }],
    ['the shown kind stays when it is still there', run([{ type: 'show', kind: 'Cargo target' }], scanned), [{ type: 'scanned', result: result(modules, target) }], { shownKind: 'Cargo target' }],
    ['a shown kind that has gone gives way to the largest', run([{ type: 'show', kind: 'Cargo target' }], scanned), [{ type: 'scanned', result: result(modules) }], { shownKind: 'node_modules' }],
  ])('%s', (_, from, actions, expected) => {
    expect(run(actions, from)).toMatchObject(expected);
  });
});

describe('ticks', () => {
  it.each<[string, DevAction[], string[]]>([
    ['a folder ticks and unticks', [{ type: 'toggleTick', path: '/h/rs/target' }, { type: 'toggleTick', path: '/h/a/node_modules' }, { type: 'toggleTick', path: '/h/rs/target' }], ['/h/a/node_modules']],
    ['Select all ticks the shown group only', [{ type: 'toggleTick', path: '/h/rs/target' }, { type: 'toggleShownGroup', now: 0 }], ['/h/rs/target', '/h/a/node_modules', '/h/b/node_modules']],
    ['Deselect all unticks the shown group only', [{ type: 'toggleTick', path: '/h/rs/target' }, { type: 'toggleShownGroup', now: 0 }, { type: 'toggleShownGroup', now: 0 }], ['/h/rs/target']],
  ])('%s', (_, actions, ticked) => {
    expect([...run(actions, scanned).ticked]).toEqual(ticked);
  });

  it('leaves the ticks alone when no group is shown', () => {
    expect(run([{ type: 'toggleShownGroup', now: 0 }]).ticked.size).toBe(0);
  });
});

describe('ages', () => {
  it('"Select older than" ticks in the shown group; the order is the view\'s own', () => {
    const aged: JunkGroup = { ...modules, items: [{ ...modules.items[0], modified: 0 }, { ...modules.items[1], modified: 200 * 86_400 }] };
    const from = run([{ type: 'scanned', result: result(aged, target) }, { type: 'toggleTick', path: '/h/rs/target' }]);
    const next = run([{ type: 'selectOlderThan', days: 90, now: 200 * 86_400 }, { type: 'order', order: 'age' }], from);
    expect([...next.ticked]).toEqual(['/h/rs/target', '/h/a/node_modules']);
    expect(next.order).toBe('age');
    expect(run([{ type: 'selectOlderThan', days: 90, now: 0 }]).ticked.size).toBe(0);
  });
});

describe('the clean', () => {
  it('is busy from the confirmation until its rescan has ended', () => {
    const cleaning = run([{ type: 'cleanStarted' }, { type: 'scanStarted', keepMessage: true }, { type: 'scanned', result: result(target) }, { type: 'scanEnded' }], scanned);
    expect(cleaning.cleaning).toBe(true);
    expect(run([{ type: 'cleanEnded' }], cleaning).cleaning).toBe(false);
  });
});
