// One group of developer files: what it is, what it frees, and its folders to tick or reveal.
import { formatBytes, formatCount, shortenHome } from '../../format';
import { Icon } from '../../kit/icons';
import { TickBox } from '../../kit/TickBox';
import type { PlatformWords } from '../../platform';
import type { JunkGroup } from '../../types';
import { REFETCH_WARNING, filesText, groupToggleLabel, itemName, tickedFigures } from './devModel';
import type { DevState } from './useDev';
import { Stat } from '../../kit/Stat';

export function GroupDetail({ d, group, words, home }: { d: DevState; group: JunkGroup; words: PlatformWords; home: string }) {
  const picked = tickedFigures(group.items, d.ticked);
  const reveal = `Reveal in ${words.fileManager}`;
  return (
    <div class="dev-detail">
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

      <section class="dev-locations" aria-label="Locations">
        <div class="dev-section-title">
          <span>Locations</span>
          <button type="button" class="link-btn" onClick={d.toggleShownGroup}>
            {groupToggleLabel(group, d.ticked)}
          </button>
        </div>
        {group.items.map((item) => (
          <TickBox
            key={item.path}
            class="dev-item"
            checked={d.ticked.has(item.path)}
            label={item.path}
            onChange={() => d.toggle(item.path)}
          >
            <span class="dev-item-text">
              <span class="dev-item-name">{itemName(item.path)}</span>
              <span class="dev-item-path" title={item.path}>
                {shortenHome(item.path, home)}
              </span>
            </span>
            <span class="dev-item-size">{formatBytes(item.size)}</span>
            <button
              type="button"
              class="icon-btn"
              title={reveal}
              aria-label={reveal}
              onClick={(e) => {
                // Inside the row's label: a click here must not reach the tick box.
                e.preventDefault();
                e.stopPropagation();
                d.reveal(item.path);
              }}
            >
              <Icon name="reveal" />
            </button>
          </TickBox>
        ))}
      </section>
    </div>
  );
}
