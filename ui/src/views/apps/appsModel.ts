// The Apps view's rules: which applications show and in what order, what is ticked, what an
// uninstall sends and announces, and the texts built from them. Pure functions only.
import { formatBytes, formatCount, formatDate } from '../../format';
import type { PlatformWords } from '../../platform';
import type { AppDetail, AppInfo } from '../../types';

export type AppSort = 'size' | 'name';

/**
 * What an application is known by on the page: its path, or, for one installed by the package
 * manager (which has no folder of its own), its bundle id. The core accepts either for a detail
 * and for icons; keying by the path alone would make every such application the same one.
 */
export function appKey(app: AppInfo): string {
  return app.path || app.bundle_id;
}

let collator: Intl.Collator | null = null;

/** The applications to list: system ones only when asked, matching the filter, in the chosen order. */
export function shownApps(apps: readonly AppInfo[], filter: string, sort: AppSort, includeSystem: boolean): AppInfo[] {
  const q = filter.trim().toLowerCase();
  const shown = apps.filter(
    (a) =>
      (includeSystem || !a.system) &&
      (q === '' || a.name.toLowerCase().includes(q) || a.bundle_id.toLowerCase().includes(q)),
  );
  if (sort === 'name') {
    collator ??= new Intl.Collator();
    const c = collator;
    return shown.sort((a, b) => c.compare(a.name, b.name));
  }
  return shown.sort((a, b) => b.size - a.size);
}

export function totalSize(apps: readonly { size: number }[]): number {
  return apps.reduce((sum, a) => sum + a.size, 0);
}

/** The removable support locations the core says start ticked: every one of an app being
 *  uninstalled, none of an app that stays installed or that a running program holds. */
export function initialTicks(detail: AppDetail): Set<string> {
  return new Set(detail.related.filter((r) => r.removable && (r.ticked ?? true)).map((r) => r.path));
}

/** Every removable support location, for "Select all". */
export function allRemovable(detail: AppDetail): Set<string> {
  return new Set(detail.related.filter((r) => r.removable).map((r) => r.path));
}

/** The support locations an uninstall sends: removable and ticked, in the detail's order. */
export function supportPathsToRemove(detail: AppDetail, ticked: ReadonlySet<string>): string[] {
  return detail.related.filter((r) => r.removable && ticked.has(r.path)).map((r) => r.path);
}

/** Number of the detail's ticked support locations and what removing them frees (at least). */
export function tickedFigures(detail: AppDetail, ticked: ReadonlySet<string>): { count: number; size: number } {
  let count = 0;
  let size = 0;
  for (const r of detail.related) {
    if (!ticked.has(r.path)) continue;
    count += 1;
    size += r.frees ?? r.size;
  }
  return { count, size };
}

/** What "Frees on uninstall" shows: nothing for a system application. */
export function freesOnUninstall(detail: AppDetail, ticked: ReadonlySet<string>): number {
  return detail.app.system ? 0 : detail.app.size + tickedFigures(detail, ticked).size;
}

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

/** The footer's count; a listing not made yet says so. */
export function appsCountText(n: number | null): string {
  return n === null ? 'Not scanned' : `${n} ${plural(n, 'application', 'applications')}`;
}

export function locationsText(n: number): string {
  return `${n} ${plural(n, 'location', 'locations')}`;
}

/** The question before an uninstall. */
export function uninstallQuestion(
  detail: AppDetail,
  ticked: ReadonlySet<string>,
  words: PlatformWords,
): { title: string; message: string } {
  const { name } = detail.app;
  const k = supportPathsToRemove(detail, ticked).length;
  const size = detail.app.size + tickedFigures(detail, ticked).size;
  return {
    title: `Uninstall ${name}`,
    message:
      `Move “${name}” and ${k} support ${plural(k, 'item', 'items')} to the ${words.trash}?\n\n` +
      `This frees about ${formatBytes(size)}. Everything goes to the ${words.trash}, so it can be put back until you empty it.`,
  };
}

export function removedText(name: string, freed: number, words: PlatformWords): string {
  return `Removed ${name} and freed ${formatBytes(freed)} to the ${words.trash}.`;
}

/** The line under a listed application's name; where a package manager's app comes from after it. */
export function rowMeta(app: AppInfo): string {
  return `${app.system ? 'System · ' : ''}${app.version || '-'}${app.source ? ` · ${app.source}` : ''}`;
}

/** The line under the detail's name: version when known, files, and when it was installed. An
 *  application without a folder whose files nobody counted claims no count. */
export function detailMeta(app: AppInfo): string {
  const version = app.version === '' ? '' : `Version ${app.version} · `;
  const files = app.path === '' && app.file_count === 0 ? '' : `${formatCount(app.file_count)} ${plural(app.file_count, 'file', 'files')} · `;
  return `${version}${files}installed ${formatDate(app.modified)}`;
}

/** The fallback icon's letter: the first character of the trimmed name, in upper case. */
export function fallbackLetter(name: string): string {
  const first = [...name.trim()][0];
  return first ? first.toUpperCase() : '?';
}

/** The fallback icon's hue, the same for every application of the same name. */
export function fallbackHue(name: string): number {
  let h = 0;
  for (const ch of name) h = (h * 31 + ch.charCodeAt(0)) % 360;
  return h;
}
