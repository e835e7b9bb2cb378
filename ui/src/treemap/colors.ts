// Tile colours of the storage map. Pure functions, shared by the drawing and tests.

import { categoryOf } from '../categories';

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
