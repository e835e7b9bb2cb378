// One group of developer files: what it is, what it frees, and its folders to tick or reveal.
import { formatBytes, formatCount } from '../../format';
import { DetailColumn, TickList, TickRow } from '../../kit/listDetail';
import type { PlatformWords } from '../../platform';
import type { JunkGroup } from '../../types';
import { REFETCH_WARNING, filesText, groupToggleLabel, itemName, tickedFigures } from './devModel';
import type { DevState } from './useDev';
import { Stat } from '../../kit/Stat';

export function GroupDetail({ d, group, words, home }: { d: DevState; group: JunkGroup; words: PlatformWords; home: string }) {
  const picked = tickedFigures(group.items, d.ticked);
  const reveal = `Reveal in ${words.fileManager}`;
  return (
    <DetailColumn>
      <div class={group.refetch ? 'banner fda dev-note' : 'banner dev-note'} role="note">
        <span class="banner-text">
          <strong>{group.note}</strong>
          {group.refetch && ` ${REFETCH_WARNING}`}
        </span>
      </div>

      <div class="stat-row">
        <Stat label="Reclaimable" value={formatBytes(group.total)} accent />
        <Stat label="Folders" value={formatCount(group.items.length)} sub={filesText(group)} />
        <Stat label="Selected" value={formatCount(picked.count)} sub={formatBytes(picked.size)} />
      </div>

      <TickList
        title="Locations"
        links={
          <button type="button" class="link-btn" onClick={d.toggleShownGroup}>
            {groupToggleLabel(group, d.ticked)}
          </button>
        }
      >
        {group.items.map((item) => (
          <TickRow
            key={item.path}
            path={item.path}
            name={itemName(item.path)}
            size={item.size}
            checked={d.ticked.has(item.path)}
            label={item.path}
            home={home}
            revealLabel={reveal}
            onToggle={() => d.toggle(item.path)}
            onReveal={d.reveal}
          />
        ))}
      </TickList>
    </DetailColumn>
  );
}
