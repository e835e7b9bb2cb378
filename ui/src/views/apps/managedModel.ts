// Rules for applications a package manager installed, and for data whose application is gone.
// A managed application's own files stay with its package manager: only its leftovers ever go
// to the trash, and the application itself is handed to the system's tools. Pure functions only.
import { formatBytes } from '../../format';
import type { PlatformWords } from '../../platform';
import type { AppDetail, AppInfo, LeftBehind } from '../../types';
import { freesOnUninstall, supportPathsToRemove } from './appsModel';

/** The key of the "Left behind" entry, which no application's path or id can be. */
export const LEFT_BEHIND = '\u0000left-behind';

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

/** True for an application a package manager installed. */
export function isManaged(app: AppInfo): boolean {
  return app.source !== '';
}

/** A registered program whose install folder is unknown (many Windows installers write none):
 *  the system knows it by its identifier alone, so nothing of its own can be taken. */
export function registeredWithoutFolder(app: AppInfo): boolean {
  return !app.system && app.source === '' && app.path === '' && app.bundle_id !== '';
}

/** The program takes none of the application's own files: a package manager's application, or
 *  a registered one without a folder. Only its leftovers go; the system's tools remove it. */
export function keepsOwnFiles(app: AppInfo): boolean {
  return isManaged(app) || registeredWithoutFolder(app);
}

/** What the detail says when nothing was found outside the application's own files. */
export function keepsToItselfText(app: AppInfo, words: PlatformWords): string {
  // Its own files are nowhere the program can see, so there is no folder to be outside of.
  if (registeredWithoutFolder(app)) return 'No leftovers found. This app keeps to itself.';
  const own = isManaged(app) ? words.appFolder.package : words.appFolder.folder;
  return `Nothing outside the ${own}. This app keeps to itself.`;
}

/** The summed size of the leftovers a removal sends: ticked, and allowed by the safety rule. */
function leftoversSize(detail: AppDetail, ticked: ReadonlySet<string>): number {
  const sent = new Set(supportPathsToRemove(detail, ticked));
  return detail.related.reduce((sum, r) => (sent.has(r.path) ? sum + (r.frees ?? r.size) : sum), 0);
}

/** What removing frees: only the ticked leftovers of an application whose own files stay. */
export function freesOnRemoval(detail: AppDetail, ticked: ReadonlySet<string>): number {
  if (detail.app.system || !keepsOwnFiles(detail.app)) return freesOnUninstall(detail, ticked);
  return leftoversSize(detail, ticked);
}

/** The question before a managed application's leftovers go. */
export function leftoversQuestion(
  detail: AppDetail,
  ticked: ReadonlySet<string>,
  words: PlatformWords,
): { title: string; message: string } {
  const { name } = detail.app;
  const k = supportPathsToRemove(detail, ticked).length;
  const size = leftoversSize(detail, ticked);
  return {
    title: `Remove leftovers of ${name}`,
    message:
      `Move ${k} leftover ${plural(k, 'item', 'items')} of “${name}” to the ${words.trash}?\n\n` +
      `${name} itself stays installed; only what it left in your folders goes. ` +
      `This frees about ${formatBytes(size)}. Everything goes to the ${words.trash}, so it can be put back until you empty it.`,
  };
}

export function leftoversRemovedText(name: string, count: number, freed: number, words: PlatformWords): string {
  return (
    `Removed ${count} leftover ${plural(count, 'item', 'items')} of ${name} and freed ${formatBytes(freed)} ` +
    `to the ${words.trash}. ${name} itself stays installed.`
  );
}

/** The line under a left-behind entry's path. */
export function leftBehindMeta(item: LeftBehind): string {
  return `${item.kind} · ${item.origin}`;
}

/** Number and summed size of the ticked left-behind entries that may go. */
export function leftBehindTicked(items: readonly LeftBehind[], ticked: ReadonlySet<string>): { count: number; size: number; paths: string[] } {
  const chosen = items.filter((i) => i.removable && ticked.has(i.path));
  return { count: chosen.length, size: chosen.reduce((s, i) => s + i.size, 0), paths: chosen.map((i) => i.path) };
}

/** The question before data left behind goes. */
export function leftBehindQuestion(count: number, size: number, words: PlatformWords): string {
  return (
    `Move ${count} ${plural(count, 'item', 'items')} left behind by removed applications to the ${words.trash}?\n\n` +
    `This frees about ${formatBytes(size)}. Everything goes to the ${words.trash}, so it can be put back until you empty it.`
  );
}

export function leftBehindRemovedText(count: number, freed: number, words: PlatformWords): string {
  return `Moved ${count} ${plural(count, 'item', 'items')} left behind to the ${words.trash} and freed ${formatBytes(freed)}.`;
}

/** The sidebar entry's line: how much was found, or that the search is still running. */
export function leftBehindSummary(items: readonly LeftBehind[] | null, loading: boolean): string {
  if (items === null) return loading ? 'Looking…' : 'Not looked yet';
  if (items.length === 0) return 'Nothing found';
  return `${items.length} ${plural(items.length, 'item', 'items')} of removed apps`;
}
