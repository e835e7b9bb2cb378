import { describe, expect, it } from 'vitest';
import {
  normaliseTree,
  readAppDetail,
  readAppIcons,
  readApplications,
  readJunkScanResult,
  readKillAnswer,
  readLeftBehind,
  readProcessMetrics,
  readScanResult,
  readSearchResult,
  readSoftwareManager,
  readSystemStats,
  readUserFolders,
} from './commands';
import type { SearchHit } from './types';

const hit = (name: string, size: number, category: number): SearchHit => ({
  name,
  path: `/home/ana/${name}`,
  size,
  is_dir: false,
  category,
  modified: 1_700_000_000,
});

describe('readSearchResult', () => {
  it.each<[string, unknown]>([
    ['null', null],
    ['a text', 'oops'],
    ['an object without hits', { scanned: 3 }],
    ['hits that are not a list', { hits: {} }],
  ])('refuses %s', (_, value) => {
    expect(() => readSearchResult(value)).toThrow();
  });

  it('keeps the hits and reads missing figures as nothing found, not cut short', () => {
    const hits = [hit('a.txt', 1, 3)];
    expect(readSearchResult({ hits })).toEqual({ hits, scanned: 0, truncated: false });
    expect(readSearchResult({ hits, scanned: 4000, truncated: true })).toEqual({ hits, scanned: 4000, truncated: true });
  });
});

describe('normaliseTree', () => {
  it('turns a malformed answer into a tree the view can draw', () => {
    const t = normaliseTree({
      name: 'r',
      path: '/r',
      size: '12',
      is_dir: true,
      file_count: 2,
      category: 99,
      children: [{ name: 'a', path: '/r/a', size: 12, is_dir: false, file_count: 1, category: 2 }, 'junk', { name: 'x' }],
    })!;
    expect(t).toMatchObject({ size: 12, category: 7 });
    expect(t.children).toEqual([{ name: 'a', path: '/r/a', size: 12, is_dir: false, file_count: 1, category: 2 }]);
  });

  it.each([[null], ['text'], [{ name: 'no path' }]])('answers null for %o', (v) => {
    expect(normaliseTree(v)).toBeNull();
  });

  it("keeps a file's names and a folder's freed bytes when they say something", () => {
    const t = normaliseTree({
      path: '/r',
      is_dir: true,
      frees: 0,
      children: [
        { path: '/r/a', links: 13 },
        { path: '/r/b', links: 1 },
        { path: '/r/c', links: 'x' },
      ],
    })!;
    expect(t.frees).toBe(0);
    expect(t.children!.map((c) => c.links)).toEqual([13, undefined, undefined]);
  });

  it('leaves children out when none are usable and survives a very deep chain', () => {
    expect(normaliseTree({ path: '/e', children: {} })!.children).toBeUndefined();
    let raw: Record<string, unknown> = { path: '/leaf', size: 1 };
    for (let i = 0; i < 20000; i++) raw = { path: `/d${i}`, is_dir: true, children: [raw] };
    let depth = 0;
    for (let n = normaliseTree(raw); n?.children; n = n.children[0]) depth++;
    expect(depth).toBe(20000);
  });
});

describe('readScanResult', () => {
  it.each([[null], [{ categories: [] }], [{ tree: 'x' }]])('refuses %o with the banner text', (v) => {
    expect(() => readScanResult(v)).toThrow('Unexpected answer from scan_directory');
  });

  it('keeps well-formed category totals and reads missing figures as zero', () => {
    const r = readScanResult({
      tree: { path: '/r' },
      categories: [{ key: 'video', bytes: 5, count: 1 }, { key: 3 }, null, { key: 'audio' }],
    });
    expect(r.categories).toEqual([
      { key: 'video', bytes: 5, count: 1 },
      { key: 'audio', bytes: 0, count: 0 },
    ]);
    expect(r.elapsed_ms).toBe(0);
  });
});

describe('application readers', () => {
  it('reads a listing, filling gaps and dropping what is not an application', () => {
    const apps = readApplications([
      { name: 'Zed', path: '/opt/zed', bundle_id: 'dev.zed', version: '1', size: 10, file_count: 2, system: false, modified: 5 },
      { name: 'Firefox', path: '', bundle_id: 'firefox-esr', version: '', size: 7, file_count: 0, system: true, system_reason: 'os', modified: null, source: 'Debian package firefox-esr' },
      // A reason is kept only for a system application, and only one the page knows.
      { name: 'Hidden', path: '', bundle_id: 'h', system: true, system_reason: 'sideways' },
      { name: 'Plain', path: '', bundle_id: 'p', system: false, system_reason: 'update' },
      null,
      'junk',
    ]);
    expect(apps).toEqual([
      { name: 'Zed', path: '/opt/zed', bundle_id: 'dev.zed', version: '1', size: 10, file_count: 2, system: false, system_reason: null, modified: 5, source: '' },
      {
        name: 'Firefox',
        path: '',
        bundle_id: 'firefox-esr',
        version: '',
        size: 7,
        file_count: 0,
        system: true,
        system_reason: 'os',
        modified: null,
        source: 'Debian package firefox-esr',
      },
      { name: 'Hidden', path: '', bundle_id: 'h', version: '', size: 0, file_count: 0, system: true, system_reason: null, modified: null, source: '' },
      { name: 'Plain', path: '', bundle_id: 'p', version: '', size: 0, file_count: 0, system: false, system_reason: null, modified: null, source: '' },
    ]);
    expect(() => readApplications({})).toThrow();
  });

  it('reads a detail and refuses one without its application', () => {
    const d = readAppDetail({
      app: { name: 'Zed', path: '/opt/zed', bundle_id: '', version: '', size: 10, file_count: 2, system: false, modified: null },
      related: [{ path: '/h/.config/zed', kind: 'Settings', size: 4, file_count: 1, removable: true }, { kind: 'no path' }],
      total_size: 14,
    });
    // Without the members a newer core adds, a removable entry starts ticked.
    expect(d.related).toEqual([{ path: '/h/.config/zed', kind: 'Settings', size: 4, file_count: 1, removable: true, ticked: true, note: '' }]);
    expect(d.total_size).toBe(14);
    expect(d.remove_with).toBeNull();
    expect(d.uninstall_block).toBeNull();
    const held = readAppDetail({
      app: { name: 'Zed', path: '/opt/zed' },
      related: [
        { path: '/tmp/zed', kind: 'Temporary files', size: 1, file_count: 1, removable: false, ticked: false, note: 'In use by zed (42)' },
        { path: '/h/.config/zed', kind: 'Settings', size: 1, file_count: 1, removable: true, ticked: false, note: 'The app still uses this' },
      ],
      uninstall_block: 'Installed for all users: removing it needs an administrator.',
    });
    expect(held.related.map((r) => [r.ticked, r.note])).toEqual([
      [false, 'In use by zed (42)'],
      [false, 'The app still uses this'],
    ]);
    expect(held.uninstall_block).toBe('Installed for all users: removing it needs an administrator.');
    expect(() => readAppDetail({ related: [] })).toThrow();
  });

  it('reads how the system removes a managed application, without an empty command', () => {
    const app = { name: 'Vim', path: '', bundle_id: 'vim', source: 'Debian package vim' };
    expect(readAppDetail({ app, remove_with: { command: 'sudo apt remove vim', appstream_id: 'vim.desktop' } }).remove_with).toEqual({
      command: 'sudo apt remove vim',
      appstream_id: 'vim.desktop',
    });
    expect(readAppDetail({ app, remove_with: { command: 'sudo apt remove vim', appstream_id: null } }).remove_with).toEqual({
      command: 'sudo apt remove vim',
      appstream_id: null,
    });
    expect(readAppDetail({ app, remove_with: { command: '' } }).remove_with).toBeNull();
    expect(readAppDetail({ app, remove_with: { command: '', appstream_id: '' } }).remove_with).toBeNull();
    // A registered program without a folder: no command, the system's list of installed apps.
    expect(readAppDetail({ app, remove_with: { command: '', appstream_id: 'ms-settings:appsfeatures' } }).remove_with).toEqual({
      command: '',
      appstream_id: 'ms-settings:appsfeatures',
    });
  });

  it('reads data left behind and the software manager', () => {
    expect(
      readLeftBehind([
        { path: '/h/.var/app/org.x', kind: 'Flatpak data', origin: 'Flatpak org.x', size: 5, file_count: 2, modified: null, removable: true },
        { kind: 'no path' },
      ]),
    ).toEqual([{ path: '/h/.var/app/org.x', kind: 'Flatpak data', origin: 'Flatpak org.x', size: 5, file_count: 2, modified: null, removable: true, note: '' }]);
    expect(() => readLeftBehind(null)).toThrow();
    expect(readSoftwareManager({ id: 'org.gnome.Software.desktop', name: 'Software' })).toEqual({ id: 'org.gnome.Software.desktop', name: 'Software' });
    expect(readSoftwareManager(null)).toBeNull();
    expect(readSoftwareManager({ id: '' })).toBeNull();
  });

  it('keeps only image sources from the icons answer', () => {
    expect(readAppIcons({ '/opt/zed': 'data:image/png;base64,AA', bad: 3, empty: '' })).toEqual({ '/opt/zed': 'data:image/png;base64,AA' });
    expect(readAppIcons(null)).toEqual({});
  });
});

describe('readJunkScanResult', () => {
  it('keeps the order of groups and items, fills gaps and drops what has no path or kind', () => {
    const r = readJunkScanResult({
      groups: [
        {
          kind: 'node_modules',
          note: 'npm packages.',
          refetch: true,
          total: 30,
          items: [
            { path: '/h/a/node_modules', kind: 'node_modules', size: 20, file_count: 4, note: 'n', refetch: true, modified: 1_700_000_000 },
            { path: '/h/b/node_modules', size: '10' },
            { kind: 'node_modules', size: 5 },
            null,
          ],
        },
        { note: 'no kind', items: [] },
        { kind: 'Cargo target', total: 3 },
      ],
      total: 33,
      elapsed_ms: 1234,
    });
    expect(r.groups.map((g) => g.kind)).toEqual(['node_modules', 'Cargo target']);
    expect(r.groups[0].items).toEqual([
      { path: '/h/a/node_modules', kind: 'node_modules', size: 20, file_count: 4, note: 'n', refetch: true, modified: 1_700_000_000 },
      { path: '/h/b/node_modules', kind: '', size: 10, file_count: 0, note: '', refetch: false, modified: null },
    ]);
    expect(r.groups[1]).toEqual({ kind: 'Cargo target', note: '', refetch: false, total: 3, items: [] });
    expect([r.total, r.elapsed_ms]).toEqual([33, 1234]);
    expect(() => readJunkScanResult({ total: 3 })).toThrow();
    expect(() => readJunkScanResult('No home directory')).toThrow();
  });

  it.each([
    [0, 0],
    [1_700_000_000, 1_700_000_000],
    [null, null],
    [-5, null],
    ['1700000000', null],
    [Number.NaN, null],
  ])('reads an item changed at %s as %s', (modified, read) => {
    const r = readJunkScanResult({ groups: [{ kind: 'k', items: [{ path: '/p', modified }] }] });
    expect(r.groups[0].items[0].modified).toBe(read);
  });
});

describe('readUserFolders', () => {
  it('reads each folder and its flag, and counts anything else as unplaced', () => {
    expect(
      readUserFolders({
        downloads: { path: '/home/anna/Téléchargements', exists: true },
        desktop: { path: '/home/anna/Bureau', exists: false },
        documents: null,
        videos: { path: 'Videos', exists: true },
        pictures: { path: '/home/anna/Images', exists: 'yes' },
        extra: { path: '/x', exists: true },
      }),
    ).toEqual({
      downloads: { path: '/home/anna/Téléchargements', exists: true },
      desktop: { path: '/home/anna/Bureau', exists: false },
      documents: null,
      videos: null,
      pictures: { path: '/home/anna/Images', exists: false },
      trash: null,
    });
  });

  it.each([null, 'oops', 3])('reads %j as no folders placed', (v) => {
    expect(Object.values(readUserFolders(v))).toEqual([null, null, null, null, null, null]);
  });

  it.each([
    ['C:\\Users\\ana\\Downloads', true],
    ['d:/Data/Downloads', true],
    ['\\\\server\\share\\ana', true],
    ['C:Downloads', false],
    ['Downloads\\ana', false],
  ])('takes the Windows folder %j as placed: %j', (path, placed) => {
    const r = readUserFolders({ downloads: { path, exists: true } });
    expect(r.downloads).toEqual(placed ? { path, exists: true } : null);
  });
});

describe('system readers', () => {
  it('reads a sample, keeping null battery members null and ranking unknown CPU as 0', () => {
    const s = readSystemStats({
      cpu: { usage: 12.5, per_core: [10, 15], core_count: 2, brand: 'Ryzen', load_avg: [0.5, 0.25, 0.125] },
      memory: { total: 16, used: 4, available: 12, swap_total: 0, swap_used: 0 },
      network: { rx_rate: 1, tx_rate: 2, rx_total: 3, tx_total: 4 },
      battery: { percent: 50, charging: true, plugged_in: true, fully_charged: false, cycle_count: null, watts: -3.5, adapter_name: '' },
      processes: [
        { pid: 7, name: 'sh', cpu: null, memory: 9, user: null, killable: true },
        { pid: 8, name: 'WebKitWebProcess', cpu: 1, memory: 9, user: 'ana', killable: false, helper: true },
        { name: 'no pid' },
      ],
      host: { name: 'box', os: 'Debian', kernel: '6.1', arch: 'x86_64', uptime: 60 },
    });
    expect(s.cpu.load_avg).toEqual([0.5, 0.25, 0.125]);
    expect(s.battery).toMatchObject({ percent: 50, charging: true, cycle_count: null, watts: -3.5, voltage: null, adapter_name: null });
    expect(s.processes).toEqual([
      { pid: 7, name: 'sh', cpu: 0, memory: 9, user: null, killable: true, helper: false },
      { pid: 8, name: 'WebKitWebProcess', cpu: 1, memory: 9, user: 'ana', killable: false, helper: true },
    ]);
  });

  it('survives missing parts and refuses what is not a sample', () => {
    const s = readSystemStats({ battery: null });
    expect(s.battery).toBeNull();
    expect(s.cpu).toEqual({ usage: 0, per_core: [], core_count: 0, brand: '', load_avg: [0, 0, 0] });
    expect(s.processes).toEqual([]);
    expect(() => readSystemStats(null)).toThrow();
    expect(() => readSystemStats([])).toThrow();
  });

  it('reads metric rows in order and a kill answer as success or its refusal', () => {
    expect(readProcessMetrics([{ pid: 3, name: 'a', value: 1.5 }, 'junk', { pid: 4, name: 'b', rx_rate: 10 }], 'x')).toEqual([
      { pid: 3, name: 'a', value: 1.5, rx: 0, tx: 0, rx_rate: 0, tx_rate: 0 },
      { pid: 4, name: 'b', value: null, rx: 0, tx: 0, rx_rate: 10, tx_rate: 0 },
    ]);
    expect(() => readProcessMetrics({}, 'process_network')).toThrow('Unexpected answer to process_network');
    expect(() => readKillAnswer(null)).not.toThrow();
    expect(() => readKillAnswer('Operation not permitted')).toThrow('Operation not permitted');
  });
});
