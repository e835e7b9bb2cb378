// The Storage view: scan a folder, see it as a map or a list, zoom, filter, reveal and remove.
import { Fragment } from 'preact';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { callCommand, confirmDialog, errorText, pickFolder } from '../bridge';
import { CATEGORIES, categoryColor, categoryIndex, categoryOf } from '../categories';
import { formatBytes, formatCount, levelColor, shortenPath } from '../format';
import { Icon } from '../icons';
import type { ViewProps } from '../frame';
import type { CategoryTotal, DiskStats, ScanNode, ScanResult } from '../types';
import { KeyCap, MessageBanner, Panel, PanelEmpty, Placeholder, Segmented, TickBox, type Message } from '../widgets';
import { AboutLink } from '../frameParts';
import { filterByCategory, normaliseTree, pillText, placesFor, shareText } from './storageModel';
import { FileList } from './FileList';
import { MapArea } from './MapArea';
import { takeStartPath } from '../startPath';

type Mode = 'treemap' | 'list';

const MODES = [
  { id: 'treemap', label: 'Treemap' },
  { id: 'list', label: 'List' },
] as const;

function readScanResult(v: unknown): ScanResult {
  const r = v as { tree?: unknown; categories?: unknown; elapsed_ms?: unknown } | null;
  const tree = r && typeof r === 'object' ? normaliseTree(r.tree) : null;
  if (!tree) throw 'Unexpected answer from scan_directory';
  const categories = (Array.isArray(r!.categories) ? r!.categories : [])
    .filter((c): c is CategoryTotal => !!c && typeof c === 'object' && typeof (c as CategoryTotal).key === 'string')
    .map((c) => ({ key: c.key, bytes: Number(c.bytes) || 0, count: Number(c.count) || 0 }));
  return { tree, categories, elapsed_ms: Number(r!.elapsed_ms) || 0 };
}

function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  const tag = target.tagName;
  if (tag === 'TEXTAREA' || target.isContentEditable) return true;
  if (tag !== 'INPUT') return false;
  const type = (target as HTMLInputElement).type;
  return !['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file'].includes(type);
}

export function StorageView(props: ViewProps) {
  const { active, head, words, home, disk, hasFda, overlayOpen, onDiskChanged, setView, onOpenSearch, onOpenAbout } = props;

  const [stack, setStack] = useState<ScanNode[]>([]);
  const [categories, setCategories] = useState<CategoryTotal[]>([]);
  const [selected, setSelected] = useState<ScanNode | null>(null);
  const [filter, setFilter] = useState<string[]>([]);
  const [mode, setMode] = useState<Mode>('treemap');
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set());
  const [scanning, setScanning] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const [placesShown, setPlacesShown] = useState(false);

  const current = stack.length > 0 ? stack[stack.length - 1] : null;
  const chosen = useMemo(() => new Set(filter.map(categoryIndex).filter((i) => i >= 0)), [filter]);
  const shown = useMemo(
    () => (current && filter.length > 0 ? filterByCategory(current, chosen) : current),
    [current, chosen, filter.length],
  );

  // A removal still in flight rescans when it ends, possibly while the user's own scan runs:
  // the view stays busy (and its scan controls disabled) until the last scan has answered.
  const running = useRef(0);
  const beginScan = useCallback(() => {
    running.current += 1;
    setScanning(true);
  }, []);
  const endScan = useCallback(() => {
    running.current -= 1;
    if (running.current === 0) setScanning(false);
  }, []);

  const scan = useCallback(async (path: string, keepMessage = false) => {
    beginScan();
    if (!keepMessage) setMessage(null);
    setSelected(null);
    try {
      const result = readScanResult(await callCommand('scan_directory', { path }));
      setStack([result.tree]);
      setCategories(result.categories);
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    } finally {
      endScan();
    }
  }, [beginScan, endScan]);

  // A folder given on the command line is scanned once, as Choose Folder would.
  useEffect(() => {
    const start = takeStartPath();
    if (start) void scan(start);
  }, [scan]);

  const zoom = useCallback(async (node: ScanNode) => {
    if (!node.is_dir) return;
    setSelected(null);
    if (node.children && node.children.length > 0) {
      setStack((s) => [...s, node]);
      return;
    }
    // Folders below the scan's depth arrive without children: scan that folder alone.
    beginScan();
    setMessage(null);
    try {
      const result = readScanResult(await callCommand('scan_directory', { path: node.path }));
      setStack((s) => [...s, result.tree]);
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    } finally {
      endScan();
    }
  }, [beginScan, endScan]);

  const goTo = useCallback((depth: number) => {
    setStack((s) => (depth < s.length - 1 ? s.slice(0, depth + 1) : s));
    setSelected(null);
    setTicked(new Set());
  }, []);

  const goUp = useCallback(() => {
    if (stack.length > 1) goTo(stack.length - 2);
  }, [stack.length, goTo]);

  // Esc and Backspace go up a level; the overlays catch Esc before it gets here.
  const keyState = useRef({ active, overlayOpen, depth: stack.length, goUp });
  keyState.current = { active, overlayOpen, depth: stack.length, goUp };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const k = keyState.current;
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      if (!k.active || k.overlayOpen || k.depth <= 1 || e.defaultPrevented) return;
      if (isTextTarget(e.target)) return;
      e.preventDefault();
      k.goUp();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const toggleCategory = useCallback((key: string) => {
    setFilter((f) => (f.includes(key) ? f.filter((k) => k !== key) : [...f, key]));
    setSelected(null);
  }, []);

  const rescanRoot = useCallback(
    (rootPath: string) => {
      onDiskChanged();
      void scan(rootPath, true);
    },
    [onDiskChanged, scan],
  );

  const removeSelected = async () => {
    const node = selected;
    if (!node || stack.length === 0) return;
    const rootPath = stack[0].path;
    try {
      const ok = await confirmDialog(
        `Move "${node.name}" (${formatBytes(node.size)}) to the ${words.trash}?`,
        'Confirm delete',
        'warning',
      );
      if (!ok) return;
      const freed = await callCommand<number>('delete_to_trash', { paths: [node.path] });
      setMessage({ kind: 'info', text: `Freed ${formatBytes(Number(freed) || 0)}. Moved to the ${words.trash}.` });
      rescanRoot(rootPath);
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    }
  };

  const tickedItems = useMemo(
    () => (current?.children ?? []).filter((c) => ticked.has(c.path)),
    [current, ticked],
  );
  const tickedBytes = tickedItems.reduce((s, c) => s + c.size, 0);

  const removeTicked = async () => {
    if (ticked.size === 0 || tickedItems.length === 0 || stack.length === 0) return;
    const items = tickedItems;
    const rootPath = stack[0].path;
    const n = items.length;
    const size = formatBytes(items.reduce((s, c) => s + c.size, 0));
    try {
      const ok = await confirmDialog(
        `Move ${n} ${n === 1 ? 'item' : 'items'} to the ${words.trash}?\n\nThis frees about ${size}. Everything goes to the ${words.trash}, so it can be put back until you empty it.`,
        'Confirm delete',
        'warning',
      );
      if (!ok) return;
      const freed = await callCommand<number>('delete_to_trash', { paths: items.map((c) => c.path) });
      setMessage({ kind: 'info', text: `Freed ${formatBytes(Number(freed) || 0)}. Moved to the ${words.trash}.` });
      setTicked(new Set());
      rescanRoot(rootPath);
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    }
  };

  const reveal = (path: string) => {
    callCommand('reveal_in_finder', { path }).catch(() => undefined);
  };

  const chooseFolder = async () => {
    let path: string | null;
    try {
      path = await pickFolder();
    } catch (e) {
      setMessage({ kind: 'error', text: `Folder picker failed: ${errorText(e)}` });
      return;
    }
    if (path) void scan(path);
  };

  const showPlaces = !current || placesShown;
  const noHome = home === '';

  return (
    <div class="view view-storage" hidden={!active}>
      <aside class="sidebar">
        {head}
        <div class="scan-actions">
          <button type="button" class="btn primary" disabled={scanning} onClick={() => scan('/')}>
            <Icon name="display" />
            Scan Full {words.machine}
          </button>
          <button type="button" class="btn" disabled={scanning || noHome} onClick={() => scan(home)}>
            <Icon name="home" />
            Scan Home
          </button>
          <button type="button" class="btn" disabled={scanning} onClick={chooseFolder}>
            <Icon name="folder" />
            Choose Folder
          </button>
        </div>
        {disk && <DiskPanel disk={disk} />}
        <div class="sidebar-scroll">
          {/* Each mode gets fresh panels: WebKitGTK leaves a reused sticky panel title painted with
              its old text. */}
          {showPlaces ? (
            <Fragment key="places">
              {current && (
                <button type="button" class="strip-btn" onClick={() => setPlacesShown(false)}>
                  <Icon name="back" size={13} />
                  Back to this scan
                </button>
              )}
              <Panel title="Start somewhere">
                <div class="places">
                  <PlaceRow
                    icon="home"
                    label="Home folder"
                    hint="everything you own"
                    disabled={noHome || scanning}
                    onClick={() => {
                      setPlacesShown(false);
                      void scan(home);
                    }}
                  />
                  {placesFor(words.id).map((p) => (
                    <PlaceRow
                      key={p.rel}
                      icon={p.icon}
                      label={p.label}
                      hint={p.hint}
                      disabled={noHome || scanning}
                      onClick={() => {
                        setPlacesShown(false);
                        void scan(`${home}/${p.rel}`);
                      }}
                    />
                  ))}
                </div>
              </Panel>
              <Panel title="Good to know">
                <ul class="tips">
                  <li>
                    <KeyCap>Double-click</KeyCap> a tile to zoom into that folder.
                  </li>
                  <li>
                    <KeyCap>Esc</KeyCap> goes back up a level.
                  </li>
                  <li>
                    <KeyCap>{words.findKey}</KeyCap> searches every file on the {words.machine}.{' '}
                    <button type="button" class="link-btn" onClick={onOpenSearch}>
                      Try it
                    </button>
                  </li>
                  <li>
                    Chasing build caches?{' '}
                    <button type="button" class="link-btn" onClick={() => setView('dev')}>
                      Dev finds them
                    </button>
                  </li>
                  <li>
                    Removing an app?{' '}
                    <button type="button" class="link-btn" onClick={() => setView('apps')}>
                      Apps takes the leftovers too
                    </button>
                  </li>
                </ul>
              </Panel>
            </Fragment>
          ) : (
            current && (
              <Fragment key="folder">
                <Panel
                  title="Current view"
                  action={
                    <button type="button" class="link-btn" onClick={() => setPlacesShown(true)}>
                      Places
                    </button>
                  }
                >
                  <dl class="facts">
                    <div class="fact">
                      <dt>Folder</dt>
                      <dd class="mono dim" title={current.path}>
                        {shortenPath(current.path, home)}
                      </dd>
                    </div>
                    <div class="fact">
                      <dt>Size</dt>
                      <dd class="accent">{formatBytes(current.size)}</dd>
                    </div>
                    <div class="fact">
                      <dt>Files</dt>
                      <dd>{formatCount(current.file_count)}</dd>
                    </div>
                  </dl>
                </Panel>
                <Panel
                  title="File types"
                  action={
                    filter.length > 0 && (
                      <button type="button" class="link-btn" onClick={() => setFilter([])}>
                        Clear
                      </button>
                    )
                  }
                >
                  <FileTypes categories={categories} filter={filter} onToggle={toggleCategory} />
                </Panel>
              </Fragment>
            )
          )}
        </div>
        <div class="sidebar-footer">
          {selected ? (
            <div class="selection">
              <div class="selection-name" title={selected.path}>
                {selected.name}
              </div>
              <div class="selection-line">
                {formatBytes(selected.size)}
                {selected.is_dir && ` · ${formatCount(selected.file_count)} files`}
              </div>
              <div class="selection-actions">
                <button
                  type="button"
                  class="btn"
                  title={`Show this in ${words.fileManager}`}
                  onClick={() => reveal(selected.path)}
                >
                  <Icon name="reveal" />
                  Reveal
                </button>
                <button type="button" class="btn danger" title={`Move this to the ${words.trash}`} onClick={removeSelected}>
                  <Icon name="trash" />
                  Delete
                </button>
              </div>
            </div>
          ) : (
            <div class="footer-hint">Click a tile to select it.</div>
          )}
          <AboutLink onOpen={onOpenAbout} />
        </div>
      </aside>

      <section class={scanning ? 'stage busy' : 'stage'} aria-busy={scanning}>
        <header class="stage-bar">
          <button
            type="button"
            class="icon-btn"
            title="Back to parent folder (Esc)"
            aria-label="Back"
            disabled={stack.length <= 1}
            onClick={goUp}
          >
            <Icon name="back" />
          </button>
          <nav class="breadcrumb" aria-label="Breadcrumb">
            {stack.length === 0 ? (
              <span class="crumb current">No folder scanned</span>
            ) : (
              stack.map((node, i) => {
                const last = i === stack.length - 1;
                return (
                  <Fragment key={node.path + i}>
                    {i > 0 && (
                      <span class="crumb-sep" aria-hidden="true">
                        ›
                      </span>
                    )}
                    <button
                      type="button"
                      class={last ? 'crumb current' : 'crumb'}
                      title={node.path}
                      disabled={last}
                      aria-current={last ? 'page' : undefined}
                      onClick={() => goTo(i)}
                    >
                      {i === 0 && node.name === '' ? node.path : node.name}
                    </button>
                  </Fragment>
                );
              })
            )}
          </nav>
          {filter.length > 0 && <span class="pill">{pillText(filter)}</span>}
          {current && (
            <Segmented label="How to show this folder" value={mode} options={MODES} onChange={setMode} width={168} />
          )}
        </header>
        {hasFda === false && <FdaBanner />}
        <MessageBanner message={message} onDismiss={() => setMessage(null)} />
        <div class="stage-body">
          {scanning ? (
            <Placeholder
              spinner
              title="Scanning…"
              hint={`Walking the filesystem in parallel. A whole-${words.machine} scan can take a few minutes.`}
            />
          ) : !current ? (
            <Placeholder
              title="Nothing scanned yet"
              hint="Pick a scan on the left. Every rectangle is a file or folder, and its area is its size on disk."
              hint2="Double-click to zoom in · single-click to select · Esc to go back"
            />
          ) : !shown ? (
            <Placeholder title="Nothing matches this filter" hint="No files of the selected types in this folder." />
          ) : mode === 'treemap' ? (
            <MapArea root={shown} selectedPath={selected?.path ?? null} onSelect={setSelected} onZoom={zoom} />
          ) : (
            <FileList
              folder={shown}
              words={words}
              selectedPath={selected?.path ?? null}
              ticked={ticked}
              setTicked={setTicked}
              onSelect={setSelected}
              onZoom={zoom}
              onReveal={reveal}
            />
          )}
        </div>
        {mode === 'list' && current && ticked.size > 0 && (
          <div class="pick-bar">
            <span class="pick-count">
              <b>{ticked.size}</b> selected · {formatBytes(tickedBytes)}
            </span>
            <button type="button" class="link-btn" onClick={() => setTicked(new Set())}>
              Clear
            </button>
            {/* The removal ends in a rescan, so it waits like every other control that scans. */}
            <button type="button" class="btn danger" disabled={scanning} onClick={removeTicked}>
              <Icon name="trash" />
              {words.trashVerb}
            </button>
          </div>
        )}
        <div class="legend" role="group" aria-label="Legend">
          {CATEGORIES.map((c) => (
            <button
              key={c.key}
              type="button"
              class={filter.includes(c.key) ? 'legend-item on' : 'legend-item'}
              title={`Filter to ${c.label}`}
              aria-pressed={filter.includes(c.key)}
              onClick={() => toggleCategory(c.key)}
            >
              <span class="swatch" style={{ background: categoryColor(c.key) }} />
              {c.label}
            </button>
          ))}
        </div>
      </section>
    </div>
  );
}

function PlaceRow({
  icon,
  label,
  hint,
  disabled,
  onClick,
}: {
  icon: Parameters<typeof Icon>[0]['name'];
  label: string;
  hint?: string;
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <button type="button" class="place" disabled={disabled} onClick={onClick}>
      <Icon name={icon} size={15} class="place-icon" />
      <span class="place-text">
        <span class="place-label">{label}</span>
        {hint && <span class="place-hint">{hint}</span>}
      </span>
      <span class="place-chevron" aria-hidden="true">
        ›
      </span>
    </button>
  );
}

function DiskPanel({ disk }: { disk: DiskStats }) {
  const f = disk.total > 0 ? disk.used / disk.total : 0;
  const colour = levelColor(f);
  const r = 35;
  const circumference = 2 * Math.PI * r;
  return (
    <Panel title={disk.name ? `${disk.name} storage` : 'Disk'} pinned class="disk-panel">
      <div class="disk-gauge">
        <div class="gauge">
          <svg width="78" height="78" viewBox="0 0 78 78" aria-hidden="true">
            <circle cx="39" cy="39" r={r} fill="none" stroke="var(--track)" stroke-width="8" />
            <circle
              class="gauge-arc"
              cx="39"
              cy="39"
              r={r}
              fill="none"
              stroke={colour}
              stroke-width="8"
              stroke-linecap="round"
              stroke-dasharray={`${circumference * f} ${circumference}`}
              transform="rotate(-90 39 39)"
              style={{ opacity: f > 0 ? 1 : 0 }}
            />
          </svg>
          <div class="gauge-centre">
            <span class="gauge-pct" style={{ color: colour }}>
              {Math.round(f * 100)}%
            </span>
            <span class="gauge-caption">used</span>
          </div>
        </div>
        <dl class="disk-figures">
          <div>
            <dt>Total</dt>
            <dd>{formatBytes(disk.total)}</dd>
          </div>
          <div>
            <dt>Used</dt>
            <dd style={{ color: colour }}>{formatBytes(disk.used)}</dd>
          </div>
          <div>
            <dt>Free</dt>
            <dd style={{ color: 'var(--green)' }}>{formatBytes(disk.available)}</dd>
          </div>
        </dl>
      </div>
      <div class="capacity-bar">
        <div class="capacity-fill" style={{ width: `${disk.total > 0 ? Math.min(100, f * 100) : 0}%`, background: colour }} />
      </div>
    </Panel>
  );
}

function FileTypes({
  categories,
  filter,
  onToggle,
}: {
  categories: CategoryTotal[];
  filter: string[];
  onToggle: (key: string) => void;
}) {
  if (categories.length === 0) return <PanelEmpty>No scan yet.</PanelEmpty>;
  const bytesOf = (key: string) => Number(categories.find((c) => c.key === key)?.bytes) || 0;
  const allBytes = CATEGORIES.reduce((s, c) => s + bytesOf(c.key), 0);
  const ringCats = categories
    .filter((c) => Number(c.bytes) > 0 && categoryIndex(c.key) >= 0)
    .slice()
    .sort((a, b) => b.bytes - a.bytes);
  const ringTotal = ringCats.reduce((s, c) => s + c.bytes, 0);
  return (
    <>
      {ringCats.length === 0 || ringTotal === 0 ? (
        <PanelEmpty>No scan yet.</PanelEmpty>
      ) : (
        <div class="rings">
          <svg width="146" height="146" viewBox="0 0 146 146" role="img" aria-label="Scanned bytes by file type">
            {ringCats.slice(0, 5).map((c, i) => {
              const cat = categoryOf(c.key);
              const r = 68.5 - 10 * i;
              const circ = 2 * Math.PI * r;
              const share = c.bytes / ringTotal;
              const dimmed = filter.length > 0 && !filter.includes(c.key);
              return (
                // Keyed by position: each ring keeps its radius and only its arc length animates.
                <g key={i} class="ring" style={{ opacity: dimmed ? 0.28 : 1 }}>
                  <circle cx="73" cy="73" r={r} fill="none" stroke="var(--track)" stroke-width="7" />
                  <circle
                    class="ring-arc"
                    cx="73"
                    cy="73"
                    r={r}
                    fill="none"
                    stroke={categoryColor(c.key)}
                    stroke-width="7"
                    stroke-linecap="round"
                    stroke-dasharray={`${Math.max(2, circ * share)} ${circ}`}
                    transform="rotate(-90 73 73)"
                    onClick={() => onToggle(c.key)}
                  >
                    <title>{`${cat.label}: ${formatBytes(c.bytes)} (${(share * 100).toFixed(1)}%)`}</title>
                  </circle>
                </g>
              );
            })}
          </svg>
          <div class="rings-centre">
            <span class="rings-total">{formatBytes(ringTotal)}</span>
            <span class="rings-caption">scanned</span>
          </div>
        </div>
      )}
      <div class="cat-list">
        {CATEGORIES.map((c) => {
          const bytes = bytesOf(c.key);
          const on = filter.includes(c.key);
          return (
            <TickBox
              key={c.key}
              class={`cat-row${bytes === 0 ? ' empty' : ''}`}
              label={c.label}
              checked={on}
              disabled={bytes === 0}
              color={categoryColor(c.key)}
              size={13}
              onChange={() => onToggle(c.key)}
            >
              <Icon name={c.icon} size={13} color={categoryColor(c.key)} />
              <span class="cat-label">{c.label}</span>
              <span class="cat-share">{shareText(bytes, allBytes)}</span>
              <span class="cat-bytes">{formatBytes(bytes)}</span>
            </TickBox>
          );
        })}
      </div>
    </>
  );
}

function FdaBanner() {
  return (
    <div class="banner fda">
      <span class="banner-text">
        <b>Grant Full Disk Access (one time)</b> to scan every folder without repeated permission prompts. Toggle{' '}
        <i>Quillbay</i> on, then quit and reopen the app.
      </span>
      <button
        type="button"
        class="btn primary"
        onClick={() => callCommand('open_full_disk_access_settings').catch(() => undefined)}
      >
        Open Settings
      </button>
    </div>
  );
}
