// The Dev view's rules: what is ticked and what it adds up to, which group shows after a scan, what
// a clean sends and asks, and the texts built from them. Pure functions only.
import { formatBytes, formatCount, isWindowsPath } from '../../format';
import type { PlatformWords } from '../../platform';
import type { JunkGroup, JunkItem, JunkScanResult } from '../../types';

export type Ticks = ReadonlySet<string>;

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** Number of the ticked items among `items` and what removing them frees (at least). */
export function tickedFigures(items: readonly JunkItem[], ticked: Ticks): { count: number; size: number } {
  let count = 0;
  let size = 0;
  for (const item of items) {
    if (!ticked.has(item.path)) continue;
    count += 1;
    size += item.frees ?? item.size;
  }
  return { count, size };
}

/** Every ticked item of the result, group by group in result order, items in their order. */
export function tickedItems(result: JunkScanResult | null, ticked: Ticks): JunkItem[] {
  if (!result) return [];
  return result.groups.flatMap((g) => g.items.filter((i) => ticked.has(i.path)));
}

/** The footer's figures: ticks across all groups. */
export function selection(result: JunkScanResult | null, ticked: Ticks): { count: number; size: number } {
  return tickedFigures(tickedItems(result, ticked), ticked);
}

export function toggleTick(ticked: Ticks, path: string): Set<string> {
  const next = new Set(ticked);
  if (!next.delete(path)) next.add(path);
  return next;
}

/** True when something of the group is ticked and so is every item "Select all" would tick. */
export function allTicked(group: JunkGroup, ticked: Ticks, now: number): boolean {
  return group.items.some((i) => ticked.has(i.path)) && group.items.every((i) => ticked.has(i.path) || inUseNow(i, now));
}

const DAY = 86_400;

/** Changed within the last day: something is using it now. A time ahead of `now` counts too. */
export function inUseNow(item: JunkItem, now: number): boolean {
  return item.modified !== null && now - item.modified < DAY;
}

/** Unchanged for more than `days` days; an item of unknown age is never old. */
export function olderThan(item: JunkItem, days: number, now: number): boolean {
  return item.modified !== null && now - item.modified > days * DAY;
}

/** "Select all" ticks the whole group but what is in use now, "Deselect all" unticks it; other
 *  groups keep their ticks. */
export function toggleGroup(group: JunkGroup, ticked: Ticks, now: number): Set<string> {
  const next = new Set(ticked);
  if (allTicked(group, ticked, now)) for (const i of group.items) next.delete(i.path);
  else for (const i of group.items) if (!inUseNow(i, now)) next.add(i.path);
  return next;
}

/** The choices of "Select older than…", in days. */
export const OLDER_THAN_CHOICES: readonly { days: number; label: string }[] = [
  { days: 30, label: '30 days' },
  { days: 90, label: '90 days' },
  { days: 365, label: 'a year' },
];

/** Ticks exactly the group's items older than `days`; other groups keep their ticks. */
export function selectOlderThan(group: JunkGroup, ticked: Ticks, days: number, now: number): Set<string> {
  const next = new Set(ticked);
  for (const i of group.items) {
    if (olderThan(i, days, now)) next.add(i.path);
    else next.delete(i.path);
  }
  return next;
}

export type ItemOrder = 'size' | 'age';

/** A group's items by size (the result's order, largest first) or by age (the longest unchanged
 *  first, those of unknown age last); ties keep the result's order. */
export function sortedItems(items: readonly JunkItem[], order: ItemOrder): JunkItem[] {
  if (order === 'size') return [...items];
  const key = (i: JunkItem) => (i.modified === null ? Number.POSITIVE_INFINITY : i.modified);
  return [...items].sort((a, b) => key(a) - key(b));
}

const UNITS: readonly [number, string][] = [
  [365 * DAY, 'year'],
  [30 * DAY, 'month'],
  [7 * DAY, 'week'],
  [DAY, 'day'],
];

/** A row's age: "in use now" within the last day, else "last changed 8 months ago". */
export function ageText(item: JunkItem, now: number): string {
  if (item.modified === null) return 'age unknown';
  if (inUseNow(item, now)) return 'in use now';
  const age = now - item.modified;
  for (const [span, unit] of UNITS) {
    if (age >= span) return `last changed ${plural(Math.floor(age / span), unit, `${unit}s`)} ago`;
  }
  return 'last changed today';
}

export function groupToggleLabel(group: JunkGroup, ticked: Ticks, now: number): string {
  return allTicked(group, ticked, now) ? 'Deselect all' : 'Select all';
}

export function findGroup(result: JunkScanResult | null, kind: string | null): JunkGroup | null {
  if (!result || kind === null) return null;
  return result.groups.find((g) => g.kind === kind) ?? null;
}

/** After a scan the shown group stays when its kind is still there, else the largest group shows. */
export function shownAfterScan(result: JunkScanResult, shown: string | null): string | null {
  if (findGroup(result, shown)) return shown;
  return result.groups[0]?.kind ?? null;
}

/** The last two pieces of a path, joined by the separator it is written with (a Windows path by
 *  a backslash, so AppData\Local\Temp reads Local\Temp); a path of one piece shows whole. */
export function itemName(path: string): string {
  const windows = isWindowsPath(path);
  const pieces = path.split(windows ? /[\\/]/ : '/');
  return pieces.slice(-2).join(windows ? '\\' : '/');
}

export function reclaimableText(groups: number): string {
  return `across ${plural(groups, 'kind', 'kinds')} of build output and cache`;
}

/** A group button's line under its kind. */
export function groupLine(group: JunkGroup, ticked: Ticks): string {
  const picked = tickedFigures(group.items, ticked).count;
  const folders = plural(group.items.length, 'folder', 'folders');
  return picked > 0 ? `${folders} · ${picked} picked` : folders;
}

/** The "Folders" box's sub-line: the files in the group's folders. */
export function filesText(group: JunkGroup): string {
  const files = group.items.reduce((sum, i) => sum + i.file_count, 0);
  return `${formatCount(files)} ${files === 1 ? 'file' : 'files'}`;
}

export function selectedText(count: number): string {
  return count === 0 ? 'Nothing selected' : `${count} selected`;
}

export function elapsedText(ms: number): string {
  return `scanned in ${(ms / 1000).toFixed(1)}s`;
}

export function tidyText(words: PlatformWords): string {
  return `Nothing to clean. Your ${words.machineInText} is tidy.`;
}

export const REFETCH_WARNING =
  'Removing it means the next build has to download again, so it will be slower and will need a network connection.';

export const CLEAN_TITLE = 'Clean developer files';

/** The question before a clean; the last paragraph only when a ticked folder is downloaded again. */
export function cleanQuestion(items: readonly JunkItem[], words: PlatformWords): string {
  const size = items.reduce((sum, i) => sum + (i.frees ?? i.size), 0);
  const refetched = items.filter((i) => i.refetch).length;
  const parts = [
    `Move ${plural(items.length, 'folder', 'folders')} to the ${words.trash}?`,
    `This frees about ${formatBytes(size)}. Everything here is rebuilt or re-downloaded by the tool that made it, and it all goes to the ${words.trash}, so nothing is gone until you empty it.`,
  ];
  if (refetched > 0) {
    parts.push(`${refetched} of them will need downloading again, so the next build will be slower and will need a network connection.`);
  }
  return parts.join('\n\n');
}

export function cleanedText(freed: number, folders: number, words: PlatformWords): string {
  return `Freed ${formatBytes(freed)} to the ${words.trash} from ${plural(folders, 'folder', 'folders')}.`;
}
