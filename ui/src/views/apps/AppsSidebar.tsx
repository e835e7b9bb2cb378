// The Apps view's sidebar below the head: rescan, filter and sort, the list, and the totals.
import { formatBytes } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { ChooserList, ChooserRow, ChooserStatus, ListSummary } from '../../kit/listDetail';
import type { PlatformWords } from '../../platform';
import { AppIcon } from './AppIcon';
import { appKey, appsCountText, rowMeta } from './appsModel';
import { LEFT_BEHIND, leftBehindSummary } from './managedModel';
import type { AppsState } from './useApps';
import type { LeftBehindState } from './useLeftBehind';

export function AppsSidebar({
  a,
  lb,
  words,
  onOpenAbout,
}: {
  a: AppsState;
  /** The "Left behind" entry, where the system can tell what removed applications left. */
  lb: LeftBehindState | null;
  words: PlatformWords;
  onOpenAbout: () => void;
}) {
  return (
    <>
      <div class="scan-actions">
        <button type="button" class="btn primary" disabled={a.loading} onClick={() => {
            void a.rescan();
            if (lb) void lb.load();
          }}
        >
          {a.loading ? 'Scanning…' : 'Rescan Applications'}
        </button>
        <label class="filter-box">
          <Icon name="search" size={13} />
          <input
            type="search"
            placeholder="Filter applications"
            spellcheck={false}
            value={a.filter}
            onInput={(e) => a.setFilter((e.currentTarget as HTMLInputElement).value)}
          />
        </label>
        <div class="chip-row">
          <button type="button" class={a.sort === 'size' ? 'chip on' : 'chip'} aria-pressed={a.sort === 'size'} onClick={() => a.setSort('size')}>
            Largest
          </button>
          <button type="button" class={a.sort === 'name' ? 'chip on' : 'chip'} aria-pressed={a.sort === 'name'} onClick={() => a.setSort('name')}>
            Name
          </button>
          <button
            type="button"
            class={a.includeSystem ? 'chip on' : 'chip'}
            aria-pressed={a.includeSystem}
            title={words.systemApps.include}
            onClick={a.toggleSystem}
          >
            System
          </button>
        </div>
      </div>
      <ChooserList label="Applications">
        {lb && a.apps && (
          <ChooserRow
            class="left-behind-row"
            chosen={a.chosen === LEFT_BEHIND}
            onChoose={() => a.choose(LEFT_BEHIND)}
            leading={
              <span class="app-icon left-behind-icon" aria-hidden="true">
                <Icon name="trash" size={14} />
              </span>
            }
            name="Left behind"
            line={leftBehindSummary(lb.items, lb.loading)}
            size={lb.items && lb.items.length > 0 ? lb.items.reduce((s, i) => s + i.size, 0) : null}
          />
        )}
        {a.loading && !a.apps && <ChooserStatus spinner>{words.appFolder.reading}</ChooserStatus>}
        {a.apps && a.shown.length === 0 && <ChooserStatus>No applications match.</ChooserStatus>}
        {a.shown.map((app) => {
          const key = appKey(app);
          return (
            <ChooserRow
              key={`${key}\u0000${app.name}`}
              chosen={a.chosen === key}
              onChoose={() => a.choose(key)}
              leading={<AppIcon name={app.name} src={a.icons[key]} size={26} />}
              name={app.name}
              line={rowMeta(app)}
              size={app.size}
            />
          );
        })}
      </ChooserList>
      <div class="sidebar-footer">
        <ListSummary count={appsCountText(a.apps ? a.shown.length : null)} sub={`${formatBytes(a.shownTotal)} in ${words.appFolder.many}`} />
        <AboutLink onOpen={onOpenAbout} />
      </div>
    </>
  );
}
