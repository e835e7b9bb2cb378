import { describe, expect, it } from 'vitest';
import { platformWords } from '../../platform';
import type { AppDetail, AppInfo, RelatedPath } from '../../types';
import {
  appKey,
  appsCountText,
  detailMeta,
  fallbackHue,
  fallbackLetter,
  freesOnUninstall,
  initialTicks,
  allRemovable,
  removedText,
  rowMeta,
  shownApps,
  supportPathsToRemove,
  tickedFigures,
  totalSize,
  uninstallQuestion,
} from './appsModel';

const app = (name: string, size: number, extra: Partial<AppInfo> = {}): AppInfo => ({
  name,
  path: `/opt/${name}`,
  bundle_id: '',
  version: '1.0',
  size,
  file_count: 10,
  system: false,
  system_reason: null,
  modified: 1_700_000_000,
  source: '',
  ...extra,
});

const APPS = [
  app('Zed', 300, { bundle_id: 'dev.zed.Zed' }),
  app('ark', 100, { bundle_id: 'org.kde.ark' }),
  app('Firefox ESR', 900, { path: '', bundle_id: 'firefox-esr', system: true }),
  app('Émile', 300, { bundle_id: 'org.example.emile' }),
  app('Blender', 500, { bundle_id: 'org.blender.Blender' }),
];
const names = (list: AppInfo[]) => list.map((a) => a.name);

describe('shownApps', () => {
  it.each<[string, string, 'size' | 'name', boolean, string[]]>([
    ['largest first, system hidden, equal sizes keep list order', '', 'size', false, ['Blender', 'Zed', 'Émile', 'ark']],
    ['system shown when asked', '', 'size', true, ['Firefox ESR', 'Blender', 'Zed', 'Émile', 'ark']],
    ['by name with the locale, ignoring case and accents in order', '', 'name', false, ['ark', 'Blender', 'Émile', 'Zed']],
    ['a filter on the bundle id alone still finds the app', 'KDE', 'size', false, ['ark']],
    ['the filter ignores surrounding spaces and case', '  bLeNd ', 'size', false, ['Blender']],
    ['a system app found by its package name only with System on', 'firefox-esr', 'size', true, ['Firefox ESR']],
    ['a system app stays hidden with System off, even when it matches', 'firefox', 'size', false, []],
    ['nothing matches', 'nope', 'name', true, []],
  ])('%s', (_, filter, sort, includeSystem, expected) => {
    expect(names(shownApps(APPS, filter, sort, includeSystem))).toEqual(expected);
  });

  it('leaves the listing itself untouched', () => {
    const before = names(APPS);
    shownApps(APPS, '', 'name', true);
    expect(names(APPS)).toEqual(before);
  });

  it('totals the shown sizes', () => {
    expect(totalSize(shownApps(APPS, '', 'size', false))).toBe(1200);
    expect(totalSize([])).toBe(0);
  });
});

describe('appKey', () => {
  it.each([
    ['a path wins', app('A', 1, { path: '/opt/a', bundle_id: 'a' }), '/opt/a'],
    ['a package without a folder goes by its package name', app('B', 1, { path: '', bundle_id: 'b-pkg' }), 'b-pkg'],
    ['neither leaves no key', app('C', 1, { path: '', bundle_id: '' }), ''],
  ])('%s', (_, a, key) => {
    expect(appKey(a)).toBe(key);
  });
});

const related = (path: string, size: number, removable = true): RelatedPath => ({
  path,
  kind: 'Settings',
  size,
  file_count: 1,
  removable,
});
const detail = (extra: Partial<AppInfo> = {}, rel: RelatedPath[] = []): AppDetail => {
  const a = app('Some App', 1000, extra);
  return { app: a, related: rel, total_size: a.size + totalSize(rel), remove_with: null };
};

describe('ticks and what an uninstall sends', () => {
  const rel = [related('/h/.config/x', 200), related('/var/lib/x', 50, false), related('/h/.cache/x', 30), related('/h/.local/share/x', 7)];
  const d = detail({}, rel);

  it('starts with every removable location ticked', () => {
    expect([...initialTicks(d)]).toEqual(['/h/.config/x', '/h/.cache/x', '/h/.local/share/x']);
  });

  it('starts with nothing the core leaves unticked, while Select all may still tick it', () => {
    const stays = detail({ source: 'Debian package' }, [
      { ...related('/h/.config/x', 200), ticked: false, note: 'The app still uses this' },
      { ...related('/tmp/x', 20, false), ticked: false, note: 'In use by chromium (4242)' },
    ]);
    expect([...initialTicks(stays)]).toEqual([]);
    expect([...allRemovable(stays)]).toEqual(['/h/.config/x']);
  });

  it('sends only removable ticked paths, in the answer order, and counts what is ticked', () => {
    const ticked = new Set(['/h/.local/share/x', '/var/lib/x', '/h/.config/x']);
    expect(supportPathsToRemove(d, ticked)).toEqual(['/h/.config/x', '/h/.local/share/x']);
    expect(tickedFigures(d, ticked)).toEqual({ count: 3, size: 257 });
  });

  it('announces the app plus the ticked support, and nothing for a system app', () => {
    expect(freesOnUninstall(d, initialTicks(d))).toBe(1237);
    expect(freesOnUninstall(d, new Set())).toBe(1000);
    const sys = detail({ system: true }, rel);
    expect(freesOnUninstall(sys, initialTicks(sys))).toBe(0);
  });

  it('counts what a location gives back to the disk when the core says it (files it shares stay)', () => {
    const shared = detail({}, [{ ...related('/h/.local/share/store', 900), frees: 300 }, related('/h/.cache/x', 30)]);
    expect(freesOnUninstall(shared, initialTicks(shared))).toBe(1330);
  });
});

describe('texts', () => {
  const linux = platformWords('linux');
  const windows = platformWords('windows');

  it.each<[string, AppDetail, Set<string>, string]>([
    [
      'one support item, singular',
      detail({}, [related('/h/.config/x', 1024 * 1024)]),
      new Set(['/h/.config/x']),
      'Move “Some App” and 1 support item to the Recycle Bin?\n\nThis frees about 1.0 MB. Everything goes to the Recycle Bin, so it can be put back until you empty it.',
    ],
    [
      'nothing ticked, plural zero',
      detail({}, [related('/h/.config/x', 1024 * 1024)]),
      new Set(),
      'Move “Some App” and 0 support items to the Recycle Bin?\n\nThis frees about 1000 B. Everything goes to the Recycle Bin, so it can be put back until you empty it.',
    ],
  ])('asks before an uninstall: %s', (_, d, ticked, message) => {
    expect(uninstallQuestion(d, ticked, windows)).toEqual({ title: 'Uninstall Some App', message });
  });

  it.each<[number | null, string]>([
    [null, 'Not scanned'],
    [0, '0 applications'],
    [1, '1 application'],
    [12, '12 applications'],
  ])('footer count for %s', (n, text) => {
    expect(appsCountText(n)).toBe(text);
  });

  it('reports the removal in the platform words', () => {
    expect(removedText('Some App', 1536, linux)).toBe('Removed Some App and freed 1.5 KB to the Trash.');
  });

  it.each([
    ['a versioned app', app('A', 1, { version: '2.3' }), '2.3'],
    ['an empty version', app('A', 1, { version: '' }), '-'],
    ['a system app', app('A', 1, { system: true, version: '' }), 'System · -'],
    ['a package manager\'s app', app('A', 1, { version: '120', source: 'Debian package chromium' }), '120 · Debian package chromium'],
  ])('row meta of %s', (_, a, meta) => {
    expect(rowMeta(a)).toBe(meta);
  });

  it.each([
    ['one file, singular', app('A', 1, { file_count: 1, version: '2.3' }), /^Version 2\.3 · 1 file · installed \S/],
    ['many files', app('A', 1, { file_count: 1234 }), new RegExp(`^Version 1\\.0 · ${(1234).toLocaleString()} files · installed \\S`)],
    ['no files and no version', app('A', 1, { file_count: 0, version: '' }), /^0 files · installed \S/],
    ['no date', app('A', 1, { file_count: 2, modified: 0 }), /· 2 files · installed -$/],
    // Registered without a folder: nothing was counted, so no count is claimed.
    ['nothing counted', app('A', 1, { path: '', bundle_id: '{G}', file_count: 0 }), /^Version 1\.0 · installed \S/],
  ])('detail meta of %s', (_, a, meta) => {
    expect(detailMeta(a)).toMatch(meta);
  });

  it.each([
    ['  zed ', 'Z'],
    ['', '?'],
    ['   ', '?'],
    ['émile', 'É'],
    ['😀 Party', '😀'],
  ])('fallback letter of %j is %s', (name, letter) => {
    expect(fallbackLetter(name)).toBe(letter);
  });

  it('gives the same hue to the same name and reads whole characters', () => {
    expect(fallbackHue('Zed')).toBe(fallbackHue('Zed'));
    // (0*31+90)%360=90, (90*31+101)%360=11, (11*31+100)%360=81
    expect(fallbackHue('Zed')).toBe(81);
    expect(fallbackHue('')).toBe(0);
    // An astral character counts once, by its first code unit (0xD83D).
    expect(fallbackHue('😀')).toBe(0xd83d % 360);
  });
});
