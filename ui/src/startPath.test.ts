import { describe, expect, it } from 'vitest';
import { startPathIn } from './startPath';

describe('startPathIn', () => {
  it.each([
    ['', null],
    ['#token=abc', null],
    ['#token=abc&path=', null],
    ['#token=abc&path=/home/a/Videos', '/home/a/Videos'],
    ['#path=/srv', '/srv'],
    ['#token=abc&path=/home/a/My%20Files%20%26%20more/%C3%A9t%C3%A9', '/home/a/My Files & more/été'],
    ['#token=abc&mypath=/x', null],
    ['#token=abc&path=/bad%E9', null],
  ])('%s → %s', (hash, expected) => {
    expect(startPathIn(hash)).toBe(expected);
  });
});
