import { describe, expect, it } from 'vitest';
import { platformWords } from '../../platform';
import type { JunkGroup, JunkItem, JunkScanResult } from '../../types';
import {
  ageText,
  cleanQuestion,
  cleanedText,
  elapsedText,
  filesText,
  groupLine,
  groupToggleLabel,
  itemName,
  reclaimableText,
  selectOlderThan,
  selectedText,
  selection,
  sortedItems,
  shownAfterScan,
  tickedItems,
  tidyText,
  toggleGroup,
  toggleTick,
} from './devModel';

const linux = platformWords('linux');
const windows = platformWords('windows');
const mac = platformWords('darwin');
const MB = 1024 * 1024;

const item = (path: string, size: number, refetch = false, file_count = 1, modified: number | null = null): JunkItem => ({
  path,
  kind: '',
  size,
  file_count,
  note: '',
  refetch,
  modified,
});
const group = (kind: string, items: JunkItem[], refetch = false): JunkGroup => ({
  kind,
  note: `${kind} note.`,
  refetch,
  total: items.reduce((s, i) => s + i.size, 0),
  items,
});

// Two groups; the npm cache is downloaded again, the build output is not.
const modules = group('node_modules', [item('/h/web/node_modules', 30 * MB, true), item('/h/api/node_modules', 10 * MB, true)], true);
const target = group('Cargo target', [item('/h/rs/target', 20 * MB), item('/h/rs2/target', 5 * MB)]);
const result: JunkScanResult = { groups: [modules, target], total: 65 * MB, elapsed_ms: 1234 };

describe('ticks', () => {
  it('counts ticks across every group, in result order, ignoring paths the result no longer has', () => {
    const ticked = new Set(['/h/rs2/target', '/h/web/node_modules', '/h/gone']);
    expect(tickedItems(result, ticked).map((i) => i.path)).toEqual(['/h/web/node_modules', '/h/rs2/target']);
    expect(selection(result, ticked)).toEqual({ count: 2, size: 35 * MB });
    expect(selection(null, ticked)).toEqual({ count: 0, size: 0 });
    expect(toggleTick(toggleTick(ticked, '/h/rs/target'), '/h/rs/target')).toEqual(ticked);
  });

  it('counts what a folder gives back to the disk when the core says it (a store linked from projects)', () => {
    const store = { ...item('/h/.local/share/pnpm/store', 24 * MB), frees: 8 * MB };
    const linked: JunkScanResult = { groups: [group('pnpm store', [store])], total: 24 * MB, elapsed_ms: 1 };
    expect(selection(linked, new Set([store.path]))).toEqual({ count: 1, size: 8 * MB });
  });

  it('select all ticks one group only, deselect all unticks it, other groups keep their ticks', () => {
    const start = new Set(['/h/rs/target', '/h/web/node_modules']);
    expect(groupToggleLabel(modules, start, NOW)).toBe('Select all');
    const all = toggleGroup(modules, start, NOW);
    expect([...all].sort()).toEqual(['/h/api/node_modules', '/h/rs/target', '/h/web/node_modules']);
    expect(groupToggleLabel(modules, all, NOW)).toBe('Deselect all');
    expect(groupToggleLabel(target, all, NOW)).toBe('Select all');
    expect([...toggleGroup(modules, all, NOW)]).toEqual(['/h/rs/target']);
    expect(groupToggleLabel(group('empty', []), new Set(), NOW)).toBe('Select all');
  });
});

const NOW = 1_800_000_000;
const DAY = 86_400;
// One group of every age that matters, largest first as the core sends it.
const aged = group('aged', [
  item('/h/year', 50, false, 1, NOW - 400 * DAY),
  item('/h/unknown', 40, false, 1, null),
  item('/h/fresh', 30, false, 1, NOW - 3600),
  item('/h/ninety', 20, false, 1, NOW - 90 * DAY),
  item('/h/months', 10, false, 1, NOW - 100 * DAY),
  item('/h/ahead', 5, false, 1, NOW + 10 * DAY),
]);

describe('ages', () => {
  it.each([
    [NOW - 3600, 'in use now'],
    [NOW - DAY + 1, 'in use now'],
    [NOW + 10 * DAY, 'in use now'],
    [NOW - DAY, 'last changed 1 day ago'],
    [NOW - 6 * DAY, 'last changed 6 days ago'],
    [NOW - 15 * DAY, 'last changed 2 weeks ago'],
    [NOW - 245 * DAY, 'last changed 8 months ago'],
    [NOW - 400 * DAY, 'last changed 1 year ago'],
    [NOW - 3 * 365 * DAY, 'last changed 3 years ago'],
    [0, 'last changed 57 years ago'],
    [null, 'age unknown'],
  ])('a row changed at %s reads "%s"', (modified, text) => {
    expect(ageText(item('/x', 1, false, 1, modified), NOW)).toBe(text);
  });

  it.each([
    [30, ['/h/year', '/h/ninety', '/h/months']],
    // Exactly ninety days is not older than ninety days.
    [90, ['/h/year', '/h/months']],
    [365, ['/h/year']],
  ])('"Select older than" %i days ticks exactly the older items of the group', (days, ticked) => {
    // A young item ticked before is unticked; another group's tick stays.
    const next = selectOlderThan(aged, new Set(['/h/fresh', '/other/group']), days, NOW);
    expect([...next].sort()).toEqual(['/other/group', ...ticked].sort());
  });

  it('never ticks what is in use now by "Select all", and calls the rest all ticked', () => {
    const all = toggleGroup(aged, new Set(), NOW);
    expect([...all].sort()).toEqual(['/h/months', '/h/ninety', '/h/unknown', '/h/year']);
    expect(groupToggleLabel(aged, all, NOW)).toBe('Deselect all');
    expect([...toggleGroup(aged, all, NOW)]).toEqual([]);
    // Ticked by hand, an item in use goes with "Deselect all" too.
    const byHand = toggleGroup(aged, new Set(['/h/fresh']), NOW);
    expect(groupToggleLabel(aged, byHand, NOW)).toBe('Deselect all');
    expect([...toggleGroup(aged, byHand, NOW)]).toEqual([]);
    const onlyInUse = group('busy', [item('/h/now', 1, false, 1, NOW)]);
    expect([...toggleGroup(onlyInUse, new Set(), NOW)]).toEqual([]);
    expect(groupToggleLabel(onlyInUse, new Set(), NOW)).toBe('Select all');
  });

  it('sorts by size as sent, or oldest first with unknown ages last', () => {
    expect(sortedItems(aged.items, 'size').map((i) => i.path)).toEqual(aged.items.map((i) => i.path));
    expect(sortedItems(aged.items, 'age').map((i) => i.path)).toEqual(['/h/year', '/h/months', '/h/ninety', '/h/fresh', '/h/ahead', '/h/unknown']);
  });
});

describe('the shown group after a scan', () => {
  it.each([
    ['keeps a kind that is still there', 'Cargo target', 'Cargo target'],
    ['falls back to the largest group when the kind has gone', 'Gradle cache', 'node_modules'],
    ['shows the largest group when none was shown', null, 'node_modules'],
  ])('%s', (_, before, after) => {
    expect(shownAfterScan(result, before)).toBe(after);
  });

  it('shows none when the scan found nothing', () => {
    expect(shownAfterScan({ groups: [], total: 0, elapsed_ms: 3 }, 'node_modules')).toBeNull();
  });
});

describe('texts', () => {
  it.each([
    ['/home/u/web/node_modules', 'web/node_modules'],
    ['/home/u/AppData/Local/Temp/NuGetScratch', 'Temp/NuGetScratch'],
    // A Windows path in its own separator, whatever a folder name holds.
    ['C:\\Users\\u\\web\\node_modules', 'web\\node_modules'],
    ['C:\\Users\\u\\AppData\\Local\\Temp', 'Local\\Temp'],
    ['C:\\Users\\u\\AppData/Local/Temp', 'Local\\Temp'],
    ['/home/u/odd\\name', 'u/odd\\name'],
    ['/target', '/target'],
  ])('item name of %s', (path, name) => {
    expect(itemName(path)).toBe(name);
  });

  it('words counts with the right noun', () => {
    expect(reclaimableText(1)).toBe('across 1 kind of build output and cache');
    expect(reclaimableText(3)).toBe('across 3 kinds of build output and cache');
    expect(groupLine(group('one', [item('/a', 1)]), new Set())).toBe('1 folder');
    expect(groupLine(target, new Set(['/h/rs/target']))).toBe('2 folders · 1 picked');
    expect(filesText(group('one', [item('/a', 1)]))).toBe('1 file');
    expect(filesText(group('many', [item('/a', 1, false, 1200), item('/b', 1, false, 34)]))).toBe(`${(1234).toLocaleString()} files`);
    expect(filesText(group('none', []))).toBe('0 files');
    expect(selectedText(0)).toBe('Nothing selected');
    expect(selectedText(2)).toBe('2 selected');
    expect(elapsedText(1234)).toBe('scanned in 1.2s');
    expect(elapsedText(40)).toBe('scanned in 0.0s');
  });

  it.each([
    ['other', mac, 'Nothing to clean. Your Mac is tidy.'],
    ['windows', windows, 'Nothing to clean. Your PC is tidy.'],
    // Inside a sentence the machine is not a label: no capital.
    ['linux', linux, 'Nothing to clean. Your computer is tidy.'],
  ])('names the %s machine in the empty text', (_, words, text) => {
    expect(tidyText(words)).toBe(text);
  });
});

describe('the clean', () => {
  it('asks without the download paragraph when nothing ticked is downloaded again', () => {
    expect(cleanQuestion([target.items[0]], linux)).toBe(
      'Move 1 folder to the Trash?\n\nThis frees about 20 MB. Everything here is rebuilt or re-downloaded by the tool that made it, and it all goes to the Trash, so nothing is gone until you empty it.',
    );
  });

  it('adds the download paragraph counting the folders that are downloaded again', () => {
    const items = tickedItems(result, new Set(['/h/web/node_modules', '/h/rs/target', '/h/api/node_modules']));
    expect(cleanQuestion(items, windows)).toBe(
      'Move 3 folders to the Recycle Bin?\n\nThis frees about 60 MB. Everything here is rebuilt or re-downloaded by the tool that made it, and it all goes to the Recycle Bin, so nothing is gone until you empty it.\n\n2 of them will need downloading again, so the next build will be slower and will need a network connection.',
    );
  });

  it('announces what was freed', () => {
    expect(cleanedText(1536, 1, linux)).toBe('Freed 1.5 KB to the Trash from 1 folder.');
    expect(cleanedText(0, 4, windows)).toBe('Freed 0 B to the Recycle Bin from 4 folders.');
  });
});
