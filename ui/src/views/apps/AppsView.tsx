// The Apps view: the installed applications and, for the chosen one, everything it holds and what
// removing it would free. This file only lays the pieces out; the state lives in useApps.
import './apps.css';
import { MessageBanner } from '../../kit/MessageBanner';
import { Placeholder } from '../../kit/Placeholder';
import type { ViewProps } from '../viewProps';
import { useEffect } from 'preact/hooks';
import { AppsSidebar } from './AppsSidebar';
import { DetailPane } from './DetailPane';
import { LeftBehindPane } from './LeftBehindPane';
import { LEFT_BEHIND } from './managedModel';
import { useApps } from './useApps';
import { useLeftBehind } from './useLeftBehind';

export function AppsView({ active, head, words, home, onDiskChanged, onOpenAbout }: ViewProps) {
  const a = useApps({ active, words, onDiskChanged });
  const lb = useLeftBehind({ words, showMessage: a.showMessage, onDiskChanged });
  // Only Linux can tell what removed applications left behind (package database, Flatpak, snap).
  const withLeftBehind = words.id === 'linux';
  const listed = a.apps !== null;
  useEffect(() => {
    // Looked for once the first listing is on screen, so the list never waits for it.
    // Once: later searches follow a removal or a rescan.
    if (withLeftBehind && listed && lb.items === null && !lb.loading) void lb.load();
  }, [withLeftBehind, listed]);
  const leftBehindChosen = withLeftBehind && a.chosen === LEFT_BEHIND;
  const chosen = a.chosen !== null && a.chosen !== '' && !leftBehindChosen;
  return (
    <div class="view view-apps" hidden={!active}>
      <aside class="sidebar">
        {head}
        <AppsSidebar a={a} lb={withLeftBehind ? lb : null} words={words} onOpenAbout={onOpenAbout} />
      </aside>
      <main class={a.removing || lb.removing ? 'stage busy' : 'stage'} aria-busy={a.removing || lb.removing}>
        <header class="stage-bar">
          <div class="stage-title">
            <span class="stage-title-main">{leftBehindChosen ? 'Left behind' : a.detail ? a.detail.app.name : 'Applications'}</span>
            {a.detail && !leftBehindChosen && <span class="stage-title-sub mono">{a.detail.app.bundle_id || words.appFolder.noId}</span>}
          </div>
        </header>
        <MessageBanner message={a.message} onDismiss={a.dismissMessage} />
        <div class="stage-body">
          {leftBehindChosen ? (
            <LeftBehindPane lb={lb} words={words} home={home} reveal={a.reveal} />
          ) : !chosen ? (
            <Placeholder
              title="Pick an application"
              hint={`Choose one on the left to see its ${words.appFolder.own}, every support file it has left around the system, and what removing it would free.`}
            />
          ) : a.detailLoading ? (
            <Placeholder spinner hint="Measuring support files…" />
          ) : a.detail ? (
            <DetailPane a={a} detail={a.detail} words={words} home={home} />
          ) : null}
        </div>
      </main>
    </div>
  );
}
