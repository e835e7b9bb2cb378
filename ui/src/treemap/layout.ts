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
  return collapse({ x0: b.x0 + 1, y0: b.y0 + 1, x1: b.x1 - 1, y1: b.y1 - 1 });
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
 * Squarified tiling of `area` among `values` (sorted largest first, summing to `total`). Rows are
 * grown while the worst aspect ratio, measured against φ, does not get worse; each row takes a band
 * along the shorter side. Returns one box per value, in the same order.
 */
export function squarify(values: readonly number[], total: number, area: Box): Box[] {
  const n = values.length;
  const out: Box[] = new Array(n);
  let { x0, y0, x1, y1 } = area;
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
    const k = sum > 0 ? 1 / sum : 0;
    if (dx < dy) {
      // Taller than wide: a band across the top, its entries side by side.
      const yb = remaining !== 0 ? y0 + (dy * sum) / remaining : y1;
      let x = x0;
      for (let j = start; j < i; j++) {
        const nx = x + dx * values[j] * k;
        out[j] = { x0: x, y0, x1: nx, y1: yb };
        x = nx;
      }
      y0 = yb;
    } else {
      // Wider than tall: a band down the left side, its entries stacked.
      const xb = remaining !== 0 ? x0 + (dx * sum) / remaining : x1;
      let y = y0;
      for (let j = start; j < i; j++) {
        const ny = y + dy * values[j] * k;
        out[j] = { x0, y0: y, x1: xb, y1: ny };
        y = ny;
      }
      x0 = xb;
    }
    remaining -= sum;
  }
  return out;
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
    const raw: number[] = new Array(n);
    const order: number[] = new Array(n);
    let total = 0;
    for (let i = 0; i < n; i++) {
      const c = src[i];
      if (!hasChildren(c)) raw[i] = ownSize(c);
      else if (level + 1 >= DEEPEST_LEVEL) raw[i] = nodeValue(c);
      else raw[i] = memo.get(c) ?? sumFolder(c, level + 1, memo);
      order[i] = i;
      total += raw[i];
    }
    // Largest first; equal values keep the scan's order.
    order.sort((a, b) => raw[b] - raw[a] || a - b);
    const values = order.map((i) => raw[i]);
    const boxes = squarify(values, total, area);
    const childLevel = level + 1;
    for (let k = 0; k < n; k++) {
      const b = shrinkTile(boxes[k]);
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
