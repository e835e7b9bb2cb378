// Number, size, date and path texts shared by every view. Pure functions only.

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB', 'PB'] as const;

export function formatBytes(n: number | null | undefined): string {
  if (n == null || !Number.isFinite(n) || n <= 0) return '0 B';
  // Integer comparisons instead of ln n / ln 1024, which lands just under whole powers.
  let u = 0;
  while (u < UNITS.length - 1 && n >= Math.pow(1024, u + 1)) u++;
  const v = n / Math.pow(1024, u);
  const text = v < 10 && u >= 1 ? (Math.round(v * 10) / 10).toFixed(1) : String(Math.round(v));
  return `${text} ${UNITS[u]}`;
}

let countFormat: Intl.NumberFormat | null = null;
export function formatCount(n: number | null | undefined): string {
  countFormat ??= new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 });
  return countFormat.format(n ?? 0);
}

/** A count with its noun, singular for one: "1 file", "1,234 files". */
export function countOf(n: number, one: string, many: string): string {
  return `${formatCount(n)} ${n === 1 ? one : many}`;
}

/** For a file kept under several names (hard links): "1 of 13 names"; null for one name. */
export function namesText(links: number | undefined): string | null {
  return links !== undefined && links > 1 ? `1 of ${formatCount(links)} names` : null;
}

export function formatRate(n: number | null | undefined): string {
  return `${formatBytes(n)}/s`;
}

export function formatUptime(s: number): string {
  const total = Math.max(0, Math.floor(s || 0));
  const d = Math.floor(total / 86400);
  const h = Math.floor((total % 86400) / 3600);
  const m = Math.floor((total % 3600) / 60);
  if (d > 0) return `${d}d ${h}h`;
  if (h > 0) return `${h}h ${m}m`;
  return `${m}m`;
}

export function formatMinutes(m: number): string {
  const whole = Math.max(0, Math.floor(m || 0));
  const h = Math.floor(whole / 60);
  const rest = whole % 60;
  return h > 0 ? `${h}h ${rest}m` : `${rest}m`;
}

let dateFormat: Intl.DateTimeFormat | null = null;
export function formatDate(s: number | null | undefined): string {
  if (!s) return '-';
  dateFormat ??= new Intl.DateTimeFormat(undefined, { year: 'numeric', month: 'short', day: 'numeric' });
  return dateFormat.format(new Date(s * 1000));
}

export function formatAgo(s: number): string {
  if (s >= 120) return `${Math.round(s / 60)} MIN AGO`;
  if (s >= 60) return '1 MIN AGO';
  return `${Math.max(1, Math.round(s))}S AGO`;
}

export function formatWatts(w: number | null | undefined, signed = false): string {
  if (w == null || !Number.isFinite(w)) return '-';
  // Ties go away from zero, so -3.25 reads -3.3 like 3.25 reads 3.3.
  const r = (Math.sign(w) * Math.round(Math.abs(w) * 10)) / 10;
  const text = (Object.is(r, -0) ? 0 : r).toFixed(1);
  return `${signed && r > 0 ? '+' : ''}${text} W`;
}

/** True for a Windows path: one that starts with a drive (C:\) or a share (\\server). The home
 *  folder the core names tells the page which way its paths are written. */
export function isWindowsPath(path: string): boolean {
  return /^[A-Za-z]:[\\/]/.test(path) || path.startsWith('\\\\');
}

/** The separator paths below `home` are written with. */
export function separatorFor(home: string): string {
  return isWindowsPath(home) ? '\\' : '/';
}

/** `relative` (written with "/") below `home`, with the separator the home's system writes. */
export function joinBelow(home: string, relative: string): string {
  const sep = separatorFor(home);
  const base = home.endsWith('/') || home.endsWith('\\') ? home.slice(0, -1) : home;
  return [base, ...relative.split('/').filter((p) => p !== '')].join(sep);
}

export function shortenHome(path: string, home: string): string {
  if (home && isWindowsPath(home)) return profileRelative(path, home);
  if (!home) return path;
  // Only whole names: /home/anna is not below /home/ann.
  const base = home.length > 1 ? home.replace(/\/+$/, '') : home;
  if (path === base) return '~';
  if (path.startsWith(`${base}/`)) return `~${path.slice(base.length)}`;
  return path;
}

/** A path below a Windows profile as its users write it: relative to the profile, without "~"
 *  (AppData\Local\Temp). Names are compared without letter case, as Windows does, and only
 *  whole names: the profile itself, and anything outside it, shows in full. */
function profileRelative(path: string, home: string): string {
  const base = home.replace(/[\\/]+$/, '');
  if (path.length <= base.length + 1 || path.slice(0, base.length).toLowerCase() !== base.toLowerCase()) return path;
  const sep = path[base.length];
  if (sep !== '\\' && sep !== '/') return path;
  return path.slice(base.length + 1);
}

export function shortenPath(path: string, home: string): string {
  const short = shortenHome(path, home);
  // Below a Windows home, paths are cut at either separator and written with the backslash.
  const windows = isWindowsPath(home);
  const sep = windows ? '\\' : '/';
  const pieces = short.split(windows ? /[\\/]/ : '/').filter((p) => p !== '');
  if (pieces.length <= 3) return short;
  return `${pieces[0]}${sep}…${sep}${pieces.slice(-2).join(sep)}`;
}

/** Fill level colour of a volume: red from 90 %, orange from 75 %, else the accent. */
export function levelColor(f: number): string {
  if (f >= 0.9) return 'var(--red)';
  if (f >= 0.75) return 'var(--orange)';
  return 'var(--accent)';
}

export function batteryColor(p: number): string {
  if (p <= 10) return 'var(--red)';
  if (p <= 20) return 'var(--orange)';
  if (p <= 50) return 'var(--yellow)';
  return 'var(--green)';
}
