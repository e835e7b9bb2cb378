// The list mode of the Storage view: the shown folder's children as a sortable table. The rows are
// one tab stop: the arrows move between them, Enter zooms into a folder or selects a file, Space
// ticks the row.
import { useMemo, useRef, useState } from 'preact/hooks';
import { categoryColor, categoryOf } from '../../categories';
import { formatBytes, formatCount, namesText } from '../../format';
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import type { ScanNode } from '../../types';
import { Placeholder } from '../../kit/Placeholder';
import { type FocusMemory, keptIndex, movedIndex } from '../../kit/roving';
import { TickBox } from '../../kit/TickBox';
import { INITIAL_SORT, nextSort, sortRows, type SortKey, type SortState } from './storageModel';

export function FileList({
  folder,
  words,
  selectedPath,
  ticked,
  setTicked,
  onSelect,
  onZoom,
  onReveal,
  focusMemory,
}: {
  folder: ScanNode;
  words: PlatformWords;
  selectedPath: string | null;
  ticked: ReadonlySet<string>;
  setTicked: (t: ReadonlySet<string>) => void;
  onSelect: (node: ScanNode) => void;
  onZoom: (node: ScanNode) => void;
  onReveal: (path: string) => void;
  focusMemory?: FocusMemory;
}) {
  const [sort, setSort] = useState<SortState>(INITIAL_SORT);
  const children = folder.children ?? [];
  const rows = useMemo(() => sortRows(children, sort), [children, sort]);
  const memory = useRef<FocusMemory>(focusMemory ?? { path: null, index: 0 }).current;
  const body = useRef<HTMLTableSectionElement>(null);
  const [, redraw] = useState(0);
  const focusIndex = keptIndex(
    rows.map((r) => r.path),
    memory.path,
    memory.index,
  );

  if (children.length === 0) {
    return (
      <Placeholder
        title="Nothing to list here"
        hint="This folder has no entries big enough to have been kept from the scan."
      />
    );
  }

  const largest = children.reduce((m, c) => Math.max(m, c.size), 0);
  const allTicked = rows.length > 0 && rows.every((r) => ticked.has(r.path));

  const toggleAll = () => {
    const next = new Set(ticked);
    for (const r of rows) {
      if (allTicked) next.delete(r.path);
      else next.add(r.path);
    }
    setTicked(next);
  };

  const toggleOne = (path: string, on: boolean) => {
    const next = new Set(ticked);
    if (on) next.add(path);
    else next.delete(path);
    setTicked(next);
  };

  const remember = (i: number) => {
    if (memory.path === rows[i]?.path && memory.index === i) return;
    memory.path = rows[i]?.path ?? null;
    memory.index = i;
    redraw((n) => n + 1);
  };

  const onRowKey = (e: KeyboardEvent, node: ScanNode, i: number) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    // Keys on the row's own tick box and reveal button are theirs.
    if (e.target !== e.currentTarget) return;
    const next = movedIndex(e.key, i, rows.length, 'vertical', false);
    if (next !== null) {
      e.preventDefault();
      remember(next);
      body.current?.querySelectorAll<HTMLElement>('tr.row')[next]?.focus();
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (node.is_dir) onZoom(node);
      else onSelect(node);
    } else if (e.key === ' ') {
      e.preventDefault();
      toggleOne(node.path, !ticked.has(node.path));
    }
  };

  // The sort is the header cell's to tell, not its button's.
  const ariaSort = (key: SortKey) => (sort.key === key ? (sort.desc ? 'descending' : 'ascending') : undefined);

  const header = (key: SortKey, label: string) => {
    const activeKey = sort.key === key;
    return (
      <button
        type="button"
        class={activeKey ? 'th-btn active' : 'th-btn'}
        onClick={() => setSort(nextSort(sort, key))}
      >
        {label}
        {activeKey && <span class="sort-arrow">{sort.desc ? '▼' : '▲'}</span>}
      </button>
    );
  };

  return (
    <div class="file-list">
      <table>
        <thead>
          <tr>
            <th class="col-tick">
              <TickBox label="Select every row" checked={allTicked} onChange={toggleAll} />
            </th>
            <th class="col-name" aria-sort={ariaSort('name')}>{header('name', 'Name')}</th>
            <th class="col-size" aria-sort={ariaSort('size')}>{header('size', 'Size')}</th>
            <th class="col-share">
              <span class="th-plain">Share</span>
            </th>
            <th class="col-files" aria-sort={ariaSort('files')}>{header('files', 'Files')}</th>
            <th class="col-action">
              <span class="sr-only">Reveal</span>
            </th>
          </tr>
        </thead>
        <tbody ref={body}>
          {rows.map((node, i) => {
            const share = folder.size > 0 ? `${((node.size / folder.size) * 100).toFixed(1)}%` : '';
            const colour = categoryColor(node.category);
            return (
              <tr
                key={node.path}
                class={node.path === selectedPath ? 'row selected' : 'row'}
                tabIndex={i === focusIndex ? 0 : -1}
                data-focus-home={i === focusIndex ? '' : undefined}
                onFocus={(e) => {
                  if (e.target === e.currentTarget) remember(i);
                }}
                onKeyDown={(e) => onRowKey(e, node, i)}
                onClick={() => onSelect(node)}
                onDblClick={() => {
                  if (node.is_dir) onZoom(node);
                }}
              >
                <td class="col-tick">
                  <TickBox
                    label={`Select ${node.name}`}
                    checked={ticked.has(node.path)}
                    onChange={(on) => toggleOne(node.path, on)}
                  />
                </td>
                <td class="col-name">
                  <span class="name-cell" title={node.path}>
                    {node.is_dir ? (
                      <Icon name="folder" size={14} />
                    ) : (
                      <Icon name={categoryOf(node.category).icon} size={14} color={colour} />
                    )}
                    <span class="name-text">{node.name}</span>
                  </span>
                </td>
                <td class="col-size">{formatBytes(node.size)}</td>
                <td class="col-share">
                  <span class="share-text">{share}</span>
                  <span class="share-track">
                    <span
                      class="share-bar"
                      style={{ width: `${largest > 0 ? (node.size / largest) * 100 : 0}%`, background: colour }}
                    />
                  </span>
                </td>
                <td class="col-files">{node.is_dir ? formatCount(node.file_count) : (namesText(node.links) ?? '')}</td>
                <td class="col-action">
                  <button
                    type="button"
                    class="icon-btn"
                    title={`Reveal in ${words.fileManager}`}
                    aria-label={`Reveal ${node.name} in ${words.fileManager}`}
                    onClick={(e) => {
                      e.stopPropagation();
                      onReveal(node.path);
                    }}
                    onDblClick={(e) => e.stopPropagation()}
                  >
                    <Icon name="reveal" size={14} />
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
