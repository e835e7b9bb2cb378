// The System view's rules: histories, the process tables, and the texts that depend on a sample or
// on the platform. Pure functions only.
import { formatBytes, formatMinutes, formatRate, formatWatts } from '../../format';
import type { PlatformWords } from '../../platform';
import type { BatteryStatus, CpuStats, HostInfo, MemoryStats, ProcessMetric, ProcessRow, SystemStats } from '../../types';

export const SAMPLE_MS = 1000;
export const HISTORY_LENGTH = 120;
export const ENERGY_MS = 30_000;
export const NETWORK_MS = 8000;
export const TABLE_ROWS = 14;
export const OVERVIEW_ROWS = 8;
/** Bytes per second: an idle line still draws bars of the smallest height. */
export const NETWORK_FLOOR = 16_384;

export type Metric = 'cpu' | 'memory' | 'network' | 'battery' | 'processes';
export const METRICS: readonly Metric[] = ['cpu', 'memory', 'network', 'battery', 'processes'];
export const METRIC_COLOR: Record<Metric, string> = { cpu: '#0a84ff', memory: '#bf5af2', network: '#30d158', battery: '#ffd60a', processes: '#64d2ff' };
export const UPLOAD_COLOR = '#ff9f0a';
export const LOAD_COLOR = '#64d2ff';
export const STORAGE_COLOR = '#5e5ce6';
export const POWER_COLOR = '#30d158';
export const METRIC_TITLE: Record<Metric, string> = {
  cpu: 'Processor',
  memory: 'Memory',
  network: 'Network',
  battery: 'Battery & Energy',
  processes: 'All processes',
};

// ---- histories ---------------------------------------------------------------------------------

export interface Histories {
  cpu: number[];
  memory: number[];
  rx: number[];
  tx: number[];
}

export const EMPTY_HISTORIES: Histories = { cpu: [], memory: [], rx: [], tx: [] };

export function memoryPercent(m: MemoryStats): number {
  return m.total > 0 ? (m.used / m.total) * 100 : 0;
}

const pushCapped = (list: number[], value: number) => [...list.slice(Math.max(0, list.length - HISTORY_LENGTH + 1)), value];

/** The histories with the sample's four values appended, each keeping the latest 120. */
export function addSample(h: Histories, s: SystemStats): Histories {
  return {
    cpu: pushCapped(h.cpu, s.cpu.usage),
    memory: pushCapped(h.memory, memoryPercent(s.memory)),
    rx: pushCapped(h.rx, s.network.rx_rate),
    tx: pushCapped(h.tx, s.network.tx_rate),
  };
}

/** The shared top of the network charts' scale, before the floor. */
export function networkMax(h: Histories): number {
  return Math.max(1, ...h.rx, ...h.tx);
}

/** Height of a chart bar in per cent of the plot. */
export function barHeight(value: number, max: number, floor = 1): number {
  const top = Math.max(floor, max);
  return Math.max(1.5, Math.min(100, (value / top) * 100));
}

/** Of each bar's slot in a narrow chart, the part left empty between bars. */
export const BAR_GAP = 0.2;

/** The i-th bar of n (from 1): older bars fade, the newest is solid. */
export function barOpacity(i: number, n: number): number {
  return 0.45 + 0.55 * (i / n);
}

// ---- sampling state ----------------------------------------------------------------------------

/** Where sampling stands; the header and the footer both show it, so they never disagree. */
export type SamplingState = 'connecting' | 'live' | 'paused';

/** A failed sample pauses, whether or not an earlier one came through; the next good one resumes. */
export function samplingState(hasStats: boolean, error: string | null): SamplingState {
  if (error !== null) return 'paused';
  return hasStats ? 'live' : 'connecting';
}

export function samplingHeader(state: SamplingState): string {
  return { connecting: 'connecting…', live: 'live', paused: 'paused' }[state];
}

export function samplingFooter(state: SamplingState): string {
  return { connecting: 'Connecting…', live: `Live · every ${SAMPLE_MS / 1000}s`, paused: 'Sampling paused' }[state];
}

// ---- sidebar and cards -------------------------------------------------------------------------

/** The "OS" row: the system's name without a leading "macOS" (Linux names show as they stand). */
export function osText(host: HostInfo): string {
  return host.os.replace(/^macOS\s*/, '') || '-';
}

/** The "Processor" row: the brand, or the machine's architecture when the brand is unknown. */
export function processorText(cpu: CpuStats, host: HostInfo): string {
  return cpu.brand || host.arch;
}

export const fixed = (v: number, digits: number) => v.toFixed(digits);
export const percentText = (v: number, digits = 0) => `${v.toFixed(digits)}%`;

/** The battery card's meta: time to full or left, else "plugged in" when plugged in. */
export function batteryCardMeta(b: BatteryStatus): string {
  if (b.minutes_remaining) return `${formatMinutes(b.minutes_remaining)} ${b.charging ? 'to full' : 'left'}`;
  return b.plugged_in ? 'plugged in' : '';
}

/** The battery pane's label beside the big value. */
export function batteryStateText(b: BatteryStatus): string {
  if (b.charging) return 'charging';
  if (b.plugged_in) return b.fully_charged ? 'plugged in, fully charged' : 'plugged in, not charging';
  return 'on battery';
}

export function timeLeftText(b: BatteryStatus): string {
  return b.minutes_remaining ? formatMinutes(b.minutes_remaining) : 'calculating';
}

export function capacityText(b: BatteryStatus): string {
  return b.current_capacity && b.design_capacity ? `${b.current_capacity} / ${b.design_capacity} mAh` : '-';
}

export function cellLine(b: BatteryStatus): string {
  let line = `Cell at ${b.voltage == null ? '-' : `${b.voltage.toFixed(2)} V`}`;
  if (b.amperage != null) line += ` · ${b.amperage.toFixed(2)} A`;
  if (b.temperature != null) line += ` · ${b.temperature.toFixed(1)} °C`;
  return line;
}

export function powerNote(b: BatteryStatus): string {
  if (!b.adapter_name) return 'Running on the battery';
  return b.adapter_watts != null ? `${b.adapter_name} · rated ${b.adapter_watts} W` : b.adapter_name;
}

/** The split bar's segments in shares of its width, or null when it is not drawn. */
export function powerSplit(b: BatteryStatus): { load: number; charge: number } | null {
  if (b.system_load == null && b.battery_flow == null) return null;
  const load = b.system_load ?? 0;
  const flow = b.battery_flow ?? 0;
  const t = Math.max(0.1, load + Math.max(0, flow));
  return { load: load / t, charge: flow > 0 ? flow / t : 0 };
}

export interface PowerRow {
  label: string;
  watts: number | null;
  color: string;
  note: string;
  /** Share of the track, 0 to 1. */
  share: number;
}

export function powerRows(b: BatteryStatus, words: PlatformWords): PowerRow[] {
  const machine = words.machineInText;
  const charging = (b.battery_flow ?? 0) > 0;
  const rows = [
    { label: 'From the adapter', watts: b.power_in, color: 'var(--accent)', note: b.plugged_in ? `into the ${machine}` : 'not plugged in' },
    { label: 'System load', watts: b.system_load, color: 'var(--orange)', note: `what the ${machine} is drawing` },
    {
      label: charging ? 'Into the battery' : 'Out of the battery',
      watts: b.battery_flow,
      color: charging ? 'var(--green)' : 'var(--red)',
      note: charging ? 'charging the cell' : 'making up the shortfall',
    },
    { label: 'Conversion loss', watts: b.adapter_loss, color: 'var(--faint)', note: 'lost in the adapter' },
  ];
  const t = Math.max(1, ...rows.map((r) => Math.abs(r.watts ?? 0)));
  return rows.map((r) => ({ ...r, share: Math.abs(r.watts ?? 0) / t }));
}

export const signedWatts = (w: number | null) => formatWatts(w, true);

// ---- process tables ----------------------------------------------------------------------------

export interface TableRow {
  pid: number;
  name: string;
  user: string | null;
  killable: boolean;
  /** One of Quillbay's own helpers: protected, with its own reason. */
  helper?: boolean;
  metric: string;
  /** 0 to 1 of the bar under the metric. */
  share: number;
  secondary?: string;
}

const byDesc = <T>(list: readonly T[], key: (t: T) => number) => [...list].sort((a, b) => key(b) - key(a));

export function rowsByCpu(processes: readonly ProcessRow[]): TableRow[] {
  const top = byDesc(processes, (p) => p.cpu).slice(0, TABLE_ROWS);
  const max = Math.max(1, ...top.map((p) => p.cpu));
  return top.map((p) => ({
    pid: p.pid,
    name: p.name,
    user: p.user,
    killable: p.killable,
    helper: p.helper || undefined,
    metric: percentText(p.cpu, 1),
    share: p.cpu / max,
    secondary: formatBytes(p.memory),
  }));
}

export function rowsByMemory(processes: readonly ProcessRow[]): TableRow[] {
  const top = byDesc(processes, (p) => p.memory).slice(0, TABLE_ROWS);
  const max = Math.max(1, ...top.map((p) => p.memory));
  return top.map((p) => ({
    pid: p.pid,
    name: p.name,
    user: p.user,
    killable: p.killable,
    helper: p.helper || undefined,
    metric: formatBytes(p.memory),
    share: p.memory / max,
    secondary: percentText(p.cpu, 1),
  }));
}

/** Name, owner and stoppability from the latest process list; a process not in it stays protected. */
function owned(m: ProcessMetric, processes: readonly ProcessRow[]) {
  const p = processes.find((q) => q.pid === m.pid);
  return p ? { name: p.name, user: p.user, killable: p.killable, helper: p.helper || undefined } : { name: m.name, user: null, killable: false };
}

export function energyRows(rows: readonly ProcessMetric[], processes: readonly ProcessRow[]): TableRow[] {
  const max = Math.max(1, ...rows.map((r) => r.value ?? 0));
  return rows.slice(0, TABLE_ROWS).map((r) => ({
    pid: r.pid,
    ...owned(r, processes),
    metric: (r.value ?? 0).toFixed(1),
    share: (r.value ?? 0) / max,
  }));
}

export function networkRows(rows: readonly ProcessMetric[], processes: readonly ProcessRow[]): TableRow[] {
  const max = Math.max(1, ...rows.map((r) => r.rx_rate + r.tx_rate));
  return rows.slice(0, TABLE_ROWS).map((r) => ({
    pid: r.pid,
    ...owned(r, processes),
    metric: formatRate(r.rx_rate + r.tx_rate),
    share: (r.rx_rate + r.tx_rate) / max,
    secondary: `${formatBytes(r.rx)} ↓ / ${formatBytes(r.tx)} ↑`,
  }));
}

// ---- every process ------------------------------------------------------------------------------

export type ProcessSort = 'name' | 'cpu' | 'memory' | 'pid';
export const PROCESS_SORTS: readonly (readonly [ProcessSort, string])[] = [
  ['cpu', 'CPU'],
  ['memory', 'Memory'],
  ['name', 'Name'],
  ['pid', 'PID'],
];

const byName = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });

/** Whether a process answers the filter: a part of its name, any case, or the start of its pid. */
export function matchesFilter(p: ProcessRow, query: string): boolean {
  const q = query.trim();
  if (q === '') return true;
  if (/^\d+$/.test(q) && String(p.pid).startsWith(q)) return true;
  return p.name.toLocaleLowerCase().includes(q.toLocaleLowerCase());
}

/** Busiest and largest first, names and ids upwards; ties by id, so the order is always the same. */
export function compareProcesses(sort: ProcessSort): (a: ProcessRow, b: ProcessRow) => number {
  const key: Record<ProcessSort, (a: ProcessRow, b: ProcessRow) => number> = {
    cpu: (a, b) => b.cpu - a.cpu,
    memory: (a, b) => b.memory - a.memory,
    name: (a, b) => byName.compare(a.name, b.name),
    pid: () => 0,
  };
  return (a, b) => key[sort](a, b) || a.pid - b.pid;
}

/**
 * The order of the listed processes. With `held` (while the pointer or the focus is on the list)
 * the processes keep their places, so the row under the pointer stays there: those gone leave, and
 * new ones join at the end in the sort's order. Without it, the sort's order.
 */
export function orderProcesses(processes: readonly ProcessRow[], sort: ProcessSort, held: readonly number[] | null): ProcessRow[] {
  const sorted = [...processes].sort(compareProcesses(sort));
  if (!held) return sorted;
  const place = new Map(held.map((pid, i) => [pid, i]));
  const kept = sorted.filter((p) => place.has(p.pid)).sort((a, b) => place.get(a.pid)! - place.get(b.pid)!);
  return [...kept, ...sorted.filter((p) => !place.has(p.pid))];
}

/** Rows drawn around what is in sight of a list scrolled to `top`, `height` high. */
export const LIST_OVERSCAN = 8;
export function listWindow(count: number, top: number, height: number, rowHeight: number): { start: number; end: number } {
  const h = Math.max(1, rowHeight);
  const start = Math.max(0, Math.floor(top / h) - LIST_OVERSCAN);
  const end = Math.min(count, Math.ceil((top + height) / h) + LIST_OVERSCAN);
  return { start: Math.min(start, end), end };
}

/** A listed process as a table row: CPU as the figure, memory beside, bars against the busiest. */
export function processListRows(processes: readonly ProcessRow[]): TableRow[] {
  const max = Math.max(1, ...processes.map((p) => p.cpu));
  return processes.map((p) => ({
    pid: p.pid,
    name: p.name,
    user: p.user,
    killable: p.killable,
    helper: p.helper || undefined,
    metric: percentText(p.cpu, 1),
    share: p.cpu / max,
    secondary: formatBytes(p.memory),
  }));
}

/** The line under the filter: how many are shown of how many. */
export function processCountText(shown: number, total: number): string {
  const s = (n: number) => n.toLocaleString('en-US');
  return shown === total ? `${s(total)} processes` : `${s(shown)} of ${s(total)} processes`;
}

export type RowAction = 'quit' | 'force' | 'protected';

/** Quit first; once a quit request went through, Force; never either for a protected process. */
export function rowAction(row: TableRow, asked: ReadonlySet<number>): RowAction {
  if (!row.killable) return 'protected';
  return asked.has(row.pid) ? 'force' : 'quit';
}

export function quitQuestion(name: string, pid: number, force: boolean): { title: string; message: string } {
  return force
    ? {
        title: 'Force quit process',
        message: `Force “${name}” to stop?\n\nIt did not respond to the request to quit. Forcing it ends the process immediately: anything unsaved in it is lost, and it gets no chance to close files or clean up. Only do this if it is stuck.`,
      }
    : {
        title: 'Quit process',
        message: `Quit “${name}”?\n\nThis asks the process (pid ${pid}) to shut down. Any unsaved work in it may be lost. Documents and background helpers usually restart on their own.`,
      };
}

export function quitDoneText(name: string, pid: number, force: boolean): string {
  return force ? `Forced ${name} (pid ${pid}) to stop.` : `Asked ${name} (pid ${pid}) to quit.`;
}

// ---- platform texts ----------------------------------------------------------------------------

export const tableNote = (words: PlatformWords) => `Quit is offered only where ${words.os} will allow it`;
/**
 * The hover text of "protected". A protected row named as this program is this program: the core
 * never offers to stop itself, and names a process by its program file. Its helpers (the web view's
 * processes, the window's browser) are marked by the core.
 */
export function protectedTitle(name: string, words: PlatformWords, helper = false): string {
  if (helper) return 'Part of Quillbay: it draws the window you are using';
  if (/^quillbay(\.exe)?$/i.test(name)) return 'This is Quillbay itself, the program showing this page';
  return `Owned by the system; ${words.os} will not let this be stopped`;
}

export const WINDOWS_NETWORK_TEXT =
  "Windows does not publish network use per process without starting a system-wide trace, which needs administrator rights and is more than a storage tool should ask for. The totals above are measured for the whole PC. Task Manager's Network column is the place to see it per process.";

/** The per-process network section's note and the line shown until its first rows arrive. */
export function networkTexts(words: PlatformWords): { note: string; waiting: string } {
  const seconds = NETWORK_MS / 1000;
  if (words.id === 'linux') {
    return {
      note: `Rate over the last ${seconds}s, and totals for each process's open connections`,
      waiting: ' Reading per-process traffic… Rates need two readings, so each process shows 0 B/s until the second one, about eight seconds later.',
    };
  }
  return {
    note: `Rate over the last ${seconds}s, and totals since each process started`,
    waiting: ' Reading per-process traffic… nettop waits out its own sampling window, so the first reading takes about five seconds.',
  };
}

export const energyNote = (words: PlatformWords) => `${words.energyLabel}, the same measure ${words.processViewer} shows`;
export const ENERGY_WAITING = ` Measuring energy impact… This samples the whole system twice, so it takes a few seconds. It then refreshes every ${ENERGY_MS / 1000}s.`;

export const fmtLoad = (v: number) => fixed(v, 2);
export { formatRate, formatBytes };
