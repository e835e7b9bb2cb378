// Which texts a tile shows and how they are cut to fit, from its rounded size. Pure, so the
// thresholds are tested without a DOM.

import { formatBytes } from '../format';
import { type Box, HEADER_HEIGHT } from './layout';

/** Labels are measured with a flat estimate: every character is this fraction of the font size. */
export const CHAR_WIDTH_EM = 0.56;
/** Tile titles and labels. */
export const LABEL_FONT = 10.5;

/**
 * How many characters of a font size fit in a width. Works in hundredths so that widths like
 * 147 px at 10.5 px (exactly 25 characters) are not lost to 0.56 × 10.5 being inexact in binary.
 */
export function charsThatFit(width: number, fontSize: number): number {
  return Math.floor((width * 100) / (CHAR_WIDTH_EM * 100 * fontSize) + 1e-9);
}

/**
 * The text as it fits in a width: whole, or cut with "…", or null when there is no room for
 * three characters. Lengths are UTF-16 code units, like the estimate itself.
 */
export function fitLabel(text: string, width: number, fontSize: number): string | null {
  const n = charsThatFit(width, fontSize);
  if (!(n >= 3)) return null;
  if (text.length <= n) return text;
  return `${text.slice(0, n - 1)}…`;
}

/** Estimated width in px of a text at a font size, by the same flat estimate. */
export function estimateWidth(text: string, fontSize: number): number {
  return (text.length * CHAR_WIDTH_EM * 100 * fontSize) / 100;
}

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

/** A rectangle in the drawing's coordinates. */
export interface ClipRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * Widths of the characters size texts use, in ems of the page's font with tabular figures, each
 * rounded up. The flat estimate above fits the labels; it runs short for figures and capitals, so
 * where a title must stop before the size these bound the size's real width instead.
 */
const SIZE_GLYPH_EM: Readonly<Record<string, number>> = {
  '0': 0.65, '1': 0.65, '2': 0.65, '3': 0.65, '4': 0.65,
  '5': 0.65, '6': 0.65, '7': 0.65, '8': 0.65, '9': 0.65,
  '.': 0.32, ' ': 0.29, B: 0.67, K: 0.71, M: 0.93, G: 0.76, T: 0.67, P: 0.65,
};

/** Width in px of a size text at a font size, at most: unknown characters count a whole em. */
function sizeTextWidth(text: string, fontSize: number): number {
  let em = 0;
  for (const c of text) em += SIZE_GLYPH_EM[c] ?? 1;
  return em * fontSize;
}

/** Room left between a clipped title and the size text beside it, for both texts' outlines. */
const TITLE_SIZE_GAP = 4;

/**
 * Where a tile's texts may draw. Texts keep the positions and lengths fitted above, but the
 * estimate behind them is not the font, so each text is clipped: a leaf's texts and a folder's size
 * to the tile, a folder's title to the header band, ending before the size text when it shows.
 */
export function labelClips(tile: Box, size: string | null): { cell: ClipRect; title: ClipRect } {
  const { x0, y0, x1, y1 } = tile;
  const cell: ClipRect = { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
  const end = size === null ? x1 : x1 - 6 - sizeTextWidth(size, FOLDER_SIZE_FONT) - TITLE_SIZE_GAP;
  const title: ClipRect = { x: x0, y: y0, width: Math.max(0, end - x0), height: Math.min(HEADER_HEIGHT, y1 - y0) };
  return { cell, title };
}
