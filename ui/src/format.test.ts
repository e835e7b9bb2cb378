import { describe, expect, it } from 'vitest';
import {
  batteryColor,
  countOf,
  namesText,
  formatAgo,
  formatBytes,
  formatCount,
  formatDate,
  formatMinutes,
  formatRate,
  formatUptime,
  formatWatts,
  levelColor,
  joinBelow,
  shortenHome,
  shortenPath,
} from './format';
import { categoryColor } from './categories';

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [1, '1 B'],
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [10239, '10.0 KB'],
    [10240, '10 KB'],
    [1048575, '1024 KB'],
    [1048576, '1.0 MB'],
    [1024 ** 3 * 9.96, '10.0 GB'],
    [1024 ** 4, '1.0 TB'],
    [1024 ** 5, '1.0 PB'],
    [1024 ** 6, '1024 PB'],
  ])('%d bytes reads %s', (n, text) => {
    expect(formatBytes(n)).toBe(text);
  });

  it('reads a missing value as nothing', () => {
    expect(formatBytes(undefined)).toBe('0 B');
    expect(formatBytes(null)).toBe('0 B');
  });

  it('puts /s after a rate', () => {
    expect(formatRate(1536)).toBe('1.5 KB/s');
  });
});

// These texts follow the user's locale; they are pinned down only where that locale is English.
const english = new Intl.NumberFormat().resolvedOptions().locale.startsWith('en');

describe.runIf(english)('counts and dates in an English locale', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [12345, '12,345'],
    [1234567, '1,234,567'],
  ])('%d reads %s', (n, text) => {
    expect(formatCount(n)).toBe(text);
  });

  it.each([
    [0, '-'],
    [null, '-'],
    // Noon UTC, so every time zone within eleven hours sees the same day.
    [1741089600, 'Mar 4, 2025'],
  ])('date of %s reads %s', (s, text) => {
    expect(formatDate(s)).toBe(text);
  });
});

describe('durations', () => {
  it.each([
    [0, '0m'],
    [59, '0m'],
    [3600, '1h 0m'],
    [3661, '1h 1m'],
    [90061, '1d 1h'],
  ])('uptime of %d s reads %s', (s, text) => {
    expect(formatUptime(s)).toBe(text);
  });

  it.each([
    [0, '0m'],
    [59, '59m'],
    [60, '1h 0m'],
    [135, '2h 15m'],
  ])('%d minutes read %s', (m, text) => {
    expect(formatMinutes(m)).toBe(text);
  });

  it.each([
    [0, '1S AGO'],
    [59.4, '59S AGO'],
    [60, '1 MIN AGO'],
    [119, '1 MIN AGO'],
    [150, '3 MIN AGO'],
  ])('%d s ago reads %s', (s, text) => {
    expect(formatAgo(s)).toBe(text);
  });
});

describe('formatWatts', () => {
  it.each([
    [-3.25, true, '-3.3 W'],
    [2, true, '+2.0 W'],
    [0, true, '0.0 W'],
    [2, false, '2.0 W'],
    [null, true, '-'],
  ])('%s (signed %s) reads %s', (w, signed, text) => {
    expect(formatWatts(w, signed)).toBe(text);
  });
});

describe('paths', () => {
  it.each([
    ['/home/ann/Music', '', '/home/ann/Music'],
    ['/home/ann', '/home/ann', '~'],
    ['/home/ann/Music', '/home/ann', '~/Music'],
    // Whole names only: a sibling folder sharing the start is somebody else's.
    ['/home/anna/x', '/home/ann', '/home/anna/x'],
    ['/home/ann/x', '/home/ann/', '~/x'],
    ['/home/ann', '/home/ann/', '~'],
    ['/srv/x', '/home/ann', '/srv/x'],
  ])('shortenHome(%s, %s) is %s', (path, home, text) => {
    expect(shortenHome(path, home)).toBe(text);
  });

  // Below a Windows profile a path reads as Windows users write it: relative, without "~".
  it.each([
    ['C:\\Users\\ann\\Desktop', 'C:\\Users\\ann', 'Desktop'],
    ['C:\\Users\\ann\\AppData\\Local\\Temp', 'C:\\Users\\ann', 'AppData\\Local\\Temp'],
    ['c:\\users\\ANN\\Music', 'C:\\Users\\ann', 'Music'],
    ['C:\\Users\\ann\\Music', 'C:\\Users\\ann\\', 'Music'],
    // The profile itself, a sibling sharing its start and anything outside it show in full.
    ['C:\\Users\\ann', 'C:\\Users\\ann', 'C:\\Users\\ann'],
    ['C:\\Users\\anna\\x', 'C:\\Users\\ann', 'C:\\Users\\anna\\x'],
    ['D:\\Games', 'C:\\Users\\ann', 'D:\\Games'],
    ['\\\\server\\home\\ann\\Documents', '\\\\server\\home\\ann', 'Documents'],
  ])('on Windows shortenHome(%s, %s) is %s', (path, home, text) => {
    expect(shortenHome(path, home)).toBe(text);
  });

  it.each([
    ['/home/ann', 'Desktop', '/home/ann/Desktop'],
    ['/', '.cache', '/.cache'],
    ['C:\\Users\\ann', 'AppData/Local/Temp', 'C:\\Users\\ann\\AppData\\Local\\Temp'],
    ['C:\\', 'Desktop', 'C:\\Desktop'],
  ])('joinBelow(%s, %s) is %s', (home, rel, path) => {
    expect(joinBelow(home, rel)).toBe(path);
  });

  it.each([
    ['C:\\Users\\ann\\Projects\\a\\b', '', 'C:\\Users\\ann\\Projects\\a\\b'],
    ['/a/b/c', '', '/a/b/c'],
    ['/a/b/c/d', '', 'a/…/c/d'],
    ['/home/ann/Projects/site/assets/img', '/home/ann', '~/…/assets/img'],
    ['/home/ann/Projects/site', '/home/ann', '~/Projects/site'],
    ['C:\\Users\\ann\\Projects\\site\\assets\\img', 'C:\\Users\\ann', 'Projects\\…\\assets\\img'],
    ['C:\\Users\\ann\\Projects\\site', 'C:\\Users\\ann', 'Projects\\site'],
    ['D:\\Media\\Films\\2024\\x', 'C:\\Users\\ann', 'D:\\…\\2024\\x'],
  ])('shortenPath(%s, %s) is %s', (path, home, text) => {
    expect(shortenPath(path, home)).toBe(text);
  });
});

describe('namesText', () => {
  it.each<[number | undefined, string | null]>([
    [undefined, null],
    [1, null],
    [2, '1 of 2 names'],
    [13, '1 of 13 names'],
  ])('%o names', (links, text) => {
    expect(namesText(links)).toBe(text);
  });
});

describe('countOf', () => {
  it.each([
    [0, '0 files'],
    [1, '1 file'],
    [2, '2 files'],
    [1234, `${(1234).toLocaleString()} files`],
  ])('%s reads %s', (n, text) => {
    expect(countOf(n, 'file', 'files')).toBe(text);
  });
});

describe('categoryColor', () => {
  it.each([
    ['video', 'hsl(8, 52%, 62%)'],
    [2, 'hsl(34, 55%, 62%)'],
    ['other', 'hsl(220, 9%, 62%)'],
    [42, 'hsl(220, 9%, 62%)'],
    ['nonsense', 'hsl(220, 9%, 62%)'],
  ])('%s is %s', (key, colour) => {
    expect(categoryColor(key)).toBe(colour);
  });
});

describe('level colours', () => {
  it.each([
    [0, 'var(--accent)'],
    [0.7499, 'var(--accent)'],
    [0.75, 'var(--orange)'],
    [0.8999, 'var(--orange)'],
    [0.9, 'var(--red)'],
    [1, 'var(--red)'],
  ])('a volume %d full is %s', (f, colour) => {
    expect(levelColor(f)).toBe(colour);
  });

  it.each([
    [0, 'var(--red)'],
    [10, 'var(--red)'],
    [11, 'var(--orange)'],
    [20, 'var(--orange)'],
    [21, 'var(--yellow)'],
    [50, 'var(--yellow)'],
    [51, 'var(--green)'],
    [100, 'var(--green)'],
  ])('a battery at %d %% is %s', (p, colour) => {
    expect(batteryColor(p)).toBe(colour);
  });
});
