// The search overlay: find files by name anywhere, narrow them by type, reveal or trash them.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { revealInFinder, searchFiles, userFolders } from '../commands';
import { CATEGORIES, categoryColor, categoryOf } from '../categories';
import { formatBytes, formatDate } from '../format';
import { Icon } from '../kit/icons';
import { Modal } from '../kit/Modal';
import { confirmAndTrash } from '../kit/trash';
import { Placeholder } from '../kit/Placeholder';
import { Spinner } from '../kit/Spinner';
import type { PlatformWords } from '../platform';
import type { CategoryKey, SearchHit, SearchResult } from '../types';
import {
  bodyMode,
  createSearchRunner,
  deleteMessage,
  folderLine,
  isInTrash,
  scopeArgument,
  shownHits,
  summarize,
  toggleType,
  withoutPath,
  type SearchPatch,
  type SearchScope,
} from './searchModel';
import './search.css';

const HINT_TITLE = 'Search by file name';
const hintText = (machineInText: string) =>
  `Searches the whole ${machineInText} by name once you pause typing, usually in well under a second. Results are ranked largest first. Filter by type to narrow them down, then reveal or trash straight from here.`;

export interface SearchPanelProps {
  words: PlatformWords;
  home: string;
  onClose: () => void;
  /** Something was moved to the trash: the disk's figures changed. */
  onDiskChanged: () => void;
}

interface Found {
  result: SearchResult | null;
  searching: boolean;
  error: string | null;
}

export function SearchPanel({ words, home, onClose, onDiskChanged }: SearchPanelProps) {
  const [query, setQuery] = useState('');
  const [scope, setScope] = useState<SearchScope>('mac');
  const [types, setTypes] = useState<CategoryKey[]>([]);
  const [found, setFound] = useState<Found>({ result: null, searching: false, error: null });
  const [selected, setSelected] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);
  // Trashed files stay findable, but are not offered for removal: that would only rename them.
  const [trashPath, setTrashPath] = useState<string | null>(null);
  useEffect(() => {
    if (words.id !== 'linux') return;
    let live = true;
    userFolders().then(
      (f) => live && setTrashPath(f.trash?.path ?? null),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [words.id]);

  const runner = useMemo(
    () =>
      createSearchRunner({
        search: searchFiles,
        apply: (patch: SearchPatch) => setFound((f) => ({ ...f, ...patch })),
      }),
    [],
  );
  useEffect(() => () => runner.dispose(), [runner]);
  useEffect(() => {
    // Only the query and the scope restart the pause: `home` matters just for the home scope,
    // whose chip stays off until home is known.
    runner.schedule(query, scopeArgument(scope, home));
  }, [runner, query, scope]);

  // Typing starts at once: the field has the focus as soon as it is drawn, before a key pressed
  // right after the opening can reach the page behind. On closing, the card gives the focus back
  // to whatever opened the panel.
  useLayoutEffect(() => {
    input.current?.focus();
  }, []);

  const reveal = (hit: SearchHit) => revealInFinder(hit.path);

  // The hit leaves the list once it is gone; a failure takes the body's error banner.
  const trash = (hit: SearchHit) =>
    confirmAndTrash({
      question: deleteMessage(hit, words),
      paths: [hit.path],
      onMoved: () => {
        setFound((f) => (f.result ? { ...f, result: withoutPath(f.result, hit.path) } : f));
        onDiskChanged();
      },
      onFailed: (text) => setFound((f) => ({ ...f, error: text })),
    });

  const mode = bodyMode(found.error, query, found.result);
  const shown = found.result ? shownHits(found.result.hits, types) : [];

  return (
    <Modal backdropClass="search-backdrop" cardClass="search-card" label="Search files" onClose={onClose}>
      <div class="search-field">
        <Icon name="search" size={17} class="search-lens" />
        <input
          ref={input}
          class="search-input"
          type="text"
          value={query}
          placeholder={`Search every file on this ${words.machineInText}…`}
          aria-label="File name"
          spellcheck={false}
          autocomplete="off"
          autocorrect="off"
          autocapitalize="off"
          onInput={(e) => setQuery((e.currentTarget as HTMLInputElement).value)}
        />
        {found.searching && <Spinner small />}
        <button type="button" class="icon-btn search-close" aria-label="Close search" title="Close search" onClick={onClose}>
          ×
        </button>
      </div>

      <div class="search-filters">
        <div class="chip-row" role="group" aria-label="Where to search">
          <ScopeChip on={scope === 'mac'} onClick={() => setScope('mac')}>
            Whole {words.machine}
          </ScopeChip>
          <ScopeChip on={scope === 'home'} disabled={!home} onClick={() => setScope('home')}>
            Home folder
          </ScopeChip>
        </div>
        <div class="chip-row wrap" role="group" aria-label="File types">
          {CATEGORIES.map((c) => {
            const on = types.includes(c.key);
            const color = categoryColor(c.key);
            return (
              <button
                key={c.key}
                type="button"
                class={on ? 'chip on' : 'chip'}
                aria-pressed={on}
                style={on ? { borderColor: color } : undefined}
                onClick={() => setTypes((t) => toggleType(t, c.key))}
              >
                <Icon name={c.icon} size={12} color={color} />
                {c.label}
              </button>
            );
          })}
          {types.length > 0 && (
            <button type="button" class="link-btn" onClick={() => setTypes([])}>
              Clear
            </button>
          )}
        </div>
      </div>

      <div class="search-body">
        {mode === 'error' && (
          <div class="banner error" role="alert">
            <span class="banner-text">{found.error}</span>
          </div>
        )}
        {mode === 'hint' && <Placeholder title={HINT_TITLE} hint={hintText(words.machineInText)} />}
        {mode === 'results' && found.result && (
          <>
            <SummaryLine shown={shown} result={found.result} />
            <div class="search-results">
              {shown.map((hit) => (
                <ResultRow
                  key={hit.path}
                  hit={hit}
                  home={home}
                  words={words}
                  selected={hit.path === selected}
                  inTrash={isInTrash(hit.path, trashPath)}
                  onSelect={() => setSelected(hit.path)}
                  onReveal={() => reveal(hit)}
                  onTrash={() => void trash(hit)}
                />
              ))}
            </div>
          </>
        )}
      </div>
    </Modal>
  );
}

function ScopeChip({
  on,
  disabled,
  onClick,
  children,
}: {
  on: boolean;
  disabled?: boolean;
  onClick: () => void;
  children: ComponentChildren;
}) {
  return (
    <button type="button" class={on ? 'chip on' : 'chip'} aria-pressed={on} disabled={disabled} onClick={onClick}>
      {children}
    </button>
  );
}

function SummaryLine({ shown, result }: { shown: SearchHit[]; result: SearchResult }) {
  const s = summarize(shown, result);
  return (
    <div class="search-summary" role="status">
      {s == null ? (
        'No matching files.'
      ) : (
        <>
          <b>{s.count}</b> shown · {s.total}
          {s.cappedAt != null && <span class="search-capped"> · largest of the first {s.cappedAt} matches</span>}
        </>
      )}
    </div>
  );
}

function ResultRow({
  hit,
  home,
  words,
  selected,
  inTrash,
  onSelect,
  onReveal,
  onTrash,
}: {
  hit: SearchHit;
  home: string;
  words: PlatformWords;
  selected: boolean;
  /** Already in a trash: shown, but not offered for removal. */
  inTrash: boolean;
  onSelect: () => void;
  onReveal: () => void;
  onTrash: () => void;
}) {
  const cat = categoryOf(hit.category);
  const revealLabel = `Reveal in ${words.fileManager}`;
  return (
    <div class={selected ? 'search-row selected' : 'search-row'}>
      <button type="button" class="search-row-main" aria-pressed={selected} onClick={onSelect} onDblClick={onReveal}>
        <Icon name={cat.icon} size={15} color={selected ? '#fff' : categoryColor(hit.category)} />
        <span class="search-row-text">
          <span class="search-row-name">{hit.name}</span>
          <span class="search-row-folder" title={hit.path}>
            {folderLine(hit.path, home)}
          </span>
        </span>
        <span class="search-row-figures">
          <span class="search-row-size">{hit.is_dir ? 'Folder' : formatBytes(hit.size)}</span>
          <span class="search-row-date">{formatDate(hit.modified)}</span>
        </span>
      </button>
      <span class="search-row-actions">
        <button type="button" class="icon-btn" aria-label={revealLabel} title={revealLabel} onClick={onReveal}>
          <Icon name="reveal" size={14} />
        </button>
        {!inTrash && (
          <button
            type="button"
            class="icon-btn danger"
            aria-label={words.trashVerb}
            title={words.trashVerb}
            onClick={onTrash}
          >
            <Icon name="trash" size={14} />
          </button>
        )}
      </span>
    </div>
  );
}
