// Layout maths of the storage map: pure functions from a scan tree and a map size to the list of
// tiles to draw. Nothing here touches the DOM, so the whole layout is testable in node.

/** The map is never laid out smaller than this, whatever room the view gives it. */
export const MIN_MAP_WIDTH = 320;
export const MIN_MAP_HEIGHT = 280;
/** Used until the map box has been measured once. */
export const INITIAL_MAP_WIDTH = 900;
export const INITIAL_MAP_HEIGHT = 600;
/** Levels 1 to this one below the shown folder are drawn. */
export const DEEPEST_LEVEL = 4;
/** Tiles whose rounded area is below this many square pixels are not drawn. */
export const MIN_TILE_AREA = 24;
/** Title band of folder tiles at levels 1 to 3. */
export const HEADER_HEIGHT = 17;
/** Between a folder's edge and its children. */
export const OUTER_PADDING = 2;
/** Between sibling tiles. */
export const INNER_PADDING = 2;
/** Target aspect ratio of the squarified rows. */
export const PHI = (1 + Math.sqrt(5)) / 2;

export interface Box {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

/** The part of a scan node the layout reads. */
export interface SizedNode {
  size: number;
  children?: readonly SizedNode[];
}

/** A node chosen for drawing, with its box rounded to whole pixels. */
export interface Tile<N> extends Box {
  node: N;
  /** 1 for the shown folder's children, up to DEEPEST_LEVEL. */
  level: number;
  /** Drawn as a folder tile (some drawn tile lies inside it) rather than as a leaf. */
  container: boolean;
}

/** Halves go up, also for the odd negative coordinate of a collapsed box. */
export function roundHalfUp(v: number): number {
  return Math.floor(v + 0.5);
}

function hasChildren(node: SizedNode): boolean {
  return Array.isArray(node.children) && node.children.length > 0;
}

/** A size that is not a finite non-negative number (a malformed answer) counts as nothing. */
function ownSize(node: SizedNode): number {
  const s = node.size;
  return s > 0 && s < Infinity ? s : 0;
}

/**
 * A node's value: the summed sizes of the nodes without children in its subtree (a folder's own
 * size is only its label). Walks with an explicit stack: scan trees can be arbitrarily deep.
 */
export function nodeValue(node: SizedNode): number {
  let total = 0;
  const stack: SizedNode[] = [node];
  while (stack.length > 0) {
    const n = stack.pop()!;
    if (hasChildren(n)) {
      const kids = n.children!;
      for (let i = 0; i < kids.length; i++) stack.push(kids[i]);
    } else {
      total += ownSize(n);
    }
  }
  return total;
}

/** A box whose right edge fell left of its left edge (or bottom above top) collapses to the midpoint. */
function collapse(b: Box): Box {
  if (b.x1 < b.x0) b.x0 = b.x1 = (b.x0 + b.x1) / 2;
  if (b.y1 < b.y0) b.y0 = b.y1 = (b.y0 + b.y1) / 2;
  return b;
}

/** Half the inner padding comes off every side of a tile, so siblings end up 2 px apart. */
export function shrinkTile(b: Box): Box {
  const h = INNER_PADDING / 2;
  return collapse({ x0: b.x0 + h, y0: b.y0 + h, x1: b.x1 - h, y1: b.y1 - h });
}

/**
 * The area a node's children share, from the node's (already shrunk) box. Folders at levels 1 to 3
 * keep a header band on top; the root and deeper folders only a thin margin.
 */
export function childArea(b: Box, level: number): Box {
  const top = level >= 1 && level <= 3 ? HEADER_HEIGHT : OUTER_PADDING;
  const side = OUTER_PADDING - INNER_PADDING / 2;
  return collapse({ x0: b.x0 + side, y0: b.y0 + (top - INNER_PADDING / 2), x1: b.x1 - side, y1: b.y1 - side });
}

/**
 * Squarified tiling of the area (x0, y0)–(x1, y1) among the first `n` values (sorted largest
 * first, summing to `total`). Rows are grown while the worst aspect ratio, measured against φ,
 * does not get worse; each row takes a band along the shorter side. Writes x0, y0, x1, y1 of
 * entry j to out[4j] … out[4j + 3].
 */
function tileInto(
  values: ArrayLike<number>,
  n: number,
  total: number,
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  out: Float64Array,
): void {
  let remaining = total;
  let i = 0;
  while (i < n) {
    const dx = x1 - x0;
    const dy = y1 - y0;
    const start = i;
    // Zero-sized entries at the head of a row ride along with the first one that has a size.
    let sum = values[i++];
    while (sum === 0 && i < n) sum = values[i++];
    let smallest = sum;
    let largest = sum;
    const alpha = Math.max(dy / dx, dx / dy) / (remaining * PHI);
    let beta = sum * sum * alpha;
    let worst = Math.max(largest / beta, beta / smallest);
    for (; i < n; i++) {
      const v = values[i];
      const s = sum + v;
      const lo = v < smallest ? v : smallest;
      const hi = v > largest ? v : largest;
      beta = s * s * alpha;
      const ratio = Math.max(hi / beta, beta / lo);
      if (ratio > worst) break;
      sum = s;
      smallest = lo;
      largest = hi;
      worst = ratio;
    }
    if (dx < dy) {
      // Taller than wide: a band across the top, its entries side by side.
      const yb = remaining !== 0 ? y0 + (dy * sum) / remaining : y1;
      let x = x0;
      for (let j = start; j < i; j++) {
        const nx = sum > 0 ? x + (dx * values[j]) / sum : x;
        out[4 * j] = x;
        out[4 * j + 1] = y0;
        out[4 * j + 2] = nx;
        out[4 * j + 3] = yb;
        x = nx;
      }
      y0 = yb;
    } else {
      // Wider than tall: a band down the left side, its entries stacked.
      const xb = remaining !== 0 ? x0 + (dx * sum) / remaining : x1;
      let y = y0;
      for (let j = start; j < i; j++) {
        const ny = sum > 0 ? y + (dy * values[j]) / sum : y;
        out[4 * j] = x0;
        out[4 * j + 1] = y;
        out[4 * j + 2] = xb;
        out[4 * j + 3] = ny;
        y = ny;
      }
      x0 = xb;
    }
    remaining -= sum;
  }
}

/** Squarified tiling of `area` among `values` (sorted largest first, summing to `total`). */
export function squarify(values: readonly number[], total: number, area: Box): Box[] {
  const out = new Float64Array(4 * values.length);
  tileInto(values, values.length, total, area.x0, area.y0, area.x1, area.y1, out);
  return values.map((_, j) => ({ x0: out[4 * j], y0: out[4 * j + 1], x1: out[4 * j + 2], y1: out[4 * j + 3] }));
}

/** Folder values are remembered this many levels down; deeper subtrees are cheap to sum again. */
const REMEMBERED_LEVELS = 2;

/**
 * The value of a folder at `level`, remembering the values of the folders in the first levels so
 * that laying those out does not walk their subtrees again. Recursion stops at the deepest drawn
 * level; the subtrees below it are summed by nodeValue's loop, however deep they go.
 */
function sumFolder(node: SizedNode, level: number, memo: Map<SizedNode, number>): number {
  const kids = node.children!;
  const childLevel = level + 1;
  let total = 0;
  for (let i = 0; i < kids.length; i++) {
    const c = kids[i];
    if (!hasChildren(c)) total += ownSize(c);
    else if (childLevel >= DEEPEST_LEVEL) total += nodeValue(c);
    else {
      const v = sumFolder(c, childLevel, memo);
      if (childLevel <= REMEMBERED_LEVELS) memo.set(c, v);
      total += v;
    }
  }
  return total;
}

/** True when no tile of the minimum area can come out of an area, rounding included. */
function tooSmallForTiles(a: Box): boolean {
  // Tiles lie 1 px inside the area on every side and rounding widens a box by at most 1 px.
  const w = a.x1 - a.x0 - 1;
  const h = a.y1 - a.y0 - 1;
  return w <= 0 || h <= 0 || w * h < MIN_TILE_AREA;
}

interface Pending<N> {
  node: N;
  /** The area its children share. */
  area: Box;
  tile: Tile<N> | null;
  level: number;
}

// Scratch space reused by every folder of every layout; the layout loop never nests.
let scratchValues = new Float64Array(512);
let scratchOrder = new Uint32Array(512);
let scratchSorted = new Float64Array(512);
let scratchBoxes = new Float64Array(4 * 512);

function reserve(n: number): void {
  if (n <= scratchValues.length) return;
  const size = Math.max(n, 2 * scratchValues.length);
  scratchValues = new Float64Array(size);
  scratchOrder = new Uint32Array(size);
  scratchSorted = new Float64Array(size);
  scratchBoxes = new Float64Array(4 * size);
}

/**
 * Lays `root` out in a width × height map and returns the tiles to draw, breadth first (level by
 * level, in child order), so parents always come before the tiles inside them.
 */
export function layoutTreemap<N extends SizedNode>(root: N, width: number, height: number): Tile<N>[] {
  const tiles: Tile<N>[] = [];
  if (!hasChildren(root)) return tiles;
  const memo = new Map<SizedNode, number>();
  sumFolder(root, 0, memo);

  // Breadth-first queue of folders whose children still need boxes. A folder is queued only when
  // a tile could come out of its children's area: otherwise everything inside it would be dropped.
  const queue: Pending<N>[] = [
    { node: root, area: childArea({ x0: 0, y0: 0, x1: width, y1: height }, 0), tile: null, level: 0 },
  ];
  for (let q = 0; q < queue.length; q++) {
    const { node, area, tile: parentTile, level } = queue[q];
    const src = node.children as readonly N[];
    const n = src.length;
    reserve(n);
    const raw = scratchValues;
    const order = scratchOrder;
    let total = 0;
    let sorted = true;
    for (let i = 0; i < n; i++) {
      const c = src[i];
      let v: number;
      if (!hasChildren(c)) v = ownSize(c);
      else if (level + 1 >= DEEPEST_LEVEL) v = nodeValue(c);
      else v = memo.get(c) ?? sumFolder(c, level + 1, memo);
      raw[i] = v;
      order[i] = i;
      total += v;
      if (i > 0 && v > raw[i - 1]) sorted = false;
    }
    // Largest first; equal values keep the scan's order. Scans arrive mostly sorted already.
    if (!sorted) order.subarray(0, n).sort((a, b) => raw[b] - raw[a] || a - b);
    const values = scratchSorted;
    for (let k = 0; k < n; k++) values[k] = raw[order[k]];
    const boxes = scratchBoxes;
    tileInto(values, n, total, area.x0, area.y0, area.x1, area.y1, boxes);

    const childLevel = level + 1;
    // Children are queued with their own areas below, so the scratch space is free again after
    // this loop.
    for (let k = 0; k < n; k++) {
      const b = shrinkTile({ x0: boxes[4 * k], y0: boxes[4 * k + 1], x1: boxes[4 * k + 2], y1: boxes[4 * k + 3] });
      const x0 = roundHalfUp(b.x0);
      const y0 = roundHalfUp(b.y0);
      const x1 = roundHalfUp(b.x1);
      const y1 = roundHalfUp(b.y1);
      if ((x1 - x0) * (y1 - y0) < MIN_TILE_AREA) continue;
      const child = src[order[k]];
      const t: Tile<N> = { node: child, level: childLevel, x0, y0, x1, y1, container: false };
      tiles.push(t);
      if (parentTile !== null) parentTile.container = true;
      if (childLevel < DEEPEST_LEVEL && hasChildren(child)) {
        const inner = childArea(b, childLevel);
        if (!tooSmallForTiles(inner)) queue.push({ node: child, area: inner, tile: t, level: childLevel });
      }
    }
  }
  return tiles;
}
