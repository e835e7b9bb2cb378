// One tab stop for a group of items (tabs, list rows): the arrow keys move between them. The rule
// is plain arithmetic on positions, so every group moves the same way.

/** The item last focused in a group, by key, and where it stood: the nearest item takes over when
 *  it is gone. Kept by a view across the redraws that replace the group. */
export interface FocusMemory {
  path: string | null;
  index: number;
}

export type Axis = 'horizontal' | 'vertical';

/**
 * Where `key` moves from `index` in a group of `count` items laid along `axis`: the previous or
 * next item (the arrows across the axis do nothing), the first with Home, the last with End.
 * Tabs wrap around at the ends; list rows stop there. Null for a key that does not move.
 */
export function movedIndex(key: string, index: number, count: number, axis: Axis, wrap: boolean): number | null {
  if (count <= 0) return null;
  const back = axis === 'horizontal' ? 'ArrowLeft' : 'ArrowUp';
  const forward = axis === 'horizontal' ? 'ArrowRight' : 'ArrowDown';
  const from = Math.min(Math.max(index, 0), count - 1);
  switch (key) {
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    case back:
      return from > 0 ? from - 1 : wrap ? count - 1 : 0;
    case forward:
      return from < count - 1 ? from + 1 : wrap ? 0 : count - 1;
    default:
      return null;
  }
}

/**
 * The item to keep the focus on when the group changes under it: the same item when it is still
 * there, else the one now standing where it stood (or the last), else none.
 */
export function keptIndex<K>(keys: readonly K[], focused: K | null, lastIndex: number): number {
  if (keys.length === 0) return -1;
  if (focused !== null) {
    const at = keys.indexOf(focused);
    if (at >= 0) return at;
  }
  return Math.min(Math.max(lastIndex, 0), keys.length - 1);
}
