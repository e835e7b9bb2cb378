import { describe, expect, it } from 'vitest';
import { keptIndex, movedIndex, type Axis } from './roving';

describe('moving within a group', () => {
  it.each<[string, string, number, number, Axis, boolean, number | null]>([
    ['right to the next tab', 'ArrowRight', 0, 3, 'horizontal', true, 1],
    ['right from the last tab wraps to the first', 'ArrowRight', 2, 3, 'horizontal', true, 0],
    ['left from the first tab wraps to the last', 'ArrowLeft', 0, 3, 'horizontal', true, 2],
    ['down to the next row', 'ArrowDown', 4, 10, 'vertical', false, 5],
    ['down from the last row stays there', 'ArrowDown', 9, 10, 'vertical', false, 9],
    ['up from the first row stays there', 'ArrowUp', 0, 10, 'vertical', false, 0],
    ['Home to the first', 'Home', 6, 10, 'vertical', false, 0],
    ['End to the last', 'End', 1, 10, 'vertical', false, 9],
    ['an arrow across the axis does not move', 'ArrowDown', 1, 3, 'horizontal', true, null],
    ['another key does not move', 'a', 1, 3, 'horizontal', true, null],
    ['nothing to move to in an empty group', 'ArrowDown', 0, 0, 'vertical', false, null],
    ['a position past the end counts as the last', 'ArrowUp', 12, 10, 'vertical', false, 8],
  ])('%s', (_, key, index, count, axis, wrap, expected) => {
    expect(movedIndex(key, index, count, axis, wrap)).toBe(expected);
  });
});

describe('keeping the focus when the group changes', () => {
  it.each<[string, string[], string | null, number, number]>([
    ['the same item where it now stands', ['a', 'c', 'b'], 'b', 1, 2],
    ['an item gone: the one now in its place', ['a', 'c', 'd'], 'b', 1, 1],
    ['the last item gone: the new last', ['a', 'b'], 'c', 2, 1],
    ['nothing focused yet: the first', ['a', 'b'], null, 0, 0],
    ['an empty group: none', [], 'a', 0, -1],
  ])('%s', (_, keys, focused, last, expected) => {
    expect(keptIndex(keys, focused, last)).toBe(expected);
  });
});
