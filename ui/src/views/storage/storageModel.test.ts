import { describe, expect, it } from 'vitest';
import { platformWords } from '../../platform';
import type { ScanNode } from '../../types';
import {
  dominantCategory,
  emptyMapWords,
  focusAfterMove,
  liesInTrash,
  trashShareText,
  filterByCategory,
  freesOf,
  nextSort,
  pillText,
  placeTargets,
  placesFor,
  removeManyQuestion,
  removeOneQuestion,
  scanningLabel,
  shareText,
  sortRows,
} from './storageModel';

const file = (name: string, size: number, category: number): ScanNode => ({
  name,
  path: `/r/${name}`,
  size,
  is_dir: false,
  file_count: 1,
  category,
});
const dir = (name: string, children: ScanNode[], extra: Partial<ScanNode> = {}): ScanNode => ({
  name,
  path: `/r/${name}`,
  size: children.reduce((s, c) => s + c.size, 0) + (extra.size ?? 0),
  is_dir: true,
  file_count: children.reduce((s, c) => s + c.file_count, 0),
  category: 7,
  children,
  ...extra,
});

describe('dominantCategory', () => {
  it.each<[string, ScanNode[], number]>([
    ['the largest sum wins over the largest single child', [file('a', 50, 0), file('b', 30, 1), file('c', 30, 1)], 1],
    ['a tie goes to the category met first', [file('a', 10, 2), file('b', 10, 0)], 2],
    ['all-zero sums keep the first child', [file('a', 0, 5), file('b', 0, 3)], 5],
    ['a later category must be strictly larger', [file('a', 5, 4), file('b', 2, 1), file('c', 3, 1)], 4],
  ])('%s', (_, children, expected) => {
    expect(dominantCategory(children)).toBe(expected);
  });
});

describe('filterByCategory', () => {
  const tree = dir('root', [
    dir('movies', [file('a.mp4', 900, 0), file('b.mp3', 100, 1)]),
    dir('music', [file('c.mp3', 400, 1)]),
    file('d.mp4', 50, 0),
    // A folder delivered without children is judged by its own category.
    { ...file('deep', 300, 0), is_dir: true, file_count: 7 },
    { ...file('empty', 0, 7), is_dir: true, file_count: 0, children: [] },
  ]);

  it('keeps matching files and recomputes folder totals from what is left', () => {
    const f = filterByCategory(tree, new Set([1]))!;
    expect(f.children!.map((c) => c.name)).toEqual(['movies', 'music']);
    expect(f.children![0]).toMatchObject({ size: 100, file_count: 1, category: 1 });
    expect(f).toMatchObject({ size: 500, file_count: 2, category: 1 });
  });

  it('keeps a childless folder unchanged when its category is chosen', () => {
    const f = filterByCategory(tree, new Set([0]))!;
    expect(f.children!.map((c) => c.name)).toEqual(['movies', 'd.mp4', 'deep']);
    expect(f.children![2]).toBe(tree.children![3]);
    expect(f).toMatchObject({ size: 1250, file_count: 9, category: 0 });
  });

  it('drops folders left empty and answers null when nothing matches', () => {
    expect(filterByCategory(tree, new Set([3]))).toBeNull();
    expect(filterByCategory(tree, new Set())).toBeNull();
  });

  it('leaves the original tree untouched', () => {
    const before = JSON.stringify(tree);
    filterByCategory(tree, new Set([1]));
    expect(JSON.stringify(tree)).toBe(before);
  });
});

describe('list sorting', () => {
  const rows = [file('beta', 10, 0), file('Alpha', 30, 0), file('gamma', 10, 0), { ...file('delta', 20, 0), file_count: 9 }];

  it.each<[string, 'name' | 'size' | 'files', boolean, string[]]>([
    ['size descending keeps equal sizes in order', 'size', true, ['Alpha', 'delta', 'beta', 'gamma']],
    ['size ascending', 'size', false, ['beta', 'gamma', 'delta', 'Alpha']],
    ['names by collation, ignoring case', 'name', false, ['Alpha', 'beta', 'delta', 'gamma']],
    ['files descending', 'files', true, ['delta', 'beta', 'Alpha', 'gamma']],
  ])('%s', (_, key, desc, names) => {
    expect(sortRows(rows, { key, desc }).map((r) => r.name)).toEqual(names);
  });

  it.each<[{ key: 'name' | 'size' | 'files'; desc: boolean }, 'name' | 'size' | 'files', { key: string; desc: boolean }]>([
    [{ key: 'size', desc: true }, 'size', { key: 'size', desc: false }],
    [{ key: 'size', desc: true }, 'name', { key: 'name', desc: false }],
    [{ key: 'name', desc: false }, 'files', { key: 'files', desc: true }],
    [{ key: 'name', desc: false }, 'name', { key: 'name', desc: true }],
  ])('from %o a click on %s gives %o', (from, clicked, to) => {
    expect(nextSort(from, clicked)).toEqual(to);
  });
});

describe('texts', () => {
  it.each([
    [0, 100, ''],
    [4, 1000, '<1%'],
    [5, 1000, '1%'],
    [333, 1000, '33%'],
    [1000, 1000, '100%'],
  ])('share of %d in %d reads "%s"', (bytes, total, text) => {
    expect(shareText(bytes, total)).toBe(text);
  });

  it.each([
    [[], ''],
    [['video'], 'Video Only'],
    [['developer'], 'Developer Only'],
    [['video', 'audio'], '2 Types'],
  ])('pill for %o reads "%s"', (filter, text) => {
    expect(pillText(filter)).toBe(text);
  });

  it('offers no Recycle Bin on Windows and each system its own folders', () => {
    expect(placesFor('windows').map((p) => p.rel)).toEqual([
      'Downloads', 'Desktop', 'Documents', 'Videos', 'Pictures', 'AppData/Local/Temp',
    ]);
    expect(placesFor('linux').map((p) => p.rel)).toEqual([
      'Downloads', 'Desktop', 'Documents', 'Videos', 'Pictures', '.cache', '.local/share/Trash',
    ]);
    expect(placesFor('other').map((p) => p.label)).toEqual([
      'Downloads', 'Desktop', 'Documents', 'Movies', 'Pictures', 'Library caches', 'Trash',
    ]);
  });
});

describe('placeTargets', () => {
  const places = placesFor('linux');
  const targets = (folders: Parameters<typeof placeTargets>[2]) =>
    placeTargets(places, '/home/anna', folders).map((t) => [t.label, t.path, t.missing]);

  it('follows the desktop\'s own folders and marks the missing ones', () => {
    expect(
      targets({
        downloads: { path: '/home/anna/Téléchargements', exists: true },
        desktop: { path: '/home/anna/Bureau', exists: false },
        documents: { path: '/srv/docs', exists: true },
        videos: null,
        pictures: { path: '/home/anna/Images', exists: true },
        trash: { path: '/data/anna/Trash', exists: false },
      }),
    ).toEqual([
      ['Downloads', '/home/anna/Téléchargements', false],
      ['Desktop', '/home/anna/Bureau', true],
      ['Documents', '/srv/docs', false],
      // Unplaced: the folder below the home, offered as before.
      ['Videos', '/home/anna/Videos', false],
      ['Pictures', '/home/anna/Images', false],
      ['Caches', '/home/anna/.cache', false],
      ['Trash', '/data/anna/Trash', true],
    ]);
  });

  it('offers every place below the home before the folders are known', () => {
    expect(targets(null)).toEqual([
      ['Downloads', '/home/anna/Downloads', false],
      ['Desktop', '/home/anna/Desktop', false],
      ['Documents', '/home/anna/Documents', false],
      ['Videos', '/home/anna/Videos', false],
      ['Pictures', '/home/anna/Pictures', false],
      ['Caches', '/home/anna/.cache', false],
      ['Trash', '/home/anna/.local/share/Trash', false],
    ]);
  });

  it('joins Windows places with the backslash, never a mixed path', () => {
    const paths = placeTargets(placesFor('windows'), 'C:\\Users\\anna', null).map((t) => t.path);
    expect(paths).toEqual([
      'C:\\Users\\anna\\Downloads',
      'C:\\Users\\anna\\Desktop',
      'C:\\Users\\anna\\Documents',
      'C:\\Users\\anna\\Videos',
      'C:\\Users\\anna\\Pictures',
      'C:\\Users\\anna\\AppData\\Local\\Temp',
    ]);
  });
});

describe('removal questions', () => {
  const linux = platformWords('linux');
  const windows = platformWords('windows');
  it.each<[string, string]>([
    [removeOneQuestion(file('a.mp4', 3 * 1024 * 1024, 0), windows), 'Move "a.mp4" (3.0 MB) to the Recycle Bin?'],
    [removeManyQuestion([file('a', 1024, 0)], linux), 'Move 1 item to the Trash?\n\nThis frees about 1.0 KB. Everything goes to the Trash, so it can be put back until you empty it.'],
    [removeManyQuestion([file('a', 1024, 0), file('b', 2048, 1)], linux), 'Move 2 items to the Trash?\n\nThis frees about 3.0 KB. Everything goes to the Trash, so it can be put back until you empty it.'],
    [removeOneQuestion({ ...file('a.bin', 3 * 1024 * 1024, 7), links: 3 }, linux), 'Move "a.bin" (3.0 MB) to the Trash?\n\nThis frees about 0 B: the file keeps its other names.'],
    [
      removeOneQuestion(dir('snap', [file('a', 3 * 1024 * 1024, 7)], { frees: 1024 * 1024 }), linux),
      'Move "snap" (3.0 MB) to the Trash?\n\nThis frees about 1.0 MB: some of its files have other names outside it.',
    ],
    [
      removeManyQuestion([{ ...file('a', 2048, 0), links: 2 }, file('b', 1024, 1)], linux),
      'Move 2 items to the Trash?\n\nThis frees about 1.0 KB. Everything goes to the Trash, so it can be put back until you empty it.',
    ],
  ])('%j', (question, expected) => {
    expect(question).toBe(expected);
  });
});

describe('the trash in the Storage view', () => {
  it.each([
    ['/h/.local/share/Trash', true],
    ['/h/.local/share/Trash/files/a.txt', true],
    ['/media/usb/.Trash-1000/files', true],
    ['/h/.local/share/Trash2', false],
    ['/h/.local/share', false],
    ['C:\\$Recycle.Bin\\S-1', true],
  ])('%s lies in a trash folder: %s', (path, inside) => {
    expect(liesInTrash(path, ['/h/.local/share/Trash', '/media/usb/.Trash-1000', 'C:\\$Recycle.Bin', ''])).toBe(inside);
  });

  it.each([
    [0, 100, '0%'],
    [1, 10_000, '<0.1%'],
    [4, 1000, '0.4%'],
    [123, 1000, '12%'],
    [5, 0, '0%'],
  ])('%d bytes of %d used is %s', (bytes, used, text) => {
    expect(trashShareText(bytes, used)).toBe(text);
  });
});

describe('emptyMapWords', () => {
  const small = (name: string, size: number) => ({ ...file(name, size, 7), path: `/r/d/${name}` });
  it('says nothing while the map draws a tile', () => {
    expect(emptyMapWords(dir('d', [file('a', 10, 7)]), 1)).toBeNull();
  });
  it.each<[string, ScanNode, string, string | null]>([
    ['a file opened as a folder', { ...file('passwd', 3000, 7), path: '/etc/passwd' }, 'passwd is a file, not a folder', 'reveal'],
    ['children all too small to draw', dir('d', [small('a', 70_000), small('b', 80_000)]), '2 items too small to draw', 'list'],
    ['children that are all empty', dir('d', [dir('x', []), dir('y', [])]), '2 items, all empty', 'list'],
    ['small files the scan kept no tile for', dir('d', [], { size: 5000, file_count: 7 } as Partial<ScanNode>), '7 small files', 'reveal'],
    ['an empty folder', dir('d', []), 'This folder is empty', null],
  ])('%s', (_, root, title, offer) => {
    const said = emptyMapWords(root, 0);
    expect(said?.title).toBe(title);
    expect(said?.offer).toBe(offer);
  });
  it('gives the size of what is too small', () => {
    expect(emptyMapWords(dir('d', [], { size: 5000, file_count: 7 } as Partial<ScanNode>), 0)?.hint).toMatch(/^4\.9 KB in all/);
  });
});

describe('freesOf', () => {
  it.each<[string, ScanNode, number]>([
    ['a file with one name frees its size', file('a', 500, 0), 500],
    ['one name of a file with three frees nothing', { ...file('a', 500, 0), links: 3 }, 0],
    ['a folder frees what the core says', dir('d', [file('a', 500, 0)], { frees: 200 }), 200],
    ['a folder from an answer without the figure frees its size', dir('d', [file('a', 500, 0)]), 500],
  ])('%s', (_, node, expected) => {
    expect(freesOf(node)).toBe(expected);
  });
});

describe('the folder the header names while a scan runs', () => {
  it.each([
    ['a folder by its own name', '/home/u/Music', 'Music'],
    ['a trailing separator left aside', '/home/u/Music/', 'Music'],
    ['a Windows folder', 'C:\\Users\\u\\Videos', 'Videos'],
    ['the root by its path', '/', '/'],
    ['a drive root by its letter', 'C:\\', 'C:'],
    ['the whole computer in words', '', 'the whole computer'],
  ])('%s', (_, path, label) => {
    expect(scanningLabel(path, 'computer')).toBe(label);
  });
});

describe('where the keyboard focus goes when the trail changes', () => {
  const kept = { path: '/h/b', index: 1 };
  it.each<[string, string[], string[], { path: string | null; index: number }]>([
    ['a rescan of the same folder keeps it', ['/h', '/h/a'], ['/h', '/h/a'], kept],
    ['going up lands on the folder left', ['/h', '/h/a', '/h/a/x'], ['/h'], { path: '/h/a', index: 0 }],
    ['a zoom starts at the first', ['/h'], ['/h', '/h/a'], { path: null, index: 0 }],
    ['another folder starts at the first', ['/h'], ['/other'], { path: null, index: 0 }],
    ['the first scan starts at the first', [], ['/h'], { path: null, index: 0 }],
  ])('%s', (_, before, after, expected) => {
    expect(focusAfterMove(before, after, kept)).toEqual(expected);
  });
});
