import type { CategoryKey } from './types';

// Each category's icon is named after its key.
export type CategoryIcon = CategoryKey;

export interface Category {
  key: CategoryKey;
  label: string;
  hue: number;
  sat: number;
  icon: CategoryIcon;
}

// Index order is the wire order: scan nodes and search hits carry the index.
export const CATEGORIES: readonly Category[] = [
  { key: 'video', label: 'Video', hue: 8, sat: 52, icon: 'video' },
  { key: 'audio', label: 'Audio', hue: 322, sat: 38, icon: 'audio' },
  { key: 'image', label: 'Image', hue: 34, sat: 55, icon: 'image' },
  { key: 'document', label: 'Document', hue: 212, sat: 44, icon: 'document' },
  { key: 'developer', label: 'Developer', hue: 156, sat: 32, icon: 'developer' },
  { key: 'archive', label: 'Archive', hue: 266, sat: 38, icon: 'archive' },
  { key: 'app', label: 'App', hue: 189, sat: 42, icon: 'app' },
  { key: 'other', label: 'Other', hue: 220, sat: 9, icon: 'other' },
];

export const OTHER_INDEX = 7;

/** Index of a category key, or -1 when the key is unknown. */
export function categoryIndex(key: string): number {
  return CATEGORIES.findIndex((c) => c.key === key);
}

/** The category for a key or an index; anything unknown counts as `other`. */
export function categoryOf(keyOrIndex: string | number): Category {
  if (typeof keyOrIndex === 'number') {
    return Number.isInteger(keyOrIndex) && keyOrIndex >= 0 && keyOrIndex < CATEGORIES.length
      ? CATEGORIES[keyOrIndex]
      : CATEGORIES[OTHER_INDEX];
  }
  const i = categoryIndex(keyOrIndex);
  return CATEGORIES[i < 0 ? OTHER_INDEX : i];
}

export function categoryColor(keyOrIndex: string | number): string {
  const c = categoryOf(keyOrIndex);
  return `hsl(${c.hue}, ${c.sat}%, 62%)`;
}
