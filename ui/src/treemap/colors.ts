// Label fitting and tile colours of the storage map. Pure functions, shared by the drawing and tests.

import { categoryOf } from '../categories';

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

/** Files are coloured by category, a little lighter at each level down. */
export function leafColor(category: number, level: number): string {
  const c = categoryOf(category);
  const l = Math.min(68, 45 + 3 * level);
  return `hsl(${c.hue}, ${c.sat}%, ${l}%)`;
}

/** A stable hue from a folder's name, so a folder keeps its colour between scans and zooms. */
export function nameHue(name: string): number {
  let h = 0;
  for (let i = 0; i < name.length; i++) h = (h * 31 + name.charCodeAt(i)) % 100000;
  return (h * 47) % 360;
}

export interface ContainerColors {
  fill: string;
  header: string;
  outline: string;
  label: string;
}

/** Folder tiles: dark fills tinted by the name's hue, lighter the deeper they sit. */
export function containerColors(name: string, level: number): ContainerColors {
  const hue = nameHue(name);
  const r = 11 + 3.5 * level;
  return {
    fill: `hsl(${hue}, 20%, ${r}%)`,
    header: `hsl(${hue}, 26%, ${r + 13}%)`,
    outline: `hsl(${hue}, 46%, ${r + 34}%)`,
    label: `hsl(${hue}, 22%, 92%)`,
  };
}
