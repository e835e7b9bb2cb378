import { describe, expect, it } from 'vitest';
import { containerColors, leafColor, nameHue } from './colors';

describe('nameHue', () => {
  it.each([
    ['', 0],
    ['a', 239], // 97 × 47 mod 360
    ['ab', 135], // (97 × 31 + 98) × 47 mod 360
    // The running hash wraps at 100 000 after "abcd" (2 987 074 → 87 074); without it the hue is 38.
    ['abcd', 358],
  ])('%j gives %i', (name, hue) => {
    expect(nameHue(name)).toBe(hue);
  });

  it('counts UTF-16 code units', () => {
    // "é" is one unit (233); the emoji is a surrogate pair 55357, 56832.
    expect(nameHue('é')).toBe((233 * 47) % 360);
    const h = ((55357 * 31 + 56832) % 100000) * 47 % 360;
    expect(nameHue('😀')).toBe(h);
  });
});

describe('leafColor', () => {
  it.each([
    ['video at level 1', 0, 1, 'hsl(8, 52%, 48%)'],
    ['document at level 4', 3, 4, 'hsl(212, 44%, 57%)'],
    ['lightness stops at 68', 6, 8, 'hsl(189, 42%, 68%)'],
    ['unknown index counts as other', 9, 2, 'hsl(220, 9%, 51%)'],
    ['negative index counts as other', -1, 1, 'hsl(220, 9%, 48%)'],
  ])('%s', (_case, category, level, want) => {
    expect(leafColor(category, level)).toBe(want);
  });
});

describe('containerColors', () => {
  it('tints every part with the name hue, lighter by level', () => {
    expect(containerColors('a', 1)).toEqual({
      fill: 'hsl(239, 20%, 14.5%)',
      header: 'hsl(239, 26%, 27.5%)',
      outline: 'hsl(239, 46%, 48.5%)',
      label: 'hsl(239, 22%, 92%)',
    });
    expect(containerColors('ab', 3).fill).toBe('hsl(135, 20%, 21.5%)');
  });

  it('gives two folders of the same name the same colours at the same level', () => {
    expect(containerColors('node_modules', 2)).toEqual(containerColors('node_modules', 2));
    expect(containerColors('node_modules', 2)).not.toEqual(containerColors('node_modules', 3));
  });
});
