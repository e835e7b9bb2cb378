// The map from the keyboard: which tile an arrow key reaches from the focused one, and what a
// screen reader hears of a tile. Only the shown folder's own children take the focus; Enter
// zooms into one to reach what lies inside it.
import { CATEGORIES } from '../categories';
import { countOf, formatBytes } from '../format';
import type { ScanNode } from '../types';
import type { Box } from './layout';

const DIRECTIONS: Record<string, [number, number]> = {
  ArrowRight: [1, 0],
  ArrowLeft: [-1, 0],
  ArrowDown: [0, 1],
  ArrowUp: [0, -1],
};

/** Whether `key` moves the focus on the map. */
export const isMapMoveKey = (key: string) => key in DIRECTIONS || key === 'Home' || key === 'End';

/**
 * The tile `key` moves the focus to from tile `from`, among `boxes` laid largest first: the
 * nearest tile beyond it in that direction, one lying alongside it before one off to the side;
 * the largest with Home and the smallest with End. Null when nothing lies that way.
 */
export function neighbourTile(boxes: readonly Box[], from: number, key: string): number | null {
  if (boxes.length === 0) return null;
  if (key === 'Home') return 0;
  if (key === 'End') return boxes.length - 1;
  const dir = DIRECTIONS[key];
  const here = boxes[from];
  if (!dir || !here) return null;
  const [dx, dy] = dir;
  let best: number | null = null;
  let bestScore = Infinity;
  for (let i = 0; i < boxes.length; i++) {
    if (i === from) continue;
    const b = boxes[i];
    // How far beyond the focused tile's edge it starts, in the direction of the key.
    const gap = dx > 0 ? b.x0 - here.x1 : dx < 0 ? here.x0 - b.x1 : dy > 0 ? b.y0 - here.y1 : here.y0 - b.y1;
    if (gap < -1) continue;
    // Along the other axis: how much the two overlap, and how far apart their centres are.
    const [a0, a1, b0, b1] = dx !== 0 ? [here.y0, here.y1, b.y0, b.y1] : [here.x0, here.x1, b.x0, b.x1];
    const overlap = Math.min(a1, b1) - Math.max(a0, b0);
    const offset = Math.abs((a0 + a1) / 2 - (b0 + b1) / 2);
    const score = (overlap > 0 ? 0 : 1e6) + Math.max(gap, 0) * 4 + offset;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

/** What a screen reader hears of a tile: its name, kind, size and share of the shown folder. */
export function tileDescription(node: ScanNode, folderSize: number): string {
  const share = folderSize > 0 ? (node.size / folderSize) * 100 : 0;
  const shareText = share > 0 && share < 0.5 ? 'under 1 %' : `${Math.round(share)} %`;
  const kind = node.is_dir
    ? `folder, ${countOf(node.file_count, 'file', 'files')}`
    : `${(CATEGORIES[node.category]?.label ?? 'Other').toLowerCase()} file`;
  return `${node.name}, ${kind}, ${formatBytes(node.size)}, ${shareText} of this folder`;
}
