// One group of developer files: what it is, what it frees, and its folders to tick or reveal.
import { formatBytes, formatCount, formatDate } from '../../format';
import { DetailColumn, TickList, TickRow } from '../../kit/listDetail';
import type { PlatformWords } from '../../platform';
import type { JunkGroup } from '../../types';
import {
  OLDER_THAN_CHOICES,
  REFETCH_WARNING,
  ageText,
  filesText,
  groupToggleLabel,
  itemName,
  sortedItems,
  tickedFigures,
  type ItemOrder,
} from './devModel';
import { nowSeconds, type DevState } from './useDev';
import { Stat } from '../../kit/Stat';

export function GroupDetail({ d, group, words, home }: { d: DevState; group: JunkGroup; words: PlatformWords; home: string }) {
  const picked = tickedFigures(group.items, d.ticked);
  const reveal = `Reveal in ${words.fileManager}`;
  const now = nowSeconds();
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
          <>
            <select
              class="dev-select"
              aria-label="Sort folders"
              value={d.order}
              onChange={(e) => d.setOrder((e.currentTarget as HTMLSelectElement).value as ItemOrder)}
            >
              <option value="size">Largest first</option>
              <option value="age">Oldest first</option>
            </select>
            <select
              class="dev-select"
              aria-label="Select older than"
              value=""
              onChange={(e) => {
                const select = e.currentTarget as HTMLSelectElement;
                const days = Number(select.value);
                select.value = '';
                if (days > 0) d.selectOlderThan(days);
              }}
            >
              <option value="" disabled hidden>
                Select older than…
              </option>
              {OLDER_THAN_CHOICES.map((c) => (
                <option key={c.days} value={String(c.days)}>
                  {c.label}
                </option>
              ))}
            </select>
            <button type="button" class="link-btn" onClick={d.toggleShownGroup}>
              {groupToggleLabel(group, d.ticked, now)}
            </button>
          </>
        }
      >
        {sortedItems(group.items, d.order).map((item) => (
          <TickRow
            key={item.path}
            path={item.path}
            name={itemName(item.path)}
            size={item.size}
            checked={d.ticked.has(item.path)}
            label={item.path}
            facts={ageText(item, now)}
            factsTitle={item.modified === null ? undefined : formatDate(item.modified)}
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
