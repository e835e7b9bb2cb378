// Records the core answers with, as the page reads them.
import type { SystemReason } from './platform';

export type CategoryKey =
  | 'video'
  | 'audio'
  | 'image'
  | 'document'
  | 'developer'
  | 'archive'
  | 'app'
  | 'other';

export interface ScanNode {
  name: string;
  path: string;
  size: number;
  is_dir: boolean;
  file_count: number;
  /** Index into CATEGORIES (0 video … 7 other). */
  category: number;
  /** Left out by the core when empty. */
  children?: ScanNode[];
  /** For a file: how many names (hard links) it has; it counts its size ÷ names at each. */
  links?: number;
  /** For a folder: what removing it gives back to the disk. */
  frees?: number;
}

export interface CategoryTotal {
  key: CategoryKey | string;
  bytes: number;
  count: number;
}

export interface ScanResult {
  tree: ScanNode;
  categories: CategoryTotal[];
  elapsed_ms: number;
}

/** One item a move put in the trash: where it was, the trash folder and its name there. */
export interface TrashedItem {
  path: string;
  trash: string;
  name: string;
}

/** The answer to `move_to_trash`. */
export interface TrashMove {
  freed: number;
  moved: TrashedItem[];
}

/** A path and why something was not done to it. */
export interface PathProblem {
  path: string;
  reason: string;
}

/** The answer to `trash_summary`. */
export interface TrashSummary {
  items: number;
  bytes: number;
  folders: { path: string; items: number; bytes: number }[];
  passed_over: PathProblem[];
}

/** The answer to `empty_trash`. */
export interface EmptiedTrash {
  items: number;
  bytes: number;
  failed: PathProblem[];
  passed_over: PathProblem[];
}

/** The answer to `undo_trash`. */
export interface UndoneTrash {
  restored: string[];
  failed: PathProblem[];
}

export interface DiskStats {
  name: string;
  total: number;
  used: number;
  available: number;
}

/** One of the desktop's own folders, as `user_folders` places it. */
export interface UserFolder {
  path: string;
  exists: boolean;
}

/** The desktop's own folders; null where the system cannot place one. */
export interface UserFolders {
  downloads: UserFolder | null;
  desktop: UserFolder | null;
  documents: UserFolder | null;
  videos: UserFolder | null;
  pictures: UserFolder | null;
  trash: UserFolder | null;
}

export interface SearchHit {
  name: string;
  path: string;
  size: number;
  is_dir: boolean;
  /** Index into CATEGORIES (0 video … 7 other). */
  category: number;
  /** Seconds since 1970, or null when unknown. */
  modified: number | null;
}

export interface SearchResult {
  hits: SearchHit[];
  scanned: number;
  truncated: boolean;
}

export interface AppInfo {
  name: string;
  /** Empty for applications the core knows only by name (package-manager installs). */
  path: string;
  bundle_id: string;
  version: string;
  size: number;
  file_count: number;
  system: boolean;
  /** Why a `system` application is the system's; null when it is not, or the core does not say. */
  system_reason: SystemReason | null;
  /** Seconds since 1970, or null when unknown. */
  modified: number | null;
  /** Where a package manager's application comes from ("Debian package chromium",
   *  "Flatpak org.gimp.GIMP"); "" for one installed by hand. Its own files stay with the
   *  package manager: only its leftovers are ever offered. */
  source: string;
}

/** How the system's own tools remove an application the program leaves in place: one a package
 *  manager installed, or (Windows) a registered program without an install folder. */
export interface SystemRemoval {
  /** The exact command to run; "" where the system's list of installed apps removes it. */
  command: string;
  /** What a software manager knows the application by (on Windows the address of Settings' list
   *  of installed apps), or null when it cannot be pointed at it. */
  appstream_id: string | null;
}

/** The application that opens appstream: addresses. */
export interface SoftwareManager {
  id: string;
  name: string;
}

/** Data whose application is gone. */
export interface LeftBehind {
  path: string;
  kind: string;
  /** What it belonged to ("Flatpak org.gimp.GIMP", "Debian package vlc"). */
  origin: string;
  size: number;
  file_count: number;
  /** Seconds since 1970, or null when unknown. */
  modified: number | null;
  removable: boolean;
  /** Why it may not be ticked ("In use by chromium (4242)"); empty when it may. */
  note?: string;
}

export interface RelatedPath {
  path: string;
  kind: string;
  size: number;
  file_count: number;
  removable: boolean;
  /** Whether it starts ticked: never for an app that stays installed or for an entry in use. */
  ticked?: boolean;
  /** Why it may not be ticked or starts unticked ("In use by …", "The app still uses this"). */
  note?: string;
  /** What removing it gives back to the disk (a file with several names counts once all go). */
  frees?: number;
}

export interface AppDetail {
  app: AppInfo;
  related: RelatedPath[];
  total_size: number;
  /** Only for an application a package manager installed. */
  remove_with: SystemRemoval | null;
  /** Why the application's own folder cannot go (installed for all users, in use); null when it can. */
  uninstall_block?: string | null;
}

/** Image sources by application key; keys without a picture are left out. */
export type AppIcons = Record<string, string>;

/** One folder the developer scan found: a cache at a known place or a project's build output. */
export interface JunkItem {
  path: string;
  kind: string;
  size: number;
  file_count: number;
  note: string;
  /** Removing it means its tool downloads it again. */
  refetch: boolean;
  /** What removing it gives back to the disk (a file with several names counts once all go). */
  frees?: number;
  /** The newest change of any file inside, in seconds since 1970; null when unknown. */
  modified: number | null;
}

/** The found folders of one kind, largest first. */
export interface JunkGroup {
  kind: string;
  note: string;
  refetch: boolean;
  total: number;
  items: JunkItem[];
}

export interface JunkScanResult {
  /** Largest first. */
  groups: JunkGroup[];
  total: number;
  elapsed_ms: number;
}

export interface CpuStats {
  /** Per cent of all cores. */
  usage: number;
  per_core: number[];
  core_count: number;
  brand: string;
  load_avg: [number, number, number];
}

export interface MemoryStats {
  total: number;
  used: number;
  available: number;
  swap_total: number;
  swap_used: number;
}

/** Rates in bytes per second, totals in bytes. */
export interface NetworkStats {
  rx_rate: number;
  tx_rate: number;
  rx_total: number;
  tx_total: number;
}

/** Watts, volts, amperes, degrees Celsius, minutes and mAh; null where the machine does not say. */
export interface BatteryStatus {
  percent: number;
  charging: boolean;
  plugged_in: boolean;
  fully_charged: boolean;
  cycle_count: number | null;
  /** Per cent of the design capacity. */
  health: number | null;
  design_capacity: number | null;
  current_capacity: number | null;
  temperature: number | null;
  minutes_remaining: number | null;
  /** Signed: into the cell positive. */
  watts: number | null;
  voltage: number | null;
  amperage: number | null;
  adapter_name: string | null;
  adapter_watts: number | null;
  power_in: number | null;
  system_load: number | null;
  battery_flow: number | null;
  adapter_loss: number | null;
}

export interface ProcessRow {
  pid: number;
  name: string;
  /** Per cent of one core. */
  cpu: number;
  memory: number;
  user: string | null;
  killable: boolean;
  /** One of Quillbay's own helpers (the web view's processes, the window's browser). */
  helper: boolean;
}

export interface HostInfo {
  name: string;
  os: string;
  kernel: string;
  arch: string;
  /** Seconds. */
  uptime: number;
}

export interface SystemStats {
  cpu: CpuStats;
  memory: MemoryStats;
  network: NetworkStats;
  battery: BatteryStatus | null;
  processes: ProcessRow[];
  host: HostInfo;
}

/** A row of `process_energy` or `process_network`; rates in bytes per second, totals in bytes. */
export interface ProcessMetric {
  pid: number;
  name: string;
  value: number | null;
  rx: number;
  tx: number;
  rx_rate: number;
  tx_rate: number;
}
