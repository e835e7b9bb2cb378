// The Dev view's sidebar below the head: rescan, what can be reclaimed, the groups, the selection.
import { formatBytes } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { ChooserList, ChooserRow, ChooserStatus, ListSummary } from '../../kit/listDetail';
import { Panel } from '../../kit/Panel';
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
      <ChooserList label="Developer files">
        {d.scanning && !result && <ChooserStatus spinner>Looking for caches and build output…</ChooserStatus>}
        {result && result.groups.length === 0 && <ChooserStatus>{tidyText(words)}</ChooserStatus>}
        {result?.groups.map((g) => (
          <ChooserRow
            key={g.kind}
            chosen={d.shown?.kind === g.kind}
            onChoose={() => d.showGroup(g.kind)}
            name={g.kind}
            line={groupLine(g, d.ticked)}
            size={g.total}
          />
        ))}
      </ChooserList>
      <div class="sidebar-footer">
        <ListSummary count={selectedText(d.selection.count)} sub={`${formatBytes(d.selection.size)} to free`} />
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
