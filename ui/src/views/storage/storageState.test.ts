import { describe, expect, it } from 'vitest';
import type { ScanNode, ScanResult } from '../../types';
import {
  currentFolder,
  INITIAL_STORAGE,
  isScanning,
  shownFolder,
  storageReducer,
  tickedChildren,
  type StorageAction,
  type StorageData,
} from './storageState';

const node = (path: string, size: number, extra: Partial<ScanNode> = {}): ScanNode => ({
  name: path.split('/').pop() ?? path,
  path,
  size,
  is_dir: false,
  file_count: 1,
  category: 7,
  ...extra,
});
const dir = (path: string, children: ScanNode[]): ScanNode =>
  node(path, children.reduce((s, c) => s + c.size, 0), { is_dir: true, children, file_count: children.length });

// Video is category 0, document 3.
const clip = node('/h/Videos/clip.mp4', 500, { category: 0 });
const notes = node('/h/Docs/notes.txt', 20, { category: 3 });
const videos = dir('/h/Videos', [clip]);
const docs = dir('/h/Docs', [notes]);
const home = dir('/h', [videos, docs]);
const result: ScanResult = { tree: home, categories: [], elapsed_ms: 5 };

const run = (actions: StorageAction[], from: StorageData = INITIAL_STORAGE) => actions.reduce(storageReducer, from);
const info = { kind: 'info', text: 'Freed 1 KB.' } as const;

describe('the busy count', () => {
  it.each<[string, StorageAction['type'][], boolean]>([
    ['idle at first', [], false],
    ['busy while a scan runs', ['busy'], true],
    ['still busy when one of two scans ends', ['busy', 'busy', 'idle'], true],
    ['idle once the last one ends', ['busy', 'busy', 'idle', 'idle'], false],
    ['an extra end never makes it negative, so the next scan is busy again', ['idle', 'busy'], true],
  ])('%s', (_, types, busy) => {
    expect(isScanning(run(types.map((type) => ({ type }) as StorageAction)))).toBe(busy);
  });
});

describe('scans and zooms', () => {
  const scanned = run([{ type: 'scanStarted', path: '/home/u', keepMessage: false }, { type: 'scanned', result }]);

  it.each<[string, StorageAction[], (s: StorageData) => unknown, unknown]>([
    ['a scan shows its folder alone', [], (s) => s.stack.map((n) => n.path), ['/h']],
    ['zooming into a folder with children stacks it', [{ type: 'zoomed', node: videos }], (s) => s.stack.map((n) => n.path), ['/h', '/h/Videos']],
    [
      'a folder scanned alone is stacked when its scan answers',
      [{ type: 'zoomStarted', path: '/home/u/docs' }, { type: 'zoomScanned', tree: docs }],
      (s) => currentFolder(s)?.path,
      '/h/Docs',
    ],
    ['going to a level above drops the ones below', [{ type: 'zoomed', node: videos }, { type: 'goTo', depth: 0 }], (s) => s.stack.length, 1],
    ['going to the current level keeps the stack', [{ type: 'zoomed', node: videos }, { type: 'goTo', depth: 1 }], (s) => s.stack.length, 2],
    ['going to another level unticks everything', [{ type: 'tick', ticked: new Set(['/h/Docs']) }, { type: 'goTo', depth: 0 }], (s) => s.ticked.size, 0],
    ['a zoom lets go of the selection', [{ type: 'select', node: docs }, { type: 'zoomed', node: videos }], (s) => s.selected, null],
    ['a new scan lets go of the selection', [{ type: 'select', node: docs }, { type: 'scanStarted', path: '/home/u', keepMessage: true }], (s) => s.selected, null],
    ['a new scan clears the banner', [{ type: 'message', message: info }, { type: 'scanStarted', path: '/home/u', keepMessage: false }], (s) => s.message, null],
    ['the rescan after a removal keeps it', [{ type: 'message', message: info }, { type: 'scanStarted', path: '/home/u', keepMessage: true }], (s) => s.message, info],
  ])('%s', (_, actions, read, expected) => {
    expect(read(run(actions, scanned))).toEqual(expected);
  });
});

describe('the category filter', () => {
  it.each<[string, StorageAction[], string[]]>([
    ['a key is added in the order chosen', [{ type: 'toggleCategory', key: 'video' }, { type: 'toggleCategory', key: 'document' }], ['video', 'document']],
    ['choosing a key again takes it out', [{ type: 'toggleCategory', key: 'video' }, { type: 'toggleCategory', key: 'video' }], []],
    ['clearing takes every key out', [{ type: 'toggleCategory', key: 'video' }, { type: 'clearFilter' }], []],
  ])('%s', (_, actions, filter) => {
    expect(run(actions).filter).toEqual(filter);
  });

  it('lets go of the selection when the filter changes', () => {
    expect(run([{ type: 'select', node: clip }, { type: 'toggleCategory', key: 'video' }]).selected).toBeNull();
  });

  it.each<[string, string[], string[] | null]>([
    ['no filter shows the folder as it is', [], ['/h/Videos', '/h/Docs']],
    ['a filter keeps the folders holding its files', ['video'], ['/h/Videos']],
    ['a key the page does not know matches nothing', ['nonsense'], null],
  ])('%s', (_, filter, paths) => {
    const shown = shownFolder(home, filter);
    expect(shown ? (shown.children ?? []).map((c) => c.path) : null).toEqual(paths);
  });
});

describe('ticks', () => {
  it('counts only the current folder’s children, in their order', () => {
    const ticked = new Set(['/h/Docs', '/elsewhere', '/h/Videos']);
    expect(tickedChildren(home, ticked).map((c) => c.path)).toEqual(['/h/Videos', '/h/Docs']);
    expect(tickedChildren(null, ticked)).toEqual([]);
  });
});
