// The Dev view's sidebar below the head: rescan, what can be reclaimed, the groups, the selection.
import { formatBytes } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { Panel } from '../../kit/Panel';
import { Spinner } from '../../kit/Spinner';
import type { PlatformWords } from '../../platform';
import { groupLine, reclaimableText, selectedText, tidyText } from './devModel';
import type { DevState } from './useDev';

export function DevSidebar({ d, words, onOpenAbout }: { d: DevState; words: PlatformWords; onOpenAbout: () => void }) {
  const { result } = d;
  return (
    <>
      <div class="scan-actions">
        <button type="button" class="btn primary" disabled={d.scanning || d.cleaning} onClick={d.rescan}>
          {d.scanning ? 'Scanning…' : 'Rescan Developer Files'}
        </button>
      </div>
      {result && (
        <Panel title="Reclaimable" pinned class="dev-reclaimable">
          <div class="dev-total">{formatBytes(result.total)}</div>
          <div class="dev-total-sub">{reclaimableText(result.groups.length)}</div>
        </Panel>
      )}
      <div class="sidebar-scroll dev-groups" role="list" aria-label="Developer files">
        {d.scanning && !result && (
          <div class="dev-list-status">
            <Spinner small />
            Looking for caches and build output…
          </div>
        )}
        {result && result.groups.length === 0 && <div class="dev-list-status">{tidyText(words)}</div>}
        {result?.groups.map((g) => {
          const shown = d.shown?.kind === g.kind;
          return (
            <button
              key={g.kind}
              type="button"
              role="listitem"
              class={shown ? 'dev-group shown' : 'dev-group'}
              aria-current={shown ? 'true' : undefined}
              onClick={() => d.showGroup(g.kind)}
            >
              <span class="dev-group-text">
                <span class="dev-group-kind">{g.kind}</span>
                <span class="dev-group-line">{groupLine(g, d.ticked)}</span>
              </span>
              <span class="dev-group-size">{formatBytes(g.total)}</span>
            </button>
          );
        })}
      </div>
      <div class="sidebar-footer">
        <div class="dev-summary">
          <div class="dev-count">{selectedText(d.selection.count)}</div>
          <div class="dev-free">{formatBytes(d.selection.size)} to free</div>
        </div>
        <button
          type="button"
          class="btn danger dev-clean"
          disabled={d.selection.count === 0 || d.cleaning}
          onClick={() => void d.clean()}
        >
          <Icon name="trash" />
          {d.cleaning ? 'Cleaning…' : words.trashVerb}
        </button>
        <AboutLink onOpen={onOpenAbout} />
      </div>
    </>
  );
}
