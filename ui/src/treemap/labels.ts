// Which texts a tile shows, from its rounded size. Pure, so the thresholds are tested without a DOM.

import { formatBytes } from '../format';
import { estimateWidth, fitLabel, LABEL_FONT } from './colors';
import { HEADER_HEIGHT } from './layout';

/** Folder size texts are 10 px; their width is estimated like the labels'. */
export const FOLDER_SIZE_FONT = 10;

export interface TileTexts {
  /** Folder title or leaf label; null when none shows. */
  label: string | null;
  /** formatBytes of the node's size; null when it does not show. */
  size: string | null;
}

/**
 * A folder tile: the title in the header band when the tile is taller than the band, and the size
 * beside it when the tile is wide enough for both (the title then gives the size its room).
 */
export function folderTexts(name: string, bytes: number, width: number, height: number): TileTexts {
  if (height <= HEADER_HEIGHT) return { label: null, size: null };
  const sizeText = formatBytes(bytes);
  const sizeWidth = estimateWidth(sizeText, FOLDER_SIZE_FONT);
  const showSize = width > sizeWidth + 60;
  const label = fitLabel(name, width - 12 - (showSize ? sizeWidth + 8 : 0), LABEL_FONT);
  return { label, size: showSize ? sizeText : null };
}

/** A leaf tile: a label when the tile has room for it, and the size under it when taller still. */
export function leafTexts(name: string, bytes: number, width: number, height: number): TileTexts {
  const fitted = fitLabel(name, width - 8, LABEL_FONT);
  const label = fitted !== null && width > 34 && height > 15 ? fitted : null;
  const size = label !== null && height > 30 && width > 52 ? formatBytes(bytes) : null;
  return { label, size };
}
