import { describe, expect, it } from 'vitest';
import type { ScanNode } from '../types';
import type { Box } from './layout';
import { neighbourTile, tileDescription } from './mapFocus';

const box = (x0: number, y0: number, x1: number, y1: number): Box => ({ x0, y0, x1, y1 });

// A map as squarify lays one out, largest first:
//   0 0 0 1 1
//   0 0 0 2 3
//   0 0 0 4 4
const boxes = [box(0, 0, 60, 60), box(60, 0, 100, 20), box(60, 20, 80, 40), box(80, 20, 100, 40), box(60, 40, 100, 60)];

describe('the tile an arrow key reaches', () => {
  it.each<[string, number, string, number | null]>([
    ['right from the large tile: the one level with its centre', 0, 'ArrowRight', 2],
    ['down through the column', 1, 'ArrowDown', 2],
    ['down again', 2, 'ArrowDown', 4],
    ['right along the row', 2, 'ArrowRight', 3],
    ['left back to the large tile', 3, 'ArrowLeft', 2],
    ['left from the column reaches the large tile', 4, 'ArrowLeft', 0],
    ['up from the bottom row', 4, 'ArrowUp', 2],
    ['nothing beyond the left edge', 0, 'ArrowLeft', null],
    ['nothing beyond the top edge', 1, 'ArrowUp', null],
    ['Home: the largest', 3, 'Home', 0],
    ['End: the smallest', 0, 'End', 4],
    ['another key: nowhere', 0, 'x', null],
  ])('%s', (_, from, key, expected) => {
    expect(neighbourTile(boxes, from, key)).toBe(expected);
  });

  it('prefers a tile alongside to a nearer one off to the side', () => {
    // 0 sits left of 1 (alongside) and 2 (just below, off to the side but closer).
    const layout = [box(0, 0, 10, 10), box(30, 0, 40, 10), box(11, 11, 20, 20)];
    expect(neighbourTile(layout, 0, 'ArrowRight')).toBe(1);
  });

  it('has nowhere to go on an empty map', () => {
    expect(neighbourTile([], 0, 'Home')).toBeNull();
  });
});

describe('what a screen reader hears of a tile', () => {
  const node = (over: Partial<ScanNode>): ScanNode => ({ name: 'x', path: '/x', size: 0, is_dir: false, file_count: 1, category: 7, ...over });
  it.each<[string, ScanNode, number, string]>([
    ['a folder: its files and share', node({ name: 'Videos', is_dir: true, size: 8_493_466, file_count: 2 }), 21_233_664, 'Videos, folder, 2 files, 8.1 MB, 40 % of this folder'],
    ['a file: its kind', node({ name: 'trip.mp4', size: 6_291_456, category: 0 }), 12_582_912, 'trip.mp4, video file, 6.0 MB, 50 % of this folder'],
    ['a sliver of the folder', node({ name: 'a.txt', size: 1, category: 3 }), 1000, 'a.txt, document file, 1 B, under 1 % of this folder'],
    ['an empty folder', node({ name: 'e', is_dir: true, file_count: 0 }), 0, 'e, folder, 0 files, 0 B, 0 % of this folder'],
  ])('%s', (_, n, total, text) => {
    expect(tileDescription(n, total)).toBe(text);
  });
});
