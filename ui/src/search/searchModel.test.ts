import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { platformWords } from '../platform';
import type { CategoryKey, SearchHit, SearchResult } from '../types';
import {
  bodyMode,
  createSearchRunner,
  deleteMessage,
  folderLine,
  isInTrash,
  queryToSend,
  shownHits,
  summarize,
  type SearchPatch,
} from './searchModel';

const hit = (name: string, size: number, category: number, is_dir = false): SearchHit => ({
  name,
  path: `/home/ana/${name}`,
  size,
  is_dir,
  category,
  modified: 1_700_000_000,
});
const result = (hits: SearchHit[], extra: Partial<SearchResult> = {}): SearchResult => ({
  hits,
  scanned: hits.length,
  truncated: false,
  ...extra,
});

describe('queryToSend', () => {
  it.each<[string, string | null]>([
    ['', null],
    ['a', null],
    ['   a  ', null],
    ['\t\n', null],
    ['ab', 'ab'],
    ['  report  ', 'report'],
    ['a b', 'a b'],
    // One character outside the basic plane is two UTF-16 units but still one character.
    ['😀', null],
    ['😀x', '😀x'],
  ])('%j sends %j', (typed, sent) => {
    expect(queryToSend(typed)).toBe(sent);
  });
});

describe('shownHits', () => {
  const hits = [
    hit('trip.mp4', 900, 0),
    hit('cover.png', 500, 2),
    hit('Reports', 4096, 7, true),
    hit('odd.bin', 10, 42), // an index the page does not know counts as other
    hit('beach.jpg', 300, 2),
  ];
  it.each<[string, CategoryKey[], string[]]>([
    ['no chip shows everything', [], ['trip.mp4', 'cover.png', 'Reports', 'odd.bin', 'beach.jpg']],
    ['one chip keeps its category in the answer order', ['image'], ['cover.png', 'beach.jpg']],
    ['chips add up; folders are other', ['video', 'other'], ['trip.mp4', 'Reports', 'odd.bin']],
    ['a chip with no hits hides everything', ['audio'], []],
  ])('%s', (_, types, names) => {
    expect(shownHits(hits, types).map((h) => h.name)).toEqual(names);
  });
});

describe('summarize', () => {
  const KB = 1024;
  it.each<[string, SearchHit[], Partial<SearchResult>, ReturnType<typeof summarize>]>([
    ['nothing shown', [], {}, null],
    ['files only', [hit('a.pdf', 1536 * KB, 3), hit('b.txt', 512 * KB, 3)], {}, { count: 2, total: '2.0 MB', cappedAt: null }],
    [
      'folders count as hits but not towards the total',
      [hit('a.pdf', 5 * KB, 3), hit('Reports', 4 * KB, 7, true)],
      {},
      { count: 2, total: '5.0 KB', cappedAt: null },
    ],
    ['only folders total 0 B', [hit('Reports', 4 * KB, 7, true)], {}, { count: 1, total: '0 B', cappedAt: null }],
    [
      'a cut-short walk says how many matches it ranked',
      [hit('a.pdf', 100, 3)],
      { truncated: true, scanned: 5000 },
      { count: 1, total: '100 B', cappedAt: '5,000' },
    ],
    ['a complete walk says nothing of scanned', [hit('a.pdf', 100, 3)], { truncated: false, scanned: 5000 }, { count: 1, total: '100 B', cappedAt: null }],
  ])('%s', (_, shown, extra, expected) => {
    expect(summarize(shown, result(shown, extra))).toEqual(expected);
  });
});

describe('folderLine', () => {
  it.each<[string, string, string]>([
    ['/home/ana/notes.txt', '/home/ana', '~'],
    ['/home/ana/Documents/notes.txt', '/home/ana', '~/Documents'],
    // Windows users write no "~": the profile itself in full, what lies below it relative to it.
    ['C:\\Users\\ana\\notes.txt', 'C:\\Users\\ana', 'C:\\Users\\ana'],
    ['C:\\Users\\ana\\Documents\\notes.txt', 'C:\\Users\\ana', 'Documents'],
    ['C:\\data/mixed\\notes.txt', '', 'C:\\data/mixed'],
    ['/srv/data/notes.txt', '/home/ana', '/srv/data'],
    ['/notes.txt', '/home/ana', '/'],
    ['notes.txt', '/home/ana', '/'],
    ['/home/ana/x', '', '/home/ana'],
    // The whole-PC search answers hits at the drive's root.
    ['C:\\pagefile.sys', 'C:\\Users\\ana', 'C:\\'],
    ['D:/notes.txt', '', 'D:/'],
    ['C:\\Windows\\win.ini', 'C:\\Users\\ana', 'C:\\Windows'],
  ])('%s with home %j is %j', (path, home, line) => {
    expect(folderLine(path, home)).toBe(line);
  });
});

describe('bodyMode', () => {
  const r = result([hit('a.txt', 1, 3)]);
  it.each<[string, string | null, string, SearchResult | null, ReturnType<typeof bodyMode>]>([
    ['an error wins over the hint', 'Search failed: boom', 'a', null, 'error'],
    ['an error wins over a result', 'Could not find your user folder', 'abc', r, 'error'],
    ['a short query shows the hint even with a result in hand', null, ' a ', r, 'hint'],
    ['an empty query shows the hint', null, '', null, 'hint'],
    ['a result for a long enough query', null, 'abc', r, 'results'],
    ['the first search still in flight shows nothing', null, 'abc', null, 'nothing'],
  ])('%s', (_, error, typed, res, mode) => {
    expect(bodyMode(error, typed, res)).toBe(mode);
  });
});

describe('deleteMessage', () => {
  it.each<[string, SearchHit, unknown, string]>([
    ['a file', hit('notes.txt', 300 * 1024, 3), 'linux', 'Move “notes.txt” (300 KB) to the Trash?\n\n/home/ana/notes.txt'],
    ['a folder by its own entry size', hit('Reports', 4096, 7, true), 'windows', 'Move “Reports” (4.0 KB) to the Recycle Bin?\n\n/home/ana/Reports'],
  ])('%s', (_, h, platform, message) => {
    expect(deleteMessage(h, platformWords(platform))).toBe(message);
  });
});

describe('createSearchRunner', () => {
  interface Call {
    query: string;
    scope: string;
    resolve: (r: SearchResult) => void;
    reject: (e: unknown) => void;
  }
  let calls: Call[];
  let patches: SearchPatch[];
  let runner: ReturnType<typeof createSearchRunner>;

  beforeEach(() => {
    vi.useFakeTimers();
    calls = [];
    patches = [];
    runner = createSearchRunner({
      search: (query, scope) => new Promise((resolve, reject) => calls.push({ query, scope, resolve, reject })),
      apply: (p) => patches.push(p),
    });
  });
  afterEach(() => {
    runner.dispose();
    vi.useRealTimers();
  });

  /** Lets settled promises run their callbacks. */
  const settle = () => vi.advanceTimersByTimeAsync(0);

  it('a burst of key strokes sends one search, for the last text, 250 ms after the last stroke', async () => {
    runner.schedule('', ''); // the opening
    for (const typed of ['r', 're', 'rep', 'repo']) {
      runner.schedule(typed, '');
      vi.advanceTimersByTime(200);
    }
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(49);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(calls.map((c) => [c.query, c.scope])).toEqual([['repo', '']]);
    expect(patches).toEqual([{ searching: true, error: null }]);
  });

  it('sends the trimmed text with the scope in effect when the pause ends', async () => {
    runner.schedule(' notes ', '');
    runner.schedule(' notes ', '/home/ana');
    vi.advanceTimersByTime(250);
    expect(calls.map((c) => [c.query, c.scope])).toEqual([['notes', '/home/ana']]);
  });

  it('a text too short clears the result and the spinner, sends nothing and leaves the error', () => {
    runner.schedule('  a ', '');
    vi.advanceTimersByTime(250);
    expect(calls).toEqual([]);
    expect(patches).toEqual([{ result: null, searching: false }]);
  });

  it('applies only the latest search: an older answer or failure arriving later is dropped', async () => {
    const late = result([hit('ab.txt', 1, 3)]);
    const fresh = result([hit('abc.txt', 2, 3)]);
    runner.schedule('ab', '');
    vi.advanceTimersByTime(250);
    runner.schedule('abc', '');
    vi.advanceTimersByTime(250);
    expect(calls.map((c) => c.query)).toEqual(['ab', 'abc']);

    calls[1].resolve(fresh);
    await settle();
    calls[0].resolve(late);
    await settle();
    expect(patches).toEqual([
      { searching: true, error: null },
      { searching: true, error: null },
      { result: fresh, searching: false },
    ]);

    // The same holds for failures, and for an older answer arriving while the newer is in flight.
    patches = [];
    runner.schedule('abcd', '');
    vi.advanceTimersByTime(250);
    runner.schedule('abcde', '');
    vi.advanceTimersByTime(250);
    calls[2].reject('Search failed: stale');
    await settle();
    expect(patches).toEqual([
      { searching: true, error: null },
      { searching: true, error: null },
    ]);
    calls[3].reject('Search failed: disk went away');
    await settle();
    expect(patches.at(-1)).toEqual({ error: 'Search failed: disk went away', result: null, searching: false });
  });

  it('an answer for a text since shortened below two characters no longer applies', async () => {
    runner.schedule('ab', '');
    vi.advanceTimersByTime(250);
    runner.schedule('a', '');
    vi.advanceTimersByTime(250);
    calls[0].resolve(result([hit('ab.txt', 1, 3)]));
    await settle();
    expect(patches).toEqual([{ searching: true, error: null }, { result: null, searching: false }]);
  });

  it('after closing, no timer fires and no answer applies', async () => {
    runner.schedule('abc', '');
    vi.advanceTimersByTime(250);
    runner.schedule('abcd', '');
    runner.dispose();
    vi.advanceTimersByTime(1000);
    expect(calls.length).toBe(1);
    calls[0].resolve(result([]));
    await settle();
    runner.schedule('later', '');
    vi.advanceTimersByTime(1000);
    expect(calls.length).toBe(1);
    expect(patches).toEqual([{ searching: true, error: null }]);
  });
});

describe('isInTrash', () => {
  const TRASH = '/home/ana/.local/share/Trash';
  it.each<[string, string, string | null, boolean]>([
    ['a file in the home trash', `${TRASH}/files/song.mp3`, TRASH, true],
    ['its record of where it came from', `${TRASH}/info/song.mp3.trashinfo`, TRASH, true],
    ['the home trash itself', TRASH, TRASH, true],
    ['a trash path given with a final slash', `${TRASH}/files/a`, `${TRASH}/`, true],
    ['a file beside the home trash', '/home/ana/.local/share/Trashcan/a', TRASH, false],
    ['a file named like the trash elsewhere', '/home/ana/Trash/song.mp3', TRASH, false],
    ['a volume\'s own trash', '/media/usb/.Trash-1000/files/clip.mkv', TRASH, true],
    ['a volume\'s shared trash', '/media/usb/.Trash/1000/files/clip.mkv', null, true],
    ['a volume\'s trash without the home trash known', '/mnt/disk/.Trash-0/files/a', null, true],
    ['a folder that only looks like a trash', '/home/ana/.Trash-old/a', TRASH, false],
    ['a shared trash folder without a user number', '/media/usb/.Trash/files/a', TRASH, false],
    ['an ordinary file', '/home/ana/song.mp3', TRASH, false],
    ['an ordinary file with no trash known', '/home/ana/song.mp3', null, false],
  ])('%s', (_label, path, trash, expected) => {
    expect(isInTrash(path, trash)).toBe(expected);
  });
});
