// The search panel's rules, kept free of the DOM so they can be checked with tables:
// what gets sent and when, which answers still apply, and what the panel shows of them.
import { errorText } from '../commands';
import { categoryOf } from '../categories';
import { formatBytes, formatCount, shortenHome } from '../format';
import type { PlatformWords } from '../platform';
import type { CategoryKey, SearchHit, SearchResult } from '../types';

/** Where to search: `mac` is the whole machine, whatever the platform (the core picks the root). */
export type SearchScope = 'mac' | 'home';

export const DEBOUNCE_MS = 250;
export const MIN_QUERY_CHARS = 2;

/** The text to send for what the user typed, or null when it is too short to search. */
export function queryToSend(typed: string): string | null {
  const trimmed = typed.trim();
  // Count characters, not UTF-16 units, so one emoji is still one character.
  return [...trimmed].length < MIN_QUERY_CHARS ? null : trimmed;
}

/** The `scope` argument: the home path for the home chip, empty for the whole machine. */
export function scopeArgument(scope: SearchScope, home: string): string {
  return scope === 'home' ? home : '';
}

export function toggleType(types: readonly CategoryKey[], key: CategoryKey): CategoryKey[] {
  return types.includes(key) ? types.filter((k) => k !== key) : [...types, key];
}

/** The hits the type chips let through; no chip chosen lets everything through. */
export function shownHits(hits: readonly SearchHit[], types: readonly CategoryKey[]): SearchHit[] {
  if (types.length === 0) return [...hits];
  return hits.filter((h) => types.includes(categoryOf(h.category).key));
}

export interface Summary {
  count: number;
  /** formatBytes of the shown files; folders carry only their own entry size, so they are left out. */
  total: string;
  /** formatCount of `scanned` when the walk was cut short, else null. */
  cappedAt: string | null;
}

/** The summary line's parts, or null for "No matching files.". */
export function summarize(shown: readonly SearchHit[], result: SearchResult): Summary | null {
  if (shown.length === 0) return null;
  const bytes = shown.reduce((sum, h) => (h.is_dir ? sum : sum + (h.size || 0)), 0);
  return {
    count: shown.length,
    total: formatBytes(bytes),
    cappedAt: result.truncated ? formatCount(result.scanned) : null,
  };
}

/** The folder a hit lives in, for its second line. Windows paths use "\", so both count. */
export function folderLine(path: string, home: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const folder = cut > 0 ? path.slice(0, cut) : '/';
  // A hit at a drive's root lives in "C:\", not in "C:" (which names that drive's current folder).
  if (/^[A-Za-z]:$/.test(folder)) return folder + path[cut];
  return shortenHome(folder, home);
}

export type BodyMode = 'error' | 'hint' | 'results' | 'nothing';

/** What the panel's body shows. The error wins; a short query shows the hint even with a result in hand. */
export function bodyMode(error: string | null, typed: string, result: SearchResult | null): BodyMode {
  if (error != null) return 'error';
  if (queryToSend(typed) == null) return 'hint';
  return result ? 'results' : 'nothing';
}

export function deleteMessage(hit: SearchHit, words: PlatformWords): string {
  return `Move “${hit.name}” (${formatBytes(hit.size)}) to the ${words.trash}?\n\n${hit.path}`;
}

export function withoutPath(result: SearchResult, path: string): SearchResult {
  return { ...result, hits: result.hits.filter((h) => h.path !== path) };
}

/** A change to the panel's search state; fields left out stay as they are. */
export interface SearchPatch {
  result?: SearchResult | null;
  searching?: boolean;
  error?: string | null;
}

export interface SearchRunner {
  /** Call on every change of the query or scope, and once on opening. */
  schedule(typed: string, scope: string): void;
  /** The panel is closing: no timer fires and no answer applies any more. */
  dispose(): void;
}

/**
 * Debounces searches and applies only the latest one's outcome. Searches are never cancelled
 * in the core; an older one that answers late is simply ignored.
 */
export function createSearchRunner({
  search,
  apply,
  delay = DEBOUNCE_MS,
}: {
  search: (query: string, scope: string) => Promise<SearchResult>;
  apply: (patch: SearchPatch) => void;
  delay?: number;
}): SearchRunner {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let sequence = 0;
  let disposed = false;

  const fire = (typed: string, scope: string) => {
    timer = undefined;
    const query = queryToSend(typed);
    if (query == null) {
      // The text in the field no longer matches any search in flight, so none of them applies.
      sequence++;
      apply({ result: null, searching: false });
      return;
    }
    const mine = ++sequence;
    apply({ searching: true, error: null });
    const latest = () => !disposed && mine === sequence;
    search(query, scope).then(
      (result) => {
        if (latest()) apply({ result, searching: false });
      },
      (e: unknown) => {
        if (latest()) apply({ error: errorText(e), result: null, searching: false });
      },
    );
  };

  return {
    schedule(typed, scope) {
      if (disposed) return;
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => fire(typed, scope), delay);
    },
    dispose() {
      disposed = true;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}

/**
 * Whether a hit already lies in a trash, where a removal would only rename it there: at or below
 * the home trash (`trashPath`, when known), or inside a volume's own trash (`.Trash-<uid>`, or
 * `.Trash/<uid>` where the volume keeps one shared trash folder).
 */
export function isInTrash(path: string, trashPath: string | null): boolean {
  const trash = trashPath?.replace(/\/+$/, '');
  if (trash && (path === trash || path.startsWith(`${trash}/`))) return true;
  return /\/\.Trash-\d+(\/|$)|\/\.Trash\/\d+(\/|$)/.test(path);
}
