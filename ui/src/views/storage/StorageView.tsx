// The Storage view: scan a folder, see it as a map or a list, zoom, filter, reveal and remove.
// This file only lays the pieces out; the state lives in useStorage.
import './storage.css';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { isBackKey, isTextTarget, useWindowEvent } from '../../kit/keys';
import { MessageBanner } from '../../kit/MessageBanner';
import type { FocusMemory } from '../../kit/roving';
import type { ViewProps } from '../viewProps';
import { CurrentViewPanel } from './CurrentViewPanel';
import { DiskPanel } from './DiskPanel';
import { FdaBanner } from './FdaBanner';
import { FileTypesPanel } from './FileTypesPanel';
import { Legend } from './Legend';
import { PickBar } from './PickBar';
import { PlacesPanels } from './PlacesPanels';
import { ScanActions } from './ScanActions';
import { SelectionFooter } from './SelectionFooter';
import { StageBar, type Mode } from './StageBar';
import { StageContent } from './StageContent';
import { focusAfterMove, liesInTrash, scanningLabel } from './storageModel';
import { TrashRow } from './TrashRow';
import { useStorage } from './useStorage';

export function StorageView(props: ViewProps) {
  const { active, head, words, home, disk, hasFda, overlayOpen, onDiskChanged, setView, onOpenSearch, onOpenAbout } = props;
  const s = useStorage({ words, onDiskChanged });
  const [mode, setMode] = useState<Mode>('treemap');
  const [placesShown, setPlacesShown] = useState(false);
  const placesMode = !s.current || placesShown;

  // Any view's removal changes the disk's figures, and with them what the trash holds.
  const { refreshTrash } = s;
  useEffect(() => refreshTrash(), [disk, refreshTrash]);
  const trashRow = s.trash && (
    <TrashRow trash={s.trash} used={disk ? disk.used : null} words={words} emptying={s.emptying} onEmpty={() => void s.emptyTheTrash()} />
  );
  const trashFolders = s.trash ? s.trash.folders.map((f) => f.path) : [];

  // The keyboard's place in the map and the list, kept while they are redrawn or replaced by a
  // scan's placeholder: a new scan of the same folder keeps it, going up lands on the folder left.
  const focusMemory = useRef<FocusMemory>({ path: null, index: 0 }).current;
  const trail = useRef<string[]>([]);
  const paths = s.stack.map((n) => n.path);
  if (paths.join('\0') !== trail.current.join('\0')) {
    Object.assign(focusMemory, focusAfterMove(trail.current, paths, focusMemory));
    trail.current = paths;
  }

  // When a scan (or the rescan after a removal) ends, the keyboard lands on the map or the list
  // rather than on the page itself, where the scan's controls left it.
  const view = useRef<HTMLDivElement>(null);
  const wasScanning = useRef(false);
  useEffect(() => {
    const ended = wasScanning.current && !s.scanning;
    wasScanning.current = s.scanning;
    if (!ended || !active || overlayOpen) return;
    const at = document.activeElement;
    if (at && at !== document.body && at.isConnected) return;
    view.current?.querySelector<HTMLElement>('.stage-body [data-focus-home]')?.focus();
  }, [s.scanning, active, overlayOpen]);

  // Each mode starts at its top: the places list's scroll would hide "Current view" under the
  // sticky "File types" title.
  const sidebarScroll = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (sidebarScroll.current) sidebarScroll.current.scrollTop = 0;
  }, [placesMode]);

  // Esc and Backspace go up a level; the overlays catch Esc before it gets here. While a scan runs
  // Esc stops it, and nothing moves under the scan's feet.
  useWindowEvent('keydown', (e) => {
    if (!isBackKey(e)) return;
    if (!active || overlayOpen || e.defaultPrevented) return;
    if (s.scanning) {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      s.stopScan();
      return;
    }
    if (s.stack.length <= 1) return;
    if (isTextTarget(e.target)) return;
    e.preventDefault();
    s.goUp();
  });

  const scanFromPlaces = (path: string) => {
    setPlacesShown(false);
    void s.scan(path);
  };

  return (
    <div class="view view-storage" hidden={!active} ref={view}>
      <aside class="sidebar">
        {head}
        <ScanActions words={words} home={home} scanning={s.scanning} onScan={(path) => void s.scan(path)} onChooseFolder={s.chooseFolder} />
        {disk && <DiskPanel disk={disk} />}
        <div class="sidebar-scroll" ref={sidebarScroll}>
          {/* Scrolls with the panels: pinned, it would leave a short window no room for them. */}
          {trashRow && <div class="panel trash-panel">{trashRow}</div>}
          {/* Each mode gets fresh panels: WebKitGTK leaves a reused sticky panel title painted with
              its old text. */}
          {placesMode || !s.current ? (
            <PlacesPanels
              words={words}
              home={home}
              scanning={s.scanning}
              hasScan={!!s.current}
              onScan={scanFromPlaces}
              onBack={() => setPlacesShown(false)}
              onOpenSearch={onOpenSearch}
              setView={setView}
            />
          ) : (
            <>
              <CurrentViewPanel folder={s.current} home={home} onShowPlaces={() => setPlacesShown(true)} />
              <FileTypesPanel categories={s.categories} filter={s.filter} onToggle={s.toggleCategory} onClear={s.clearFilter} />
            </>
          )}
        </div>
        <SelectionFooter
          selected={s.selected}
          inTrash={!!s.selected && liesInTrash(s.selected.path, trashFolders)}
          words={words}
          onReveal={s.reveal}
          onRemove={s.removeSelected}
          onOpenAbout={onOpenAbout}
        />
      </aside>

      <main class={s.scanning ? 'stage busy' : 'stage'} aria-busy={s.scanning}>
        <StageBar
          stack={s.stack}
          filter={s.filter}
          mode={mode}
          setMode={setMode}
          onUp={s.goUp}
          onGoTo={s.goTo}
          scanning={s.scanning ? scanningLabel(s.scanningPath ?? '', words.machineInText) : null}
          onStop={s.stopScan}
        />
        {hasFda === false && <FdaBanner />}
        <MessageBanner message={s.message} onDismiss={s.dismissMessage} />
        <div class="stage-body">
          <StageContent storage={s} mode={mode} setMode={setMode} words={words} focusMemory={focusMemory} />
        </div>
        {mode === 'list' && s.current && s.ticked.size > 0 && (
          <PickBar
            count={s.ticked.size}
            bytes={s.tickedBytes}
            words={words}
            scanning={s.scanning}
            onClear={() => s.setTicked(new Set())}
            onRemove={s.removeTicked}
          />
        )}
        <Legend filter={s.filter} onToggle={s.toggleCategory} />
        <div class="sr-only" role="status" aria-live="polite">
          {s.announcement}
        </div>
      </main>
    </div>
  );
}
