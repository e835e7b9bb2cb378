import { describe, expect, it } from 'vitest';
import { platformWords } from '../../platform';
import type { AppDetail, AppInfo, LeftBehind, RelatedPath } from '../../types';
import { initialTicks } from './appsModel';
import {
  freesOnRemoval,
  keepsOwnFiles,
  keepsToItselfText,
  leftBehindQuestion,
  leftBehindRemovedText,
  leftBehindSummary,
  leftBehindTicked,
  leftoversQuestion,
  leftoversRemovedText,
} from './managedModel';

const linux = platformWords('linux');

const app = (extra: Partial<AppInfo> = {}): AppInfo => ({
  name: 'Chromium',
  path: '',
  bundle_id: 'chromium',
  version: '120',
  size: 300_000_000,
  file_count: 100,
  system: false,
  system_reason: null,
  modified: 1_700_000_000,
  source: 'Debian package chromium',
  ...extra,
});
const related = (path: string, size: number, removable = true): RelatedPath => ({ path, kind: 'Settings', size, file_count: 1, removable });
const detail = (extra: Partial<AppInfo> = {}): AppDetail => ({
  app: app(extra),
  related: [related('/h/.config/chromium', 700_000), related('/var/lib/chromium', 50, false), related('/h/.cache/chromium', 1024)],
  total_size: 0,
  remove_with: { command: 'sudo apt remove chromium', appstream_id: 'chromium.desktop' },
});

describe("a package manager's application", () => {
  it.each([
    ['linux', { source: 'Debian package chromium' }, 'Nothing outside the package. This app keeps to itself.'],
    ['linux', { source: '', path: '/opt/tool' }, 'Nothing outside the install folder. This app keeps to itself.'],
    ['windows', { source: '', path: 'C:\\Program Files\\Tool' }, 'Nothing outside the install folder. This app keeps to itself.'],
    // Registered without a folder: there is no folder to be outside of.
    ['windows', { source: '', path: '', bundle_id: '{GUID}' }, 'No leftovers found. This app keeps to itself.'],
    ['darwin', { source: '', path: '/Applications/Tool.app' }, 'Nothing outside the bundle. This app keeps to itself.'],
  ])('on %s, with %j, says %s', (platform, extra, text) => {
    expect(keepsToItselfText(app(extra), platformWords(platform))).toBe(text);
  });

  it('frees only the ticked leftovers, never the application itself', () => {
    const d = detail();
    expect(freesOnRemoval(d, initialTicks(d))).toBe(701_024);
    // The ticks of an entry the rule refuses do not count.
    expect(freesOnRemoval(d, new Set(['/var/lib/chromium']))).toBe(0);
    expect(freesOnRemoval(detail({ source: '', path: '/opt/chromium' }), new Set())).toBe(300_000_000);
    // A registered program without a folder: its own size stays where it is.
    expect(freesOnRemoval(detail({ source: '', path: '', bundle_id: '{GUID}' }), initialTicks(d))).toBe(701_024);
    expect(freesOnRemoval(detail({ system: true }), initialTicks(d))).toBe(0);
  });

  it('asks and reports in words that keep the application installed', () => {
    const d = detail();
    expect(leftoversQuestion(d, initialTicks(d), linux)).toEqual({
      title: 'Remove leftovers of Chromium',
      message:
        'Move 2 leftover items of “Chromium” to the Trash?\n\nChromium itself stays installed; only what it left in your folders goes. ' +
        'This frees about 685 KB. Everything goes to the Trash, so it can be put back until you empty it.',
    });
    expect(leftoversRemovedText('Chromium', 1, 1536, linux)).toBe(
      'Removed 1 leftover item of Chromium and freed 1.5 KB to the Trash. Chromium itself stays installed.',
    );
  });
});

describe('applications whose own files stay', () => {
  it.each<[string, Partial<AppInfo>, boolean]>([
    ['a package manager\'s', { source: 'Debian package vim', path: '' }, true],
    ['registered, no folder', { source: '', path: '', bundle_id: '{GUID}' }, true],
    ['registered, with a folder', { source: '', path: 'C:\\Program Files\\Tool', bundle_id: '{GUID}' }, false],
    ['a folder registered nowhere', { source: '', path: '/opt/tool', bundle_id: '' }, false],
    ['a system entry without a folder', { source: '', path: '', bundle_id: 'KB1', system: true }, false],
  ])('%s: %j keeps its own files: %s', (_what, extra, keeps) => {
    expect(keepsOwnFiles(app(extra))).toBe(keeps);
  });
});

describe('data left behind', () => {
  const item = (path: string, size: number, removable = true): LeftBehind => ({
    path,
    kind: 'Flatpak data',
    origin: 'Flatpak org.gone.App',
    size,
    file_count: 3,
    modified: null,
    removable,
  });
  const items = [item('/h/.var/app/org.gone.App', 3000), item('/h/.config/x', 20, false), item('/h/snap/gone', 1000)];

  it('counts only ticked entries the rule lets go', () => {
    expect(leftBehindTicked(items, new Set())).toEqual({ count: 0, size: 0, paths: [] });
    expect(leftBehindTicked(items, new Set(['/h/.config/x', '/h/snap/gone', '/gone/since']))).toEqual({
      count: 1,
      size: 1000,
      paths: ['/h/snap/gone'],
    });
  });

  it.each<[LeftBehind[] | null, boolean, string]>([
    [null, true, 'Looking…'],
    [null, false, 'Not looked yet'],
    [[], false, 'Nothing found'],
    [[item('/a', 1)], false, '1 item of removed apps'],
    [items, true, '3 items of removed apps'],
  ])('summarises %j while loading=%s as %s', (list, loading, text) => {
    expect(leftBehindSummary(list, loading)).toBe(text);
  });

  it('asks and reports in the platform words', () => {
    expect(leftBehindQuestion(2, 4096, linux)).toBe(
      'Move 2 items left behind by removed applications to the Trash?\n\nThis frees about 4.0 KB. Everything goes to the Trash, so it can be put back until you empty it.',
    );
    expect(leftBehindRemovedText(1, 1024, linux)).toBe('Moved 1 item left behind to the Trash and freed 1.0 KB.');
  });
});
