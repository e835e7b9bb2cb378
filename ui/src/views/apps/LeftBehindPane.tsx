// The "Left behind" stage: data whose application is gone, each entry with its size, file count
// and last change. Nothing starts ticked; what the safety rule refuses cannot be ticked at all.
import { formatBytes, formatCount, formatDate } from '../../format';
import { Icon } from '../../kit/icons';
import { Stat } from '../../kit/Stat';
import { Placeholder } from '../../kit/Placeholder';
import { DetailColumn, TickList, TickRow } from '../../kit/listDetail';
import type { PlatformWords } from '../../platform';
import { leftBehindMeta, leftBehindTicked } from './managedModel';
import type { LeftBehindState } from './useLeftBehind';

export function LeftBehindPane({
  lb,
  words,
  home,
  reveal,
}: {
  lb: LeftBehindState;
  words: PlatformWords;
  home: string;
  reveal: (path: string) => void;
}) {
  const { items } = lb;
  if (items === null) return <Placeholder spinner={lb.loading} hint={lb.loading ? 'Looking for data of removed applications…' : ''} />;
  const ticks = leftBehindTicked(items, lb.ticked);
  const total = items.reduce((s, i) => s + i.size, 0);
  return (
    <DetailColumn class="app-detail left-behind">
      <div class="app-head">
        <div class="app-head-text">
          <h2 class="app-name">Left behind</h2>
          <div class="app-meta">
            Settings, caches and data of applications that are no longer installed. Only folders that certainly belonged to a
            removed application are listed.
          </div>
        </div>
        <div class="app-head-actions">
          <button
            type="button"
            class="btn danger"
            disabled={lb.removing || ticks.count === 0}
            title={`Move the ticked items to the ${words.trash}`}
            onClick={() => void lb.remove()}
          >
            <Icon name="trash" />
            {lb.removing ? 'Removing…' : words.trashVerb}
          </button>
        </div>
      </div>

      <div class="stat-row">
        <Stat label="Left behind" value={formatBytes(total)} sub={`${items.length} ${items.length === 1 ? 'item' : 'items'}`} accent />
        <Stat label="Selected" value={formatBytes(ticks.size)} sub={`${ticks.count} of ${items.length} selected`} />
      </div>

      <TickList
        title="Data of removed applications"
        empty="Nothing left behind by removed applications."
        links={
          items.some((i) => i.removable) && (
            <>
              <button type="button" class="link-btn" onClick={lb.selectAll}>
                Select all
              </button>
              <button type="button" class="link-btn" onClick={lb.selectNone}>
                None
              </button>
            </>
          )
        }
      >
        {items.map((item) => (
          <TickRow
            key={item.path}
            path={item.path}
            name={leftBehindMeta(item)}
            size={item.size}
            facts={`${formatCount(item.file_count)} ${item.file_count === 1 ? 'file' : 'files'} · changed ${formatDate(item.modified)}`}
            checked={lb.ticked.has(item.path)}
            disabled={!item.removable}
            note={item.note}
            label={`${item.kind}: ${item.path}`}
            home={home}
            revealLabel={`Reveal in ${words.fileManager}`}
            onToggle={() => lb.toggle(item.path)}
            onReveal={reveal}
          />
        ))}
      </TickList>
    </DetailColumn>
  );
}
