import { describe, expect, it } from 'vitest';
import type { LeftBehind } from '../../types';
import { INITIAL_LEFT_BEHIND, leftBehindReducer, type LeftBehindAction, type LeftBehindData } from './leftBehindState';

const item = (path: string, removable = true): LeftBehind => ({
  path,
  kind: 'Settings',
  origin: 'Debian package old',
  size: 10,
  file_count: 1,
  modified: null,
  removable,
});
const a = item('/h/.config/a');
const b = item('/h/.cache/b');
const refused = item('/h/.local/share/c', false);

const run = (actions: LeftBehindAction[], from: LeftBehindData = INITIAL_LEFT_BEHIND) => actions.reduce(leftBehindReducer, from);
const found = run([{ type: 'loadStarted' }, { type: 'loaded', items: [a, b, refused] }, { type: 'loadEnded' }]);

describe('data left behind', () => {
  it.each<[string, LeftBehindData, LeftBehindAction[], Partial<LeftBehindData>]>([
    ['busy while it is looked for', INITIAL_LEFT_BEHIND, [{ type: 'loadStarted' }], { loading: true, items: null }],
    ['nothing starts ticked', INITIAL_LEFT_BEHIND, [{ type: 'loaded', items: [a, b] }], { items: [a, b], ticked: new Set() }],
    ['Select all ticks only what may go', found, [{ type: 'selectAll' }], { ticked: new Set([a.path, b.path]) }],
    ['Select all before anything came does nothing', INITIAL_LEFT_BEHIND, [{ type: 'selectAll' }], { ticked: new Set() }],
    ['a tick goes on and comes off', found, [{ type: 'toggle', path: a.path }, { type: 'toggle', path: b.path }, { type: 'toggle', path: a.path }], { ticked: new Set([b.path]) }],
    // A new search after a removal or a rescan: what went, or may no longer go, loses its tick.
    ['a new search keeps ticks only on what is still there', found, [{ type: 'selectAll' }, { type: 'loaded', items: [b, item(a.path, false)] }], { ticked: new Set([b.path]) }],
    ['None unticks all', found, [{ type: 'selectAll' }, { type: 'selectNone' }], { ticked: new Set() }],
    ['busy from the confirmation until the end', found, [{ type: 'removeStarted' }], { removing: true }],
    ['no longer busy after', found, [{ type: 'removeStarted' }, { type: 'removeEnded' }], { removing: false }],
  ])('%s', (_, from, actions, expected) => {
    expect(run(actions, from)).toMatchObject(expected);
  });
});
