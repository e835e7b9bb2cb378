import { describe, expect, it } from 'vitest';
import { isFindKey } from './keys';

describe('isFindKey', () => {
  const press = (key: string, code: string, mods: { ctrlKey?: boolean; metaKey?: boolean }) => ({
    key,
    code,
    ctrlKey: false,
    metaKey: false,
    ...mods,
  });
  it.each([
    ['Ctrl+F on a Latin layout', press('f', 'KeyF', { ctrlKey: true }), true],
    ['Ctrl+Shift+F', press('F', 'KeyF', { ctrlKey: true }), true],
    ['⌘F', press('f', 'KeyF', { metaKey: true }), true],
    ['Ctrl+F on a Cyrillic layout (types а)', press('а', 'KeyF', { ctrlKey: true }), true],
    ['Ctrl+F on a Greek layout (types φ)', press('φ', 'KeyF', { ctrlKey: true }), true],
    // A layout that puts F on another key (Dvorak: the F letter sits on KeyY).
    ['the typed F on another physical key', press('f', 'KeyY', { ctrlKey: true }), true],
    ['F alone', press('f', 'KeyF', {}), false],
    ['Ctrl+G', press('g', 'KeyG', { ctrlKey: true }), false],
  ])('%s', (_label, e, expected) => {
    expect(isFindKey(e)).toBe(expected);
  });
});
