// The Apps view's sidebar below the head: rescan, filter and sort, the list, and the totals.
import { formatBytes } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { Spinner } from '../../kit/widgets';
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
      <div class="sidebar-scroll app-list" role="list" aria-label="Applications">
        {lb && a.apps && (
          <button
            type="button"
            role="listitem"
            class={a.chosen === LEFT_BEHIND ? 'app-row left-behind-row chosen' : 'app-row left-behind-row'}
            aria-current={a.chosen === LEFT_BEHIND ? 'true' : undefined}
            onClick={() => a.choose(LEFT_BEHIND)}
          >
            <span class="app-icon left-behind-icon" aria-hidden="true">
              <Icon name="trash" size={14} />
            </span>
            <span class="app-row-text">
              <span class="left-behind-name">Left behind</span>
              <span class="app-row-meta">{leftBehindSummary(lb.items, lb.loading)}</span>
            </span>
            <span class="app-row-size">{lb.items && lb.items.length > 0 ? formatBytes(lb.items.reduce((s, i) => s + i.size, 0)) : ''}</span>
          </button>
        )}
        {a.loading && !a.apps && (
          <div class="app-list-status">
            <Spinner small />
            Reading application bundles…
          </div>
        )}
        {a.apps && a.shown.length === 0 && <div class="app-list-status">No applications match.</div>}
        {a.shown.map((app) => {
          const key = appKey(app);
          const chosen = a.chosen === key;
          return (
            <button
              key={`${key}\u0000${app.name}`}
              type="button"
              role="listitem"
              class={chosen ? 'app-row chosen' : 'app-row'}
              aria-current={chosen ? 'true' : undefined}
              onClick={() => a.choose(key)}
            >
              <AppIcon name={app.name} src={a.icons[key]} size={26} />
              <span class="app-row-text">
                <span class="app-row-name">{app.name}</span>
                <span class="app-row-meta">{rowMeta(app)}</span>
              </span>
              <span class="app-row-size">{formatBytes(app.size)}</span>
            </button>
          );
        })}
      </div>
      <div class="sidebar-footer">
        <div class="apps-summary">
          <div class="apps-count">{appsCountText(a.apps ? a.shown.length : null)}</div>
          <div class="apps-total">{formatBytes(a.shownTotal)} in bundles</div>
        </div>
        <AboutLink onOpen={onOpenAbout} />
      </div>
    </>
  );
}
