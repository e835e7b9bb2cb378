// Every process the core sees, to find the idle one the busiest list never shows: a filter by name
// or pid, four orders, and the same Quit, Force and "protected" as the other tables.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../kit/icons';
import { Spinner } from '../../kit/Spinner';
import type { PlatformWords } from '../../platform';
import type { ProcessRow } from '../../types';
import { Section } from './blocks';
import { ProcessTable } from './ProcessTable';
import {
  listWindow,
  matchesFilter,
  METRIC_COLOR,
  orderProcesses,
  PROCESS_SORTS,
  processCountText,
  processListRows,
  tableNote,
  type ProcessSort,
  type TableRow,
} from './systemModel';

export function AllProcesses({
  processes,
  asked,
  words,
  onQuit,
}: {
  processes: readonly ProcessRow[] | null;
  asked: ReadonlySet<number>;
  words: PlatformWords;
  onQuit: (row: TableRow, force: boolean) => void;
}) {
  const [query, setQuery] = useState('');
  const [sort, setSort] = useState<ProcessSort>('cpu');
  // While the pointer or the focus is on the list, rows keep their places between readings.
  const [holding, setHolding] = useState(false);
  const shown = useRef<number[]>([]);
  const list = useRef<HTMLDivElement>(null);
  // The row whose control had the focus, to give it back should a move of its row take it away.
  const focused = useRef<{ pid: number; control: number } | null>(null);

  const listed = processes?.filter((p) => matchesFilter(p, query)) ?? [];
  const ordered = orderProcesses(listed, sort, holding ? shown.current : null);
  shown.current = ordered.map((p) => p.pid);
  // Only the rows in sight (and a few around them) are drawn: a thousand processes cost what
  // thirty do. The rows' height is measured once drawn.
  const [scroll, setScroll] = useState({ top: 0, height: 600 });
  const rowHeight = useRef(35);
  const win = listWindow(ordered.length, scroll.top, scroll.height, rowHeight.current);
  const rows = processListRows(ordered).slice(win.start, win.end);

  useLayoutEffect(() => {
    const first = list.current?.querySelector('tbody tr');
    if (first instanceof HTMLElement && first.offsetHeight > 0) rowHeight.current = first.offsetHeight;
    const box0 = list.current;
    if (box0 && box0.clientHeight > 0 && box0.clientHeight !== scroll.height) setScroll({ top: box0.scrollTop, height: box0.clientHeight });
    const f = focused.current;
    const box = list.current;
    if (!f || !box || box.contains(document.activeElement)) return;
    if (document.activeElement && document.activeElement !== document.body) return;
    const row = [...box.querySelectorAll('tbody tr')].find((tr) => tr.querySelector('.sys-proc-pid')?.textContent === String(f.pid));
    const controls = row?.querySelectorAll<HTMLElement>('button');
    controls?.[Math.min(f.control, controls.length - 1)]?.focus();
  });

  const changeSort = (next: ProcessSort) => {
    // A sort asked for is a new order, even with the pointer on the list.
    shown.current = [];
    setHolding(false);
    setSort(next);
  };

  return (
    <Section title="All processes" note={tableNote(words)}>
      <div class="sys-all-tools">
        <label class="filter-box">
          <Icon name="search" size={13} />
          <input
            type="search"
            placeholder="Filter by name or PID"
            aria-label="Filter processes by name or PID"
            spellcheck={false}
            value={query}
            onInput={(e) => setQuery((e.currentTarget as HTMLInputElement).value)}
          />
        </label>
        <div class="chip-row" role="group" aria-label="Sort by">
          {PROCESS_SORTS.map(([id, label]) => (
            <button key={id} type="button" class={sort === id ? 'chip on' : 'chip'} aria-pressed={sort === id} onClick={() => changeSort(id)}>
              {label}
            </button>
          ))}
        </div>
        <span class="sys-all-count" aria-live="polite">
          {processes ? processCountText(ordered.length, processes.length) : ''}
        </span>
      </div>
      {processes === null ? (
        <div class="sys-waiting">
          <Spinner small />
          {' Listing every process…'}
        </div>
      ) : (
        <div
          class="sys-all"
          ref={list}
          onScroll={(e) => setScroll({ top: e.currentTarget.scrollTop, height: e.currentTarget.clientHeight })}
          onPointerEnter={() => setHolding(true)}
          onPointerLeave={() => !list.current?.contains(document.activeElement) && setHolding(false)}
          onFocusIn={(e) => {
            setHolding(true);
            const tr = (e.target as HTMLElement).closest('tr');
            const pid = Number(tr?.querySelector('.sys-proc-pid')?.textContent);
            const controls = tr ? [...tr.querySelectorAll('button')] : [];
            focused.current = Number.isFinite(pid) && tr ? { pid, control: Math.max(0, controls.indexOf(e.target as HTMLButtonElement)) } : null;
          }}
          onFocusOut={(e) => {
            const to = e.relatedTarget as Node | null;
            if (to && list.current?.contains(to)) return;
            // Focus taken by a row's move (to nothing) is given back; going elsewhere lets go.
            if (to) {
              focused.current = null;
              if (!list.current?.matches(':hover')) setHolding(false);
            }
          }}
        >
          <div style={{ paddingTop: `${win.start * rowHeight.current}px`, paddingBottom: `${(ordered.length - win.end) * rowHeight.current}px` }}>
            <ProcessTable
              rows={rows}
              metricLabel="CPU"
              secondaryLabel="Memory"
              color={METRIC_COLOR.cpu}
              empty={query.trim() ? `No process matches “${query.trim()}”.` : 'No processes listed.'}
              asked={asked}
              words={words}
              onQuit={onQuit}
            />
          </div>
        </div>
      )}
    </Section>
  );
}
