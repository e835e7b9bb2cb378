// Pure rules of the Storage view: filtering a tree by category, list sorting, the places list and
// the texts of its questions. Reading the scan answer is the commands module's (readScanResult).
import { countOf, formatBytes, joinBelow } from '../../format';
import type { IconName } from '../../kit/icons';
import type { FocusMemory } from '../../kit/roving';
import type { PlatformId, PlatformWords } from '../../platform';
import type { ScanNode, UserFolders } from '../../types';

/** The path "Scan Full …" sends: empty, so the core starts from the whole computer's root ("/", or
 *  the system drive's "C:\\" on Windows) and the answer's paths are that system's own. */
export const WHOLE_COMPUTER_PATH = '';

/** What the header calls the folder being scanned: its own name, the whole path for a root such
 *  as "/" or "C:\\", and the whole computer for a scan of everything. */
export function scanningLabel(path: string, machineInText: string): string {
  if (path === WHOLE_COMPUTER_PATH) return `the whole ${machineInText}`;
  const trimmed = path.replace(/[\\/]+$/, '');
  const name = trimmed.slice(Math.max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\')) + 1);
  return name === '' ? path : name;
}

/**
 * Where the focus goes when the trail of folders changes from `before` to `after` (paths, the
 * scanned folder first): a new scan of the same folder keeps it (on the nearest item when its own
 * is gone); going up lands on the folder just left; a zoom or another folder starts at the first.
 */
export function focusAfterMove(before: readonly string[], after: readonly string[], memory: FocusMemory): FocusMemory {
  const same = before.length === after.length && before.every((p, i) => p === after[i]);
  if (same) return memory;
  const wentUp = after.length > 0 && after.length < before.length && after.every((p, i) => p === before[i]);
  return wentUp ? { path: before[after.length], index: 0 } : { path: null, index: 0 };
}

/** What the live region says once a scan has answered: "Scanned Home: 82 MB in 3,656 files". */
export function scannedText(tree: ScanNode): string {
  const name = tree.name === '' ? tree.path : tree.name;
  return `Scanned ${name}: ${formatBytes(tree.size)} in ${countOf(tree.file_count, 'file', 'files')}`;
}

/** What the live region says once a removal has moved its items: "Moved 3 items to the Trash". */
export function movedText(count: number, words: PlatformWords): string {
  return `Moved ${countOf(count, 'item', 'items')} to the ${words.trash}`;
}

/** Category that holds most of the children's bytes; ties go to the category met first. */
export function dominantCategory(children: readonly ScanNode[]): number {
  if (children.length === 0) return 7;
  const sums = new Map<number, number>();
  for (const c of children) sums.set(c.category, (sums.get(c.category) ?? 0) + c.size);
  let winner = children[0].category;
  let best = 0;
  // Map iteration follows first insertion, i.e. first occurrence among the children.
  for (const [category, sum] of sums) {
    if (sum > best) {
      best = sum;
      winner = category;
    }
  }
  return winner;
}

/** The node with only the files of the chosen categories, or null when nothing is left. */
export function filterByCategory(node: ScanNode, chosen: ReadonlySet<number>): ScanNode | null {
  if (!node.is_dir || !node.children || node.children.length === 0) {
    return chosen.has(node.category) ? node : null;
  }
  const kept: ScanNode[] = [];
  for (const child of node.children) {
    const f = filterByCategory(child, chosen);
    if (f) kept.push(f);
  }
  if (kept.length === 0) return null;
  let size = 0;
  let files = 0;
  for (const k of kept) {
    size += k.size;
    files += k.file_count;
  }
  return { ...node, children: kept, size, file_count: files, category: dominantCategory(kept) };
}

export type SortKey = 'name' | 'size' | 'files';
export interface SortState {
  key: SortKey;
  desc: boolean;
}

export const INITIAL_SORT: SortState = { key: 'size', desc: true };

/** Clicking a header: the active one flips, another starts ascending for names, descending otherwise. */
export function nextSort(current: SortState, clicked: SortKey): SortState {
  if (current.key === clicked) return { key: clicked, desc: !current.desc };
  return { key: clicked, desc: clicked !== 'name' };
}

let collator: Intl.Collator | null = null;

/** A stably sorted copy of the rows. */
export function sortRows(rows: readonly ScanNode[], sort: SortState): ScanNode[] {
  collator ??= new Intl.Collator();
  const c = collator;
  const dir = sort.desc ? -1 : 1;
  const cmp =
    sort.key === 'name'
      ? (a: ScanNode, b: ScanNode) => c.compare(a.name, b.name)
      : sort.key === 'size'
        ? (a: ScanNode, b: ScanNode) => a.size - b.size
        : (a: ScanNode, b: ScanNode) => a.file_count - b.file_count;
  // Array.prototype.sort is stable, so equal rows keep the core's order.
  return [...rows].sort((a, b) => dir * cmp(a, b));
}

/** Share of a category among all scanned bytes, as the category list prints it. */
export function shareText(bytes: number, total: number): string {
  if (!bytes || !total) return '';
  const pct = (bytes / total) * 100;
  if (pct < 0.5) return '<1%';
  return `${Math.round(pct)}%`;
}

/** The filter pill: one key reads "Video Only", more read "{n} types". */
export function pillText(filter: readonly string[]): string {
  if (filter.length === 0) return '';
  if (filter.length > 1) return `${filter.length} Types`;
  return `${filter[0]} only`.replace(/\b\w/g, (ch) => ch.toUpperCase());
}

export interface Place {
  label: string;
  /** Below the home folder, where the desktop names no folder of its own. */
  rel: string;
  icon: IconName;
  hint?: string;
  /** The desktop's own folder this place stands for, when it names one. */
  folder?: keyof UserFolders;
}

const BASE_PLACES: Place[] = [
  { label: 'Downloads', rel: 'Downloads', icon: 'folder', hint: 'usually the fastest win', folder: 'downloads' },
  { label: 'Desktop', rel: 'Desktop', icon: 'folder', folder: 'desktop' },
  { label: 'Documents', rel: 'Documents', icon: 'folder', folder: 'documents' },
];

const videos = (folder: string): Place => ({
  label: folder,
  rel: folder,
  icon: 'video',
  hint: 'video is the biggest by far',
  folder: 'videos',
});
const pictures: Place = { label: 'Pictures', rel: 'Pictures', icon: 'image', folder: 'pictures' };
const caches = (label: string, rel: string): Place => ({ label, rel, icon: 'archive', hint: 'safe to clear' });
const trash = (rel: string): Place => ({
  label: 'Trash',
  rel,
  icon: 'trash',
  hint: 'already deleted, still on disk',
  folder: 'trash',
});

const PLATFORM_PLACES: Record<PlatformId, Place[]> = {
  windows: [videos('Videos'), pictures, caches('Temporary files', 'AppData/Local/Temp')],
  linux: [videos('Videos'), pictures, caches('Caches', '.cache'), trash('.local/share/Trash')],
  other: [videos('Movies'), pictures, caches('Library caches', 'Library/Caches'), trash('.Trash')],
};

/** Where to start, in each platform's own folder names. The Recycle Bin is never offered on Windows. */
export function placesFor(platform: PlatformId): Place[] {
  return [...BASE_PLACES, ...PLATFORM_PLACES[platform]];
}

export interface PlaceTarget extends Place {
  /** The folder a press scans. */
  path: string;
  /** Known not to be there: shown, but not offered. */
  missing: boolean;
}

/**
 * Where each place leads: the desktop's own folder when `folders` places it, else the place's
 * folder below `home`, joined as the home's system writes paths. Without `folders` (not answered yet, or a system without them) every place
 * is offered.
 */
export function placeTargets(places: readonly Place[], home: string, folders: UserFolders | null): PlaceTarget[] {
  return places.map((p) => {
    const own = p.folder && folders ? folders[p.folder] : null;
    return own ? { ...p, path: own.path, missing: !own.exists } : { ...p, path: joinBelow(home, p.rel), missing: false };
  });
}

/**
 * What removing a node gives back to the disk: a folder says it; a file with several names
 * frees nothing while its other names stay. Items removed together may free more (all the names
 * of one file), so a sum of these is the least the removal frees.
 */
export function freesOf(node: ScanNode): number {
  if (node.is_dir) return node.frees ?? node.size;
  return (node.links ?? 1) > 1 ? 0 : node.size;
}

/** The question before one file or folder goes to the trash. */
export function removeOneQuestion(node: ScanNode, words: PlatformWords): string {
  const question = `Move "${node.name}" (${formatBytes(node.size)}) to the ${words.trash}?`;
  const frees = freesOf(node);
  if (frees >= node.size) return question;
  const why = node.is_dir ? 'some of its files have other names outside it' : 'the file keeps its other names';
  return `${question}\n\nThis frees about ${formatBytes(frees)}: ${why}.`;
}

/** The question before the ticked rows go to the trash. */
export function removeManyQuestion(items: readonly ScanNode[], words: PlatformWords): string {
  const n = items.length;
  const size = formatBytes(items.reduce((s, c) => s + freesOf(c), 0));
  return `Move ${n} ${n === 1 ? 'item' : 'items'} to the ${words.trash}?\n\nThis frees about ${size}. Everything goes to the ${words.trash}, so it can be put back until you empty it.`;
}

/** Whether `path` is one of the trash folders or lies inside one (either separator). */
export function liesInTrash(path: string, trashFolders: readonly string[]): boolean {
  return trashFolders.some(
    (folder) => folder !== '' && (path === folder || path.startsWith(`${folder}/`) || path.startsWith(`${folder}\\`)),
  );
}

/** The trash's share of the disk's used space, for the disk panel: "0.4%", "<0.1%", "12%". */
export function trashShareText(bytes: number, used: number): string {
  if (used <= 0 || bytes <= 0) return '0%';
  const pct = (bytes / used) * 100;
  if (pct < 0.1) return '<0.1%';
  return pct < 10 ? `${pct.toFixed(1)}%` : `${Math.round(Math.min(pct, 100))}%`;
}

/** The smallest file a scan keeps as a tile of its own; smaller ones only count in their folder. */
export const SMALLEST_KEPT_FILE = 65536;

/** What the stage says instead of an empty map. */
export interface EmptyMapWords {
  title: string;
  hint: string;
  /** What it offers: the list of the items, showing the item in the file manager, or nothing. */
  offer: 'list' | 'reveal' | null;
}

/**
 * Words for a map with no tile to draw: the shown node is a file, its children are all too small
 * (or empty) to get a tile, or the scan kept no children because each file is below the smallest
 * kept size. `drawn` is the number of tiles the map laid out; with any, there is nothing to say.
 */
export function emptyMapWords(root: ScanNode, drawn: number): EmptyMapWords | null {
  if (drawn > 0) return null;
  if (!root.is_dir) {
    return {
      title: `${root.name || root.path} is a file, not a folder`,
      hint: `It takes ${formatBytes(root.size)}. A map shows what a folder holds: scan the folder it lies in to see it among its neighbours.`,
      offer: 'reveal',
    };
  }
  const kids = root.children ?? [];
  if (kids.length > 0) {
    const bytes = kids.reduce((sum, k) => sum + k.size, 0);
    if (bytes === 0) {
      return { title: `${countOf(kids.length, 'item', 'items')}, all empty`, hint: 'They take no space, so the map has nothing to draw.', offer: 'list' };
    }
    return {
      title: `${countOf(kids.length, 'item', 'items')} too small to draw`,
      hint: `${formatBytes(bytes)} in all, each too small for a tile on a map this size.`,
      offer: 'list',
    };
  }
  if (root.size === 0 && root.file_count === 0) {
    return { title: 'This folder is empty', hint: 'Nothing in it takes any space.', offer: null };
  }
  return {
    title: `${countOf(root.file_count, 'small file', 'small files')}`,
    hint: `${formatBytes(root.size)} in all. Each file is under ${formatBytes(SMALLEST_KEPT_FILE)}, so the scan counts them in this folder without a tile of their own.`,
    offer: 'reveal',
  };
}
