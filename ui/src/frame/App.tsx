// The frame: start-up calls, the views of the list, the overlays and the window-wide keys.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { diskStats, hasFullDiskAccess, homeDir, isTranslocated } from '../commands';
import { isFindKey, useWindowEvent } from '../kit/keys';
import { latestOnly } from '../kit/latestOnly';
import type { PlatformWords } from '../platform';
import type { DiskStats } from '../types';
import { FIRST_VIEW, VIEWS, type ViewId, type ViewProps } from '../views';
// After the views, so the search panel's stylesheet comes last, over theirs.
import { SearchPanel } from '../search/SearchPanel';
import { AboutPanel } from './AboutPanel';
import { SidebarHead } from './SidebarHead';
import { RevealFailureBanner } from './RevealFailureBanner';
import { TranslocatedNotice } from './TranslocatedNotice';
import { useWindowDrag } from './windowDrag';

export function App({ words }: { words: PlatformWords }) {
  const [view, setView] = useState<ViewId>(FIRST_VIEW);
  const [home, setHome] = useState('');
  const [disk, setDisk] = useState<DiskStats | null>(null);
  const [hasFda, setHasFda] = useState<boolean | null>(null);
  const [translocated, setTranslocated] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [searchOpen, setSearchOpen] = useState(false);
  // Bumped on every opening so the panel is built afresh with an empty query.
  const [searchKey, setSearchKey] = useState(0);

  const readDisk = useMemo(() => latestOnly(diskStats, (d) => setDisk(d)), []);

  useEffect(() => {
    // A failed start-up call leaves its default in place.
    homeDir().then(setHome, () => undefined);
    hasFullDiskAccess().then(setHasFda, () => undefined);
    isTranslocated().then(setTranslocated, () => undefined);
    readDisk();
  }, [readDisk]);

  const searchOpenNow = useRef(searchOpen);
  searchOpenNow.current = searchOpen;
  const openSearch = useCallback(() => {
    // Asking again while it is open keeps what was typed and only brings the focus back to it.
    if (searchOpenNow.current) {
      document.querySelector<HTMLInputElement>('.search-backdrop input[type="text"]')?.select();
      return;
    }
    searchOpenNow.current = true;
    setSearchKey((k) => k + 1);
    setSearchOpen(true);
  }, []);
  const openAbout = useCallback(() => setAboutOpen(true), []);

  // Overlays take their keys on the way in, before any view sees them.
  useWindowEvent(
    'keydown',
    (e) => {
      if (isFindKey(e)) {
        e.preventDefault();
        openSearch();
        return;
      }
      if (e.key === 'Escape' && (aboutOpen || searchOpen)) {
        e.preventDefault();
        e.stopImmediatePropagation();
        setSearchOpen(false);
        setAboutOpen(false);
      }
    },
    true,
  );
  useWindowDrag();

  if (translocated) return <TranslocatedNotice />;

  const head = <SidebarHead view={view} setView={setView} onOpenSearch={openSearch} words={words} />;
  const props = (id: ViewId): ViewProps => ({
    id,
    active: view === id,
    head,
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
        {VIEWS.map(({ id, component: View }) => (
          <View key={id} {...props(id)} />
        ))}
      </div>
      <RevealFailureBanner />
      {aboutOpen && <AboutPanel words={words} onClose={() => setAboutOpen(false)} />}
      {searchOpen && (
        <SearchPanel key={searchKey} words={words} home={home} onClose={() => setSearchOpen(false)} onDiskChanged={readDisk} />
      )}
    </div>
  );
}
