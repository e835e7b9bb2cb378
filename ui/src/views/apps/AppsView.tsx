// The Apps view: the installed applications and, for the chosen one, everything it holds and what
// removing it would free. This file only lays the pieces out; the state lives in useApps.
import './apps.css';
import { MessageBanner } from '../../kit/MessageBanner';
import { Placeholder } from '../../kit/Placeholder';
import type { ViewProps } from '../viewProps';
import { AppsSidebar } from './AppsSidebar';
import { DetailPane } from './DetailPane';
import { useApps } from './useApps';

export function AppsView({ active, head, words, home, onDiskChanged, onOpenAbout }: ViewProps) {
  const a = useApps({ active, words, onDiskChanged });
  const chosen = a.chosen !== null && a.chosen !== '';
  return (
    <div class="view view-apps" hidden={!active}>
      <aside class="sidebar">
        {head}
        <AppsSidebar a={a} words={words} onOpenAbout={onOpenAbout} />
      </aside>
      <section class={a.removing ? 'stage busy' : 'stage'} aria-busy={a.removing}>
        <header class="stage-bar">
          <div class="stage-title">
            <span class="stage-title-main">{a.detail ? a.detail.app.name : 'Applications'}</span>
            {a.detail && <span class="stage-title-sub mono">{a.detail.app.bundle_id || 'no bundle id'}</span>}
          </div>
        </header>
        <MessageBanner message={a.message} onDismiss={a.dismissMessage} />
        <div class="stage-body">
          {!chosen ? (
            <Placeholder
              title="Pick an application"
              hint="Choose one on the left to see its bundle, every support file it has left around the system, and what removing it would free."
            />
          ) : a.detailLoading ? (
            <Placeholder spinner hint="Measuring support files…" />
          ) : a.detail ? (
            <DetailPane a={a} detail={a.detail} words={words} home={home} />
          ) : null}
        </div>
      </section>
    </div>
  );
}
