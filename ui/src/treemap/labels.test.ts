import { describe, expect, it } from 'vitest';
import { fitLabel, folderTexts, labelClips, leafTexts } from './labels';

const GB = 1024 ** 3;

describe('fitLabel', () => {
  // At 10.5 px one character is estimated at 5.88 px.
  it.each([
    ['fits whole', 'Documents', 100, 10.5, 'Documents'],
    ['exactly as long as the room', 'abcdefghijklmnopq', 100, 10.5, 'abcdefghijklmnopq'],
    ['cut with an ellipsis', 'Documents', 40, 10.5, 'Docum…'],
    ['room for exactly three', 'Downloads', 17.64, 10.5, 'Do…'],
    ['three characters in room for three', 'abc', 17.64, 10.5, 'abc'],
    ['room for two shows nothing', 'ab', 17, 10.5, null],
    ['no room at all', 'x', 0, 10.5, null],
    ['negative room', 'x', -20, 10.5, null],
    // 147 / 5.88 is exactly 25; a plain float division lands just under it.
    ['exact fit not lost to float error', 'a'.repeat(25), 147, 10.5, 'a'.repeat(25)],
    ['one over an exact fit', 'a'.repeat(26), 147, 10.5, `${'a'.repeat(24)}…`],
    ['other font sizes', 'abcdefghij', 28, 10, 'abcd…'],
    // Lengths are UTF-16 code units: each emoji counts two.
    ['code units, not characters', '😀😀😀😀', 30, 10.5, '😀😀…'],
  ])('%s', (_case, text, width, size, want) => {
    expect(fitLabel(text, width, size)).toBe(want);
  });
});

describe('leafTexts', () => {
  // "report.pdf" is 10 characters; 1536 bytes read 1.5 KB.
  it.each([
    ['label and size', 100, 40, 'report.pdf', '1.5 KB'],
    ['label cut to the width less 8 px', 35, 40, 'rep…', null],
    ['34 px wide or narrower: nothing', 34, 40, null, null],
    ['15 px high or lower: nothing', 100, 15, null, null],
    ['just tall enough for the label', 100, 16, 'report.pdf', null],
    ['30 px high: no size', 100, 30, 'report.pdf', null],
    ['31 px high: size', 100, 31, 'report.pdf', '1.5 KB'],
    ['52 px wide: no size', 52, 40, 'report…', null], // 44 px: seven characters
    ['53 px wide: size', 53, 40, 'report…', '1.5 KB'],
  ])('%s', (_case, w, h, label, size) => {
    expect(leafTexts('report.pdf', 1536, w, h)).toEqual({ label, size });
  });
});

describe('folderTexts', () => {
  // "163 GB" is estimated at 6 × 5.6 = 33.6 px, so the size needs a tile wider than 93.6 px.
  it.each([
    ['17 px high or lower: no title and no size', 300, 17, null, null],
    ['taller than the header: title and size', 300, 18, 'Documents', '163 GB'],
    // 94 − 12 − (33.6 + 8) = 40.4 px: six characters.
    ['the size takes room from the title', 94, 40, 'Docum…', '163 GB'],
    // Without the size the title has 81 px: thirteen characters.
    ['too narrow for the size', 93, 40, 'Documents', null],
    ['too narrow for three characters', 28, 40, null, null],
  ])('%s', (_case, w, h, label, size) => {
    expect(folderTexts('Documents', 163 * GB, w, h)).toEqual({ label, size });
  });
});

describe('labelClips', () => {
  const tile = { x0: 100, y0: 50, x1: 300, y1: 130 };

  it('clips a tile\'s texts to the tile', () => {
    expect(labelClips(tile, null).cell).toEqual({ x: 100, y: 50, width: 200, height: 80 });
  });

  it.each([
    // No size beside it: the title may use the header band up to the tile's right edge.
    ['no size', null, 200, 17],
    // "192 MB" is at most 3 × 6.5 + 2.9 + 9.3 + 6.7 = 38.4 px at 10 px; it ends 6 px from the
    // right edge, and the title stops 4 px before it: 300 − 6 − 38.4 − 4 = 251.6.
    ['beside a size', '192 MB', 151.6, 17],
  ])('a folder title, %s, stops in the header band', (_case, size, width, height) => {
    const title = labelClips(tile, size).title;
    expect(title.x).toBe(100);
    expect(title.y).toBe(50);
    expect(title.width).toBeCloseTo(width, 6);
    expect(title.height).toBe(height);
  });

  it('a tile no taller than the band clips to the tile, and no clip has a negative width', () => {
    expect(labelClips({ x0: 0, y0: 0, x1: 20, y1: 10 }, '1023 MB')).toEqual({
      cell: { x: 0, y: 0, width: 20, height: 10 },
      title: { x: 0, y: 0, width: 0, height: 10 },
    });
  });
});
