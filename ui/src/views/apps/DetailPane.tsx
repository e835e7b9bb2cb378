// The chosen application: what it is, what it costs with its support files, and what uninstalling
// it frees; each support location can be ticked off or revealed.
import { formatBytes, formatCount, formatDate, shortenHome } from '../../format';
import { Icon } from '../../kit/icons';
import { TickBox } from '../../kit/widgets';
import type { PlatformWords } from '../../platform';
import type { AppDetail } from '../../types';
import { AppIcon } from './AppIcon';
import { appKey, locationsText, tickedFigures } from './appsModel';
import { freesOnRemoval, isManaged, keepsToItselfText } from './managedModel';
import { SystemRemoval } from './SystemRemoval';
import type { AppsState } from './useApps';
import { Stat } from '../../kit/Stat';

export function DetailPane({ a, detail, words, home }: { a: AppsState; detail: AppDetail; words: PlatformWords; home: string }) {
  const { app, related } = detail;
  const sys = app.system;
  // A package manager's application: its own files stay with it, only its leftovers go.
  const managed = isManaged(app);
  const ticks = tickedFigures(detail, a.ticked);
  return (
    <div class="app-detail">
      <div class="app-head">
        <AppIcon name={app.name} src={a.icons[appKey(app)]} size={64} />
        <div class="app-head-text">
          <h2 class="app-name">{app.name}</h2>
          <div class="app-meta">
            {app.version !== '' && `Version ${app.version} · `}
            {formatCount(app.file_count)} files · installed {formatDate(app.modified)}
          </div>
          {managed && <div class="app-source">{app.source}</div>}
          {app.path !== '' && (
            <button type="button" class="app-path" title={app.path} onClick={() => a.reveal(app.path)}>
              {shortenHome(app.path, home)}
            </button>
          )}
        </div>
        <div class="app-head-actions">
          {/* A package-manager application has no folder of its own to show. */}
          <button
            type="button"
            class="btn"
            title={`Show this in ${words.fileManager}`}
            disabled={app.path === ''}
            onClick={() => a.reveal(app.path)}
          >
            <Icon name="reveal" />
            Reveal
          </button>
          <button
            type="button"
            class="btn danger"
            disabled={a.removing || sys || (managed && ticks.count === 0)}
            title={
              sys
                ? words.systemApps.cantRemove
                : managed
                  ? `Move the ticked leftovers to the ${words.trash}; the app itself stays installed`
                  : `Move the app and the ticked support files to the ${words.trash}`
            }
            onClick={() => void a.uninstall()}
          >
            <Icon name="trash" />
            {a.removing ? 'Removing…' : managed ? 'Remove leftovers' : 'Uninstall'}
          </button>
        </div>
      </div>

      <div class="stat-row">
        <Stat label="Application" value={formatBytes(app.size)} />
        <Stat label="Support files" value={formatBytes(detail.total_size - app.size)} sub={locationsText(related.length)} />
        <Stat label="Total footprint" value={formatBytes(detail.total_size)} accent />
        <Stat
          label={managed && !sys ? 'Frees on removal' : 'Frees on uninstall'}
          value={formatBytes(freesOnRemoval(detail, a.ticked))}
          sub={sys ? words.systemApps.protectedBy : `${ticks.count} of ${related.length} selected`}
        />
      </div>

      {sys && (
        <div class="banner fda system-banner" role="note">
          <span class="banner-text">
            <strong>{words.systemApps.bannerLead}</strong>
            {words.systemApps.bannerRest}
            <code>{words.systemApps.bannerFolder}</code>.
          </span>
        </div>
      )}

      {managed && !sys && detail.remove_with && (
        <SystemRemoval app={app} removal={detail.remove_with} manager={a.manager} onMessage={a.showMessage} />
      )}

      <section class="related" aria-label="Files this app holds">
        <div class="related-title">
          <span>Files this app holds</span>
          {related.length > 0 && !sys && (
            <span class="related-links">
              <button type="button" class="link-btn" onClick={a.selectAll}>
                Select all
              </button>
              <button type="button" class="link-btn" onClick={a.selectNone}>
                None
              </button>
            </span>
          )}
        </div>
        {related.length === 0 ? (
          <div class="related-empty">{keepsToItselfText(app, words)}</div>
        ) : (
          related.map((r) => (
            <TickBox
              key={r.path}
              class={r.removable ? 'support-row removable' : 'support-row'}
              checked={a.ticked.has(r.path)}
              disabled={!r.removable || sys}
              label={`${r.kind}: ${r.path}`}
              onChange={() => a.toggleTick(r.path)}
            >
              <span class="support-text">
                <span class="support-kind">{r.kind}</span>
                <span class="support-path" title={r.path}>
                  {shortenHome(r.path, home)}
                </span>
              </span>
              <span class="support-size">{formatBytes(r.size)}</span>
              <button
                type="button"
                class="icon-btn"
                title={`Reveal in ${words.fileManager}`}
                aria-label={`Reveal in ${words.fileManager}`}
                onClick={(e) => {
                  // Inside the row's label: a click here must not reach the tick box.
                  e.preventDefault();
                  e.stopPropagation();
                  a.reveal(r.path);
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
