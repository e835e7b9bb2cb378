// Every command the page sends, one typed function each. Each answer goes through its reader, which
// turns the JSON into the records of types.ts (or fails with a text the page can show), so no view
// ever looks at a raw answer. Dialogs and links are here too: in the window they are commands, in a
// browser the page answers them itself.
import { callCommand, errorText, inNativeWindow } from './bridge';
import type { SystemReason } from './platform';
import type {
  AppDetail,
  AppIcons,
  AppInfo,
  BatteryStatus,
  CategoryTotal,
  DiskStats,
  EmptiedTrash,
  PathProblem,
  TrashedItem,
  TrashMove,
  TrashSummary,
  UndoneTrash,
  JunkGroup,
  JunkItem,
  JunkScanResult,
  LeftBehind,
  ProcessMetric,
  ProcessRow,
  RelatedPath,
  ScanNode,
  ScanResult,
  SearchHit,
  SearchResult,
  SoftwareManager,
  SystemRemoval,
  UserFolder,
  UserFolders,
  SystemStats,
} from './types';

export { errorText };

// ---- readers -----------------------------------------------------------------------------------

/**
 * A scan tree as the view can rely on it, or null when the answer is no tree at all.
 * The core's answers are trusted for their values but not for their shape: a malformed node
 * must cost a banner, never a blank page. Walks with an explicit stack, so depth is no concern.
 */
export function normaliseTree(value: unknown): ScanNode | null {
  const read = (v: unknown): ScanNode | null => {
    if (!v || typeof v !== 'object') return null;
    const o = v as Record<string, unknown>;
    if (typeof o.path !== 'string') return null;
    const category = Number(o.category);
    const node: ScanNode = {
      name: typeof o.name === 'string' ? o.name : String(o.name ?? ''),
      path: o.path,
      size: Number(o.size) || 0,
      is_dir: o.is_dir === true,
      file_count: Number(o.file_count) || 0,
      category: Number.isInteger(category) && category >= 0 && category <= 7 ? category : 7,
    };
    // Kept only when they say something: several names, or a folder's freed bytes.
    const links = Number(o.links);
    if (Number.isInteger(links) && links > 1) node.links = links;
    const frees = Number(o.frees);
    if (o.frees != null && Number.isFinite(frees) && frees >= 0) node.frees = frees;
    return node;
  };
  const root = read(value);
  if (!root) return null;
  const work: [unknown, ScanNode][] = [[value, root]];
  while (work.length > 0) {
    const [raw, node] = work.pop()!;
    const kids = (raw as { children?: unknown }).children;
    if (!Array.isArray(kids) || kids.length === 0) continue;
    const children: ScanNode[] = [];
    for (const k of kids) {
      const child = read(k);
      if (child) {
        children.push(child);
        work.push([k, child]);
      }
    }
    if (children.length > 0) node.children = children;
  }
  return root;
}

/** The answer to `scan_directory`; throws the banner text when it holds no tree. */
export function readScanResult(v: unknown): ScanResult {
  const r = v as { tree?: unknown; categories?: unknown; elapsed_ms?: unknown } | null;
  const tree = r && typeof r === 'object' ? normaliseTree(r.tree) : null;
  if (!tree) throw 'Unexpected answer from scan_directory';
  const categories = (Array.isArray(r!.categories) ? r!.categories : [])
    .filter((c): c is CategoryTotal => !!c && typeof c === 'object' && typeof (c as CategoryTotal).key === 'string')
    .map((c) => ({ key: c.key, bytes: Number(c.bytes) || 0, count: Number(c.count) || 0 }));
  return { tree, categories, elapsed_ms: Number(r!.elapsed_ms) || 0 };
}

/** The answer to `search_files`, refusing anything that is not a search result. */
export function readSearchResult(value: unknown): SearchResult {
  const v = value as Partial<SearchResult> | null;
  if (!v || typeof v !== 'object' || !Array.isArray(v.hits)) throw 'Unexpected answer to search_files';
  return { hits: v.hits as SearchHit[], scanned: Number(v.scanned) || 0, truncated: v.truncated === true };
}

/** The answer to `disk_stats`, or null when it does not describe a volume. */
export function readDiskStats(v: unknown): DiskStats | null {
  const d = v as DiskStats | null;
  return !!d && typeof d === 'object' && typeof d.total === 'number' && typeof d.used === 'number' ? d : null;
}

const USER_FOLDER_KEYS = ['downloads', 'desktop', 'documents', 'videos', 'pictures', 'trash'] as const;

/** An absolute path on Linux ("/home/…") or Windows ("C:\\Users\\…", "\\\\server\\share\\…"). */
export function isAbsolutePath(path: string): boolean {
  return path.startsWith('/') || /^[A-Za-z]:[\\/]/.test(path) || path.startsWith('\\\\');
}

/** The answer to `user_folders`; a folder that is not an absolute path with a flag counts as unplaced. */
export function readUserFolders(v: unknown): UserFolders {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  const folder = (f: unknown): UserFolder | null => {
    const e = f as Partial<UserFolder> | null;
    if (!e || typeof e !== 'object' || typeof e.path !== 'string' || !isAbsolutePath(e.path)) return null;
    return { path: e.path, exists: e.exists === true };
  };
  return Object.fromEntries(USER_FOLDER_KEYS.map((k) => [k, folder(r[k])])) as unknown as UserFolders;
}

/** Bytes freed, as `delete_to_trash` answers them; anything else counts as nothing freed. */
export function readFreed(v: unknown): number {
  return Number(v) || 0;
}

const problems = (v: unknown): PathProblem[] =>
  (Array.isArray(v) ? v : [])
    .filter((p): p is Record<string, unknown> => !!p && typeof p === 'object')
    .map((p) => ({ path: String(p.path ?? ''), reason: String(p.reason ?? '') }));

/** The answer to `move_to_trash`; entries that do not name a trash item are left out. */
export function readTrashMove(v: unknown): TrashMove {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  const moved = (Array.isArray(r.moved) ? r.moved : []).filter(
    (m): m is TrashedItem =>
      !!m && typeof m === 'object' && ['path', 'trash', 'name'].every((k) => typeof (m as Record<string, unknown>)[k] === 'string'),
  );
  return { freed: Number(r.freed) || 0, moved: moved.map(({ path, trash, name }) => ({ path, trash, name })) };
}

/** The answer to `trash_summary`. */
export function readTrashSummary(v: unknown): TrashSummary {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  const folders = (Array.isArray(r.folders) ? r.folders : [])
    .filter((f): f is Record<string, unknown> => !!f && typeof f === 'object' && typeof (f as { path?: unknown }).path === 'string')
    .map((f) => ({ path: f.path as string, items: Number(f.items) || 0, bytes: Number(f.bytes) || 0 }));
  return { items: Number(r.items) || 0, bytes: Number(r.bytes) || 0, folders, passed_over: problems(r.passed_over) };
}

/** The answer to `empty_trash`. */
export function readEmptiedTrash(v: unknown): EmptiedTrash {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  return { items: Number(r.items) || 0, bytes: Number(r.bytes) || 0, failed: problems(r.failed), passed_over: problems(r.passed_over) };
}

/** The answer to `undo_trash`. */
export function readUndoneTrash(v: unknown): UndoneTrash {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  const restored = (Array.isArray(r.restored) ? r.restored : []).filter((p): p is string => typeof p === 'string');
  return { restored, failed: problems(r.failed) };
}

const text = (v: unknown): string => (typeof v === 'string' ? v : v == null ? '' : String(v));
const count = (v: unknown): number => {
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : 0;
};

/** A time in whole seconds since 1970, or null for anything else (missing, negative, not a number). */
const seconds = (v: unknown): number | null =>
  typeof v === 'number' && Number.isFinite(v) && v >= 0 ? Math.floor(v) : null;

const SYSTEM_REASONS: readonly SystemReason[] = ['os', 'update', 'component', 'hidden', 'packaged'];

/** One application of a listing or a detail, or null when the value is not one. */
export function readAppInfo(v: unknown): AppInfo | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  const modified = Number(o.modified);
  return {
    name: text(o.name),
    path: text(o.path),
    bundle_id: text(o.bundle_id),
    version: text(o.version),
    size: count(o.size),
    file_count: count(o.file_count),
    system: o.system === true,
    system_reason: o.system === true && SYSTEM_REASONS.includes(o.system_reason as SystemReason) ? (o.system_reason as SystemReason) : null,
    modified: o.modified == null || !Number.isFinite(modified) ? null : modified,
    source: text(o.source),
  };
}

const timeOrNull = (v: unknown): number | null => {
  const n = Number(v);
  return v == null || !Number.isFinite(n) ? null : n;
};

function readSystemRemoval(v: unknown): SystemRemoval | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  const id = typeof o.appstream_id === 'string' && o.appstream_id !== '' ? o.appstream_id : null;
  // Without a command the system's own list removes it, so there must be that list to open.
  if (typeof o.command !== 'string' || (o.command === '' && id === null)) return null;
  return { command: o.command, appstream_id: id };
}

/** The answer to `left_behind`; entries without a path are left out. */
export function readLeftBehind(v: unknown): LeftBehind[] {
  if (!Array.isArray(v)) throw 'Unexpected answer to left_behind';
  return v
    .filter((r): r is Record<string, unknown> => !!r && typeof r === 'object' && typeof (r as LeftBehind).path === 'string')
    .map((r) => ({
      path: r.path as string,
      kind: text(r.kind),
      origin: text(r.origin),
      size: count(r.size),
      file_count: count(r.file_count),
      modified: timeOrNull(r.modified),
      removable: r.removable === true,
      note: text(r.note),
    }));
}

/** The answer to `software_manager`: the handler, or null when there is none. */
export function readSoftwareManager(v: unknown): SoftwareManager | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  if (typeof o.id !== 'string' || o.id === '') return null;
  return { id: o.id, name: typeof o.name === 'string' && o.name !== '' ? o.name : o.id };
}

/** The answer to `list_applications`; entries that are not applications are left out. */
export function readApplications(v: unknown): AppInfo[] {
  if (!Array.isArray(v)) throw 'Unexpected answer to list_applications';
  return v.map(readAppInfo).filter((a): a is AppInfo => a !== null);
}

/** A record's `frees` member, when the core sent one. */
const freesMember = (r: Record<string, unknown>): { frees?: number } =>
  typeof r.frees === 'number' && Number.isFinite(r.frees) && r.frees >= 0 ? { frees: r.frees } : {};

/** The answer to `application_detail`. */
export function readAppDetail(v: unknown): AppDetail {
  const o = v as Record<string, unknown> | null;
  const app = o && typeof o === 'object' ? readAppInfo(o.app) : null;
  if (!app) throw 'Unexpected answer to application_detail';
  const related: RelatedPath[] = (Array.isArray(o!.related) ? o!.related : [])
    .filter((r): r is Record<string, unknown> => !!r && typeof r === 'object' && typeof (r as RelatedPath).path === 'string')
    .map((r) => ({
      path: r.path as string,
      kind: text(r.kind),
      size: count(r.size),
      file_count: count(r.file_count),
      removable: r.removable === true,
      // Without the member (an older core), every removable entry starts ticked.
      ticked: r.ticked === false ? false : r.removable === true,
      note: text(r.note),
      ...freesMember(r),
    }));
  return {
    app,
    related,
    total_size: count(o!.total_size),
    remove_with: readSystemRemoval(o!.remove_with),
    uninstall_block: typeof o!.uninstall_block === 'string' && o!.uninstall_block !== '' ? o!.uninstall_block : null,
  };
}

/** The answer to `application_icons`: only the keys whose value is an image source. */
export function readAppIcons(v: unknown): AppIcons {
  const icons: AppIcons = {};
  if (!v || typeof v !== 'object' || Array.isArray(v)) return icons;
  for (const [key, src] of Object.entries(v as Record<string, unknown>)) {
    if (typeof src === 'string' && src !== '') icons[key] = src;
  }
  return icons;
}

/** The answer to `scan_developer_junk`; groups and items keep the core's order (largest first),
 *  and anything without a path or a kind is left out. */
export function readJunkScanResult(v: unknown): JunkScanResult {
  const o = v as Record<string, unknown> | null;
  if (!o || typeof o !== 'object' || !Array.isArray(o.groups)) throw 'Unexpected answer to scan_developer_junk';
  const isRecord = (x: unknown): x is Record<string, unknown> => !!x && typeof x === 'object';
  const groups: JunkGroup[] = o.groups.filter(isRecord).map((g) => {
    const items: JunkItem[] = (Array.isArray(g.items) ? g.items : [])
      .filter((i): i is Record<string, unknown> => isRecord(i) && typeof i.path === 'string' && i.path !== '')
      .map((i) => ({
        path: i.path as string,
        kind: text(i.kind),
        size: count(i.size),
        file_count: count(i.file_count),
        note: text(i.note),
        refetch: i.refetch === true,
        ...freesMember(i),
        modified: seconds(i.modified),
      }));
    return { kind: text(g.kind), note: text(g.note), refetch: g.refetch === true, total: count(g.total), items };
  });
  return { groups: groups.filter((g) => g.kind !== ''), total: count(o.total), elapsed_ms: count(o.elapsed_ms) };
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {});
const num = (v: unknown): number => {
  const n = Number(v);
  return v != null && Number.isFinite(n) ? n : 0;
};
const maybeNum = (v: unknown): number | null => {
  const n = Number(v);
  return v == null || typeof v === 'boolean' || !Number.isFinite(n) ? null : n;
};

function readBattery(v: unknown): BatteryStatus | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  return {
    percent: num(o.percent),
    charging: o.charging === true,
    plugged_in: o.plugged_in === true,
    fully_charged: o.fully_charged === true,
    cycle_count: maybeNum(o.cycle_count),
    health: maybeNum(o.health),
    design_capacity: maybeNum(o.design_capacity),
    current_capacity: maybeNum(o.current_capacity),
    temperature: maybeNum(o.temperature),
    minutes_remaining: maybeNum(o.minutes_remaining),
    watts: maybeNum(o.watts),
    voltage: maybeNum(o.voltage),
    amperage: maybeNum(o.amperage),
    adapter_name: typeof o.adapter_name === 'string' && o.adapter_name !== '' ? o.adapter_name : null,
    adapter_watts: maybeNum(o.adapter_watts),
    power_in: maybeNum(o.power_in),
    system_load: maybeNum(o.system_load),
    battery_flow: maybeNum(o.battery_flow),
    adapter_loss: maybeNum(o.adapter_loss),
  };
}

function readProcessRow(v: unknown): ProcessRow | null {
  const o = obj(v);
  if (maybeNum(o.pid) === null) return null;
  return {
    pid: num(o.pid),
    name: text(o.name),
    // An unknown share (the first reading of a process) ranks as nothing.
    cpu: num(o.cpu),
    memory: count(o.memory),
    user: typeof o.user === 'string' && o.user !== '' ? o.user : null,
    killable: o.killable === true,
    helper: o.helper === true,
  };
}

/** The answer to `system_stats`; throws the banner text when it is not a sample. */
export function readSystemStats(v: unknown): SystemStats {
  if (!v || typeof v !== 'object' || Array.isArray(v)) throw 'Unexpected answer to system_stats';
  const o = v as Record<string, unknown>;
  const cpu = obj(o.cpu);
  const memory = obj(o.memory);
  const network = obj(o.network);
  const host = obj(o.host);
  const load = Array.isArray(cpu.load_avg) ? cpu.load_avg : [];
  return {
    cpu: {
      usage: num(cpu.usage),
      per_core: (Array.isArray(cpu.per_core) ? cpu.per_core : []).map(num),
      core_count: count(cpu.core_count),
      brand: text(cpu.brand),
      load_avg: [num(load[0]), num(load[1]), num(load[2])],
    },
    memory: {
      total: count(memory.total),
      used: count(memory.used),
      available: count(memory.available),
      swap_total: count(memory.swap_total),
      swap_used: count(memory.swap_used),
    },
    network: {
      rx_rate: count(network.rx_rate),
      tx_rate: count(network.tx_rate),
      rx_total: count(network.rx_total),
      tx_total: count(network.tx_total),
    },
    battery: readBattery(o.battery),
    processes: (Array.isArray(o.processes) ? o.processes : []).map(readProcessRow).filter((p): p is ProcessRow => p !== null),
    host: { name: text(host.name), os: text(host.os), kernel: text(host.kernel), arch: text(host.arch), uptime: count(host.uptime) },
  };
}

/** The answer to `process_energy` or `process_network`, in the core's order. */
export function readProcessMetrics(v: unknown, command: string): ProcessMetric[] {
  if (!Array.isArray(v)) throw `Unexpected answer to ${command}`;
  return v
    .map(obj)
    .filter((o) => maybeNum(o.pid) !== null)
    .map((o) => ({
      pid: num(o.pid),
      name: text(o.name),
      value: maybeNum(o.value),
      rx: count(o.rx),
      tx: count(o.tx),
      rx_rate: count(o.rx_rate),
      tx_rate: count(o.tx_rate),
    }));
}

/** The answer to `kill_process`: null on success, otherwise the refusal's text. */
export function readKillAnswer(v: unknown): void {
  if (v != null) throw text(v);
}

// ---- commands ----------------------------------------------------------------------------------

/** The platform's name (`"linux"`, `"windows"`, …), or null when the answer is not a name. */
export async function platform(): Promise<string | null> {
  const v = await callCommand('platform');
  return typeof v === 'string' ? v : null;
}

/** The home folder, or "" when the core knows none. */
export async function homeDir(): Promise<string> {
  const v = await callCommand('home_dir');
  return typeof v === 'string' ? v : '';
}

/** Where the desktop keeps Downloads, Desktop, Documents, Videos, Pictures and the Trash. */
export async function userFolders(): Promise<UserFolders> {
  return readUserFolders(await callCommand('user_folders'));
}

export async function diskStats(): Promise<DiskStats | null> {
  return readDiskStats(await callCommand('disk_stats'));
}

/** True, false, or null when the platform cannot tell. */
export async function hasFullDiskAccess(): Promise<boolean | null> {
  const v = await callCommand('has_full_disk_access');
  return typeof v === 'boolean' ? v : null;
}

export async function isTranslocated(): Promise<boolean> {
  return (await callCommand('is_translocated')) === true;
}

export async function scanDirectory(path: string): Promise<ScanResult> {
  return readScanResult(await callCommand('scan_directory', { path }));
}

/** The error text of a scan the user stopped: the view keeps what it showed before. */
export const SCAN_STOPPED = 'Scan stopped';

/** Whether a failed scan was stopped by the user rather than failing. */
export const wasStopped = (e: unknown) => errorText(e) === SCAN_STOPPED;

/** Stops the storage scans running now; false when none was (it had already answered). */
export async function stopScan(): Promise<boolean> {
  return (await callCommand('stop_scan')) === true;
}

/** Moves the paths to the trash; resolves with the bytes freed. */
export async function deleteToTrash(paths: readonly string[]): Promise<number> {
  return readFreed(await callCommand('delete_to_trash', { paths: [...paths] }));
}

/** Moves the paths to the trash; resolves with the bytes freed and the entries made. */
export async function moveToTrash(paths: readonly string[]): Promise<TrashMove> {
  return readTrashMove(await callCommand('move_to_trash', { paths: [...paths] }));
}

/** Puts back what a move made, from the records it wrote. */
export async function undoTrash(items: readonly TrashedItem[]): Promise<UndoneTrash> {
  return readUndoneTrash(
    await callCommand('undo_trash', {
      paths: items.map((i) => i.path),
      trash: items.map((i) => i.trash),
      names: items.map((i) => i.name),
    }),
  );
}

export async function trashSummary(): Promise<TrashSummary> {
  return readTrashSummary(await callCommand('trash_summary'));
}

/** Deletes the trash's contents for good when it still holds the `items` the user confirmed. */
export async function emptyTrash(items: number): Promise<EmptiedTrash> {
  return readEmptiedTrash(await callCommand('empty_trash', { items }));
}

/** `scope` is a folder to search below, or "" for the whole machine. */
export async function searchFiles(query: string, scope: string): Promise<SearchResult> {
  return readSearchResult(await callCommand('search_files', { query, scope }));
}

export async function listApplications(): Promise<AppInfo[]> {
  return readApplications(await callCommand('list_applications'));
}

/** `key` is an application's path, or its bundle id when it has no path. */
export async function applicationDetail(key: string): Promise<AppDetail> {
  return readAppDetail(await callCommand('application_detail', { path: key }));
}

/** Pictures for the applications named by `keys` (paths, or bundle ids for those without one). */
export async function applicationIcons(keys: readonly string[]): Promise<AppIcons> {
  return readAppIcons(await callCommand('application_icons', { paths: [...keys] }));
}

/** Moves the application and the support paths to the trash; resolves with the bytes freed. */
export async function uninstallApplication(appPath: string, relatedPaths: readonly string[]): Promise<number> {
  return readFreed(await callCommand('uninstall_application', { appPath, relatedPaths: [...relatedPaths] }));
}

/** Data whose application is gone, largest first. */
export async function leftBehind(): Promise<LeftBehind[]> {
  return readLeftBehind(await callCommand('left_behind'));
}

/** The software manager that takes appstream: addresses, or null; a failure counts as none. */
export async function softwareManager(): Promise<SoftwareManager | null> {
  try {
    return readSoftwareManager(await callCommand('software_manager'));
  } catch {
    return null;
  }
}

/** Opens the software manager on the application with this AppStream id. */
export async function openSoftwareManager(id: string): Promise<void> {
  await callCommand('open_software_manager', { id });
}

/** Package caches, toolchains and build output below the home folder, grouped by kind. */
export async function scanDeveloperJunk(): Promise<JunkScanResult> {
  return readJunkScanResult(await callCommand('scan_developer_junk', { root: '' }));
}

/** Stops the developer-files scan running now; false when none was. */
export async function stopDeveloperScan(): Promise<boolean> {
  return (await callCommand('stop_developer_scan')) === true;
}

export async function systemStats(): Promise<SystemStats> {
  return readSystemStats(await callCommand('system_stats'));
}

/** Every process the core sees, with the same figures and protection as the sample's rows. */
export function readProcessList(v: unknown): ProcessRow[] {
  if (!Array.isArray(v)) throw 'Unexpected answer to list_processes';
  return v.map(readProcessRow).filter((p): p is ProcessRow => p !== null);
}

export async function listProcesses(): Promise<ProcessRow[]> {
  return readProcessList(await callCommand('list_processes'));
}

/** What draws power, busiest first; `force` measures afresh instead of using the cached reading. */
export async function processEnergy(force: boolean): Promise<ProcessMetric[]> {
  return readProcessMetrics(await callCommand('process_energy', { force }), 'process_energy');
}

/** Traffic per process, busiest first. */
export async function processNetwork(): Promise<ProcessMetric[]> {
  return readProcessMetrics(await callCommand('process_network'), 'process_network');
}

/** Asks the process to quit (`force` false) or stops it (`force` true); rejects with the refusal. */
export async function killProcess(pid: number, force: boolean): Promise<void> {
  readKillAnswer(await callCommand('kill_process', { pid, force }));
}

/** Why a path could not be shown in the file manager. */
export interface RevealFailure {
  path: string;
  text: string;
}

const revealListeners = new Set<(failure: RevealFailure) => void>();

/** Calls `listener` with every failed reveal until the returned function is called. */
export function onRevealFailure(listener: (failure: RevealFailure) => void): () => void {
  revealListeners.add(listener);
  return () => revealListeners.delete(listener);
}

/** Shows the path in the file manager. A failure (no file manager, no folder there any more) goes
 *  to whoever listens with `onRevealFailure`, with the path, so that the user can still go there. */
export function revealInFinder(path: string): void {
  callCommand('reveal_in_finder', { path }).catch((e: unknown) => {
    for (const listener of revealListeners) listener({ path, text: errorText(e) });
  });
}

/** Opens the system's privacy settings. Failures are not shown. */
export function openFullDiskAccessSettings(): void {
  callCommand('open_full_disk_access_settings').catch(() => undefined);
}

// ---- dialogs, links and the window -------------------------------------------------------------

/** A folder chosen by the user, or null when the choice was cancelled. */
export async function pickFolder(): Promise<string | null> {
  if (!inNativeWindow()) {
    const answer = window.prompt('Folder to scan (full path):', '');
    return answer && answer.trim() ? answer.trim() : null;
  }
  const answer = await callCommand('plugin:dialog|open', { options: { directory: true, multiple: false } });
  return typeof answer === 'string' && answer !== '' ? answer : null;
}

/** An OK/Cancel warning box; true only when the user pressed OK. */
export async function confirmDialog(message: string, title: string, kind = 'warning'): Promise<boolean> {
  if (!inNativeWindow()) return window.confirm(message);
  const answer = await callCommand('plugin:dialog|message', { message, title, kind, buttons: 'OkCancel' });
  return answer === 'Ok';
}

/** Opens an address in the default browser. Failures are not shown. */
export function openUrl(url: string): void {
  if (!inNativeWindow()) {
    window.open(url, '_blank', 'noopener');
    return;
  }
  callCommand('plugin:opener|open_url', { url }).catch(() => undefined);
}

/** In the program's window, lets the window manager move the window from the pointer, as a
 *  title bar does. A browser moves its own window, so nothing happens there. */
export function startWindowDrag(): void {
  if (!inNativeWindow()) return;
  callCommand('plugin:window|start_dragging').catch(() => undefined);
}
