import { describe, expect, it } from 'vitest';
import { nextFocusIndex } from './focusCycle';

describe('nextFocusIndex', () => {
  it.each([
    ['Tab moves to the next control', 3, 0, false, 1],
    ['Tab on the last control wraps to the first', 3, 2, false, 0],
    ['Shift+Tab moves to the previous control', 3, 2, true, 1],
    ['Shift+Tab on the first control wraps to the last', 3, 0, true, 2],
    ['Tab from the dialog itself goes to the first control', 3, -1, false, 0],
    ['Shift+Tab from the dialog itself goes to the last control', 3, -1, true, 2],
    ['a single control keeps the focus', 1, 0, false, 0],
    ['a dialog without controls keeps it on itself', 0, -1, false, -1],
  ])('%s', (_label, count, index, backwards, expected) => {
    expect(nextFocusIndex(count, index, backwards)).toBe(expected);
  });
});
