// The frame: start-up calls, the four views, the overlays and the window-wide keys.
import type { ComponentType } from 'preact';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { callCommand, startWindowDrag, startsWindowDrag } from './bridge';
import { latestOnly, type ViewId, type ViewProps } from './frame';
import { AboutLink, AboutPanel, SidebarHead, TranslocatedNotice } from './frameParts';
import type { PlatformWords } from './platform';
import type { DiskStats } from './types';
import { StorageView } from './views/StorageView';

/** Props the search panel gets when it is mounted. */
export interface SearchPanelProps {
  words: PlatformWords;
  home: string;
  onClose: () => void;
  onDiskChanged: () => void;
}

function isDiskStats(v: unknown): v is DiskStats {
  const d = v as DiskStats | null;
  return !!d && typeof d === 'object' && typeof d.total === 'number' && typeof d.used === 'number';
}

/** A view whose content has not been built yet: its sidebar head, an empty stage and the About link. */
function EmptyView({ active, head, onOpenAbout, name }: ViewProps & { name: string }) {
  return (
    <div class={`view view-${name}`} hidden={!active}>
      <aside class="sidebar">
        {head}
        <div class="sidebar-scroll" />
        <div class="sidebar-footer">
          <AboutLink onOpen={onOpenAbout} />
        </div>
      </aside>
      <section class="stage">
        <header class="stage-bar" />
        <div class="stage-body" />
      </section>
    </div>
  );
}

export function App({
  words,
  searchPanel: SearchPanel = null,
}: {
  words: PlatformWords;
  /** The search panel, once there is one; until then the search button and Ctrl+F open nothing. */
  searchPanel?: ComponentType<SearchPanelProps> | null;
}) {
  const [view, setView] = useState<ViewId>('storage');
  const [home, setHome] = useState('');
  const [disk, setDisk] = useState<DiskStats | null>(null);
  const [hasFda, setHasFda] = useState<boolean | null>(null);
  const [translocated, setTranslocated] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [searchOpen, setSearchOpen] = useState(false);
  // Bumped on every opening so the panel is built afresh with an empty query.
  const [searchKey, setSearchKey] = useState(0);

  const readDisk = useMemo(
    () => latestOnly(() => callCommand('disk_stats'), (d) => setDisk(isDiskStats(d) ? d : null)),
    [],
  );

  useEffect(() => {
    callCommand('home_dir').then(
      (h) => setHome(typeof h === 'string' ? h : ''),
      () => undefined,
    );
    callCommand('has_full_disk_access').then(
      (v) => setHasFda(typeof v === 'boolean' ? v : null),
      () => undefined,
    );
    callCommand('is_translocated').then(
      (v) => setTranslocated(v === true),
      () => undefined,
    );
    readDisk();
  }, [readDisk]);

  const searchOpenNow = useRef(searchOpen);
  searchOpenNow.current = searchOpen;
  const openSearch = useCallback(() => {
    if (!SearchPanel) return;
    // Asking again while it is open keeps what was typed and only brings the focus back to it.
    if (searchOpenNow.current) {
      document.querySelector<HTMLInputElement>('.search-backdrop input[type="text"]')?.select();
      return;
    }
    searchOpenNow.current = true;
    setSearchKey((k) => k + 1);
    setSearchOpen(true);
  }, [SearchPanel]);
  const openAbout = useCallback(() => setAboutOpen(true), []);

  // Overlays take their keys on the way in, before any view sees them.
  const overlays = useRef({ aboutOpen, searchOpen, openSearch });
  overlays.current = { aboutOpen, searchOpen, openSearch };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const o = overlays.current;
      if ((e.ctrlKey || e.metaKey) && (e.key === 'f' || e.key === 'F')) {
        e.preventDefault();
        o.openSearch();
        return;
      }
      if (e.key === 'Escape' && (o.aboutOpen || o.searchOpen)) {
        e.preventDefault();
        e.stopImmediatePropagation();
        setSearchOpen(false);
        setAboutOpen(false);
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // The window's web view does not honour drag regions on its own.
  useEffect(() => {
    const onPress = (e: MouseEvent) => {
      if (e.button === 0 && e.detail === 1 && startsWindowDrag(e.target as Element | null)) startWindowDrag();
    };
    window.addEventListener('mousedown', onPress);
    return () => window.removeEventListener('mousedown', onPress);
  }, []);

  if (translocated) return <TranslocatedNotice />;

  const common = (id: ViewId): ViewProps => ({
    active: view === id,
    head: <SidebarHead view={view} setView={setView} onOpenSearch={openSearch} words={words} />,
    words,
    home,
    disk,
    hasFda,
    overlayOpen: aboutOpen || searchOpen,
    onDiskChanged: readDisk,
    setView,
    onOpenSearch: openSearch,
    onOpenAbout: openAbout,
  });

  return (
    <div class={aboutOpen || searchOpen ? 'app dimmed' : 'app'}>
      <div class="views">
        <StorageView {...common('storage')} />
        <EmptyView {...common('apps')} name="apps" />
        <EmptyView {...common('dev')} name="dev" />
        <EmptyView {...common('system')} name="system" />
      </div>
      {aboutOpen && <AboutPanel words={words} onClose={() => setAboutOpen(false)} />}
      {searchOpen && SearchPanel && (
        <SearchPanel key={searchKey} words={words} home={home} onClose={() => setSearchOpen(false)} onDiskChanged={readDisk} />
      )}
    </div>
  );
}
