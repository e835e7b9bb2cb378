// The Apps view's sidebar below the head: rescan, filter and sort, the list, and the totals.
import { formatBytes } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { ChooserList, ChooserRow, ChooserStatus, ListSummary } from '../../kit/listDetail';
import type { PlatformWords } from '../../platform';
import { AppIcon } from './AppIcon';
import { appKey, appsCountText, rowMeta } from './appsModel';
import type { AppsState } from './useApps';

export function AppsSidebar({ a, words, onOpenAbout }: { a: AppsState; words: PlatformWords; onOpenAbout: () => void }) {
  return (
    <>
      <div class="scan-actions">
        <button type="button" class="btn primary" disabled={a.loading} onClick={() => void a.rescan()}>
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
        {a.loading && !a.apps && <ChooserStatus spinner>Reading application bundles…</ChooserStatus>}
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
        <ListSummary count={appsCountText(a.apps ? a.shown.length : null)} sub={`${formatBytes(a.shownTotal)} in bundles`} />
        <AboutLink onOpen={onOpenAbout} />
      </div>
    </>
  );
}
