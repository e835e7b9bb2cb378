import { describe, expect, it } from 'vitest';
import { childArea, layoutTreemap, nodeValue, shrinkTile, squarify, type Box, type Tile } from './layout';

interface N {
  name: string;
  size: number;
  children?: N[];
}

const file = (name: string, size: number): N => ({ name, size });
const dir = (name: string, children: N[], size = 0): N => ({ name, size, children });

/** Tiles as compact rows: name, level, folder or leaf, rounded box. */
function rows(tiles: Tile<N>[]) {
  return tiles.map((t) => [t.node.name, t.level, t.container ? 'folder' : 'leaf', t.x0, t.y0, t.x1, t.y1]);
}

function close(actual: Box[], want: number[][]) {
  expect(actual.length).toBe(want.length);
  actual.forEach((b, i) => {
    [b.x0, b.y0, b.x1, b.y1].forEach((v, k) => expect(v).toBeCloseTo(want[i][k], 9));
  });
}

describe('nodeValue', () => {
  it('sums the sizes of nodes without children; folders add nothing of their own', () => {
    const tree = dir('r', [dir('a', [file('x', 3), file('y', 4)], 999), file('b', 5), dir('empty', [], 7)], 12345);
    expect(nodeValue(tree)).toBe(3 + 4 + 5 + 7);
    expect(nodeValue(file('f', 42))).toBe(42);
  });

  it('counts sizes of a malformed answer as nothing, so the map never gets NaN boxes', () => {
    const bad = dir('r', [file('nan', NaN), file('neg', -5), file('inf', Infinity), file('ok', 10)]);
    expect(nodeValue(bad)).toBe(10);
    expect(rows(layoutTreemap(bad, 100, 60))).toEqual([['ok', 1, 'leaf', 2, 2, 98, 58]]);
  });

  it('walks a very deep chain without recursion', () => {
    let n: N = file('leaf', 1);
    for (let i = 0; i < 200_000; i++) n = dir(`d${i}`, [n]);
    expect(nodeValue(n)).toBe(1);
  });
});

describe('squarify', () => {
  // 12, 6, 6 in 24 units: with φ the first row takes 12 and 6 (worst ratio 2.09 against 2.16 for
  // 12 alone); with a target ratio of 1 it would take only 12.
  it.each([
    [
      'wider than tall: bands down the left, stacked',
      { x0: 0, y0: 0, x1: 6, y1: 4 },
      [
        [0, 0, 4.5, 8 / 3],
        [0, 8 / 3, 4.5, 4],
        [4.5, 0, 6, 4],
      ],
    ],
    [
      'taller than wide: bands across the top, side by side',
      { x0: 0, y0: 0, x1: 4, y1: 6 },
      [
        [0, 0, 8 / 3, 4.5],
        [8 / 3, 0, 4, 4.5],
        [0, 4.5, 4, 6],
      ],
    ],
  ])('%s', (_case, area, want) => {
    close(squarify([12, 6, 6], 24, area), want);
  });

  it('gives zero values no area, also once nothing is left to share (V = 0)', () => {
    // After the 5 fills the area, the zeros start a row of their own with nothing left to share;
    // that row takes the whole (now empty) area and each entry gets a zero share of it.
    close(squarify([5, 0, 0], 5, { x0: 0, y0: 0, x1: 10, y1: 4 }), [
      [0, 0, 10, 4],
      [10, 0, 10, 4],
      [10, 0, 10, 4],
    ]);
  });

  it('lets zero values at the start of a row ride along with the first value above zero', () => {
    close(squarify([0, 0, 4], 4, { x0: 0, y0: 0, x1: 2, y1: 8 }), [
      [0, 0, 0, 8],
      [0, 0, 0, 8],
      [0, 0, 2, 8],
    ]);
  });

  it('shares an area among values that are all zero', () => {
    close(squarify([0, 0], 0, { x0: 0, y0: 0, x1: 4, y1: 2 }), [
      [0, 0, 4, 0],
      [0, 0, 4, 0],
    ]);
  });
});

describe('paddings', () => {
  it.each([
    ['a tile loses 1 px on every side', shrinkTile({ x0: 10, y0: 20, x1: 30, y1: 40 }), [11, 21, 29, 39]],
    ['a tile too narrow collapses to its midpoint', shrinkTile({ x0: 10, y0: 0, x1: 11, y1: 5 }), [10.5, 1, 10.5, 4]],
    ['the root keeps 1 px for its children', childArea({ x0: 0, y0: 0, x1: 100, y1: 50 }, 0), [1, 1, 99, 49]],
    ['levels 1 to 3 keep a header band', childArea({ x0: 2, y0: 2, x1: 100, y1: 50 }, 3), [3, 18, 99, 49]],
    ['deeper folders keep only 1 px', childArea({ x0: 2, y0: 2, x1: 100, y1: 50 }, 4), [3, 3, 99, 49]],
    // 10 px high: the header would put the top at 16 and the bottom at 9; both become 12.5.
    ['a folder lower than its header collapses', childArea({ x0: 0, y0: 0, x1: 10, y1: 10 }, 1), [1, 12.5, 9, 12.5]],
  ])('%s', (_case, box, want) => {
    close([box], [want]);
  });
});

describe('layoutTreemap', () => {
  it('draws nothing for a root without children', () => {
    expect(layoutTreemap(file('r', 100), 320, 280)).toEqual([]);
    expect(layoutTreemap(dir('r', []), 320, 280)).toEqual([]);
  });

  it('rounds halves up', () => {
    // Area 94 × 58 from (1, 1). "a" takes a band 70.5 wide: shrunk it ends at 70.5, "b" starts
    // at 72.5. Both round up (half-to-even or truncation would give 70 and 72).
    const tiles = layoutTreemap(dir('r', [file('b', 100), file('a', 300)]), 96, 60);
    expect(rows(tiles)).toEqual([
      ['a', 1, 'leaf', 2, 2, 71, 58],
      ['b', 1, 'leaf', 73, 2, 94, 58],
    ]);
  });

  it('sorts by value, largest first, keeping the order of equal values', () => {
    // 250 units in 98 × 58: the first row takes a and b (200) in a band 78.4 wide, each half
    // its height; c takes the rest.
    const tiles = layoutTreemap(dir('r', [file('c', 50), file('a', 100), file('b', 100)]), 100, 60);
    expect(rows(tiles)).toEqual([
      ['a', 1, 'leaf', 2, 2, 78, 29],
      ['b', 1, 'leaf', 2, 31, 78, 58],
      ['c', 1, 'leaf', 80, 2, 98, 58],
    ]);
  });

  it('nests children 2 px inside a folder and 17 px under its top, breadth first', () => {
    // Root area 198 × 118: D (800 of 1000) takes a band 158.4 wide, g the rest, z nothing.
    // D's children share (3, 18)–(157.4, 117): f1 takes 3/4 of its width.
    const d = dir('D', [file('f2', 200), file('f1', 600)], 777);
    const tiles = layoutTreemap(dir('r', [file('g', 200), file('z', 0), d]), 200, 120);
    expect(rows(tiles)).toEqual([
      ['D', 1, 'folder', 2, 2, 158, 118],
      ['g', 1, 'leaf', 160, 2, 198, 118],
      ['f1', 2, 'leaf', 4, 19, 118, 116],
      ['f2', 2, 'leaf', 120, 19, 156, 116],
    ]);
    expect(tiles[0].node).toBe(d);
  });

  it('draws four levels, each folder at levels 1 to 3 with a header, and the fourth as a leaf', () => {
    const chain = dir('L1', [dir('L2', [dir('L3', [dir('L4', [file('L5', 100)])])])]);
    expect(rows(layoutTreemap(dir('r', [chain]), 100, 100))).toEqual([
      ['L1', 1, 'folder', 2, 2, 98, 98],
      ['L2', 2, 'folder', 4, 19, 96, 96],
      ['L3', 3, 'folder', 6, 36, 94, 94],
      ['L4', 4, 'leaf', 8, 53, 92, 92],
    ]);
  });

  it('drops tiles below 24 px² and draws a folder whose children were all dropped as a leaf', () => {
    // D gets a band 6.86 wide (5 px once shrunk and rounded); its two halves come out 1 × 18 and
    // 1 × 17 px, both under 24 px².
    const d = dir('D', [file('p', 35), file('q', 35)]);
    expect(rows(layoutTreemap(dir('r', [file('A', 930), d]), 100, 60))).toEqual([
      ['A', 1, 'leaf', 2, 2, 91, 58],
      ['D', 1, 'leaf', 93, 2, 98, 58],
    ]);
  });

  it('keeps a tile of exactly 24 px² and drops one of 23', () => {
    // A lone child fills the root less 2 px on every side.
    const only = dir('r', [file('only', 1)]);
    expect(rows(layoutTreemap(only, 5, 28))).toEqual([['only', 1, 'leaf', 2, 2, 3, 26]]); // 1 × 24
    expect(layoutTreemap(only, 5, 27)).toEqual([]); // 1 × 23
  });
});

describe('layoutTreemap skips only what cannot be drawn', () => {
  // The layout never boxes the inside of folders too small to hold a tile. Compare it with laying
  // out every node of levels 1 to 4 and filtering afterwards, on random trees and map sizes.
  function layoutEverything(root: N, width: number, height: number) {
    const all: { node: N; level: number; box: number[]; parent: N | null }[] = [];
    let frontier: { node: N; box: Box; level: number }[] = [{ node: root, box: { x0: 0, y0: 0, x1: width, y1: height }, level: 0 }];
    while (frontier.length > 0) {
      const next: typeof frontier = [];
      for (const { node, box, level } of frontier) {
        if (!node.children?.length || level >= 4) continue;
        const kids = [...node.children].sort((a, b) => nodeValue(b) - nodeValue(a));
        const boxes = squarify(kids.map(nodeValue), nodeValue(node), childArea(box, level));
        kids.forEach((k, i) => {
          const b = shrinkTile(boxes[i]);
          all.push({ node: k, level: level + 1, box: [b.x0, b.y0, b.x1, b.y1].map((v) => Math.floor(v + 0.5)), parent: level > 0 ? node : null });
          next.push({ node: k, box: b, level: level + 1 });
        });
      }
      frontier = next;
    }
    const kept = all.filter(({ box: [x0, y0, x1, y1] }) => (x1 - x0) * (y1 - y0) >= 24);
    const parents = new Set(kept.map((t) => t.parent));
    return kept.map((t) => [t.node.name, t.level, parents.has(t.node) ? 'folder' : 'leaf', ...t.box]);
  }

  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  function randomTree(name: string, level: number): N {
    if (level === 5 || random() < 0.3) return file(name, random() < 0.1 ? 0 : Math.floor(random() ** 3 * 1e6));
    const n = 1 + Math.floor(random() * 8);
    return dir(name, Array.from({ length: n }, (_, i) => randomTree(`${name}.${i}`, level + 1)));
  }

  it.each(Array.from({ length: 40 }, (_, i) => i))('random tree %i', () => {
    const tree = dir('r', Array.from({ length: 30 }, (_, i) => randomTree(`n${i}`, 1)));
    const w = 320 + Math.floor(random() * 600);
    const h = 280 + Math.floor(random() * 400);
    expect(rows(layoutTreemap(tree, w, h))).toEqual(layoutEverything(tree, w, h));
  });
});
