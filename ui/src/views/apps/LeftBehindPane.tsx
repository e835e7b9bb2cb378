// The "Left behind" stage: data whose application is gone, each entry with its size, file count
// and last change. Nothing starts ticked; what the safety rule refuses cannot be ticked at all.
import { formatBytes, formatCount, formatDate, shortenHome } from '../../format';
import { Icon } from '../../kit/icons';
import { Stat } from '../../kit/Stat';
import { Placeholder, TickBox } from '../../kit/widgets';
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
    <div class="app-detail left-behind">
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

      <section class="related" aria-label="Data left behind">
        <div class="related-title">
          <span>Data of removed applications</span>
          {items.some((i) => i.removable) && (
            <span class="related-links">
              <button type="button" class="link-btn" onClick={lb.selectAll}>
                Select all
              </button>
              <button type="button" class="link-btn" onClick={lb.selectNone}>
                None
              </button>
            </span>
          )}
        </div>
        {items.length === 0 ? (
          <div class="related-empty">Nothing left behind by removed applications.</div>
        ) : (
          items.map((item) => (
            <TickBox
              key={item.path}
              class={item.removable ? 'support-row removable' : 'support-row'}
              checked={lb.ticked.has(item.path)}
              disabled={!item.removable}
              label={`${item.kind}: ${item.path}`}
              onChange={() => lb.toggle(item.path)}
            >
              <span class="support-text">
                <span class="support-kind">{leftBehindMeta(item)}</span>
                <span class="support-path" title={item.path}>
                  {shortenHome(item.path, home)}
                </span>
              </span>
              <span class="support-facts">
                {formatCount(item.file_count)} {item.file_count === 1 ? 'file' : 'files'} · changed {formatDate(item.modified)}
              </span>
              <span class="support-size">{formatBytes(item.size)}</span>
              <button
                type="button"
                class="icon-btn"
                title={`Reveal in ${words.fileManager}`}
                aria-label={`Reveal in ${words.fileManager}`}
                onClick={(e) => {
                  // Inside the row's label: a click here must not reach the tick box.
                  e.preventDefault();
                  e.stopPropagation();
                  reveal(item.path);
                }}
              >
                <Icon name="reveal" />
              </button>
            </TickBox>
          ))
        )}
      </section>
    </div>
  );
}
