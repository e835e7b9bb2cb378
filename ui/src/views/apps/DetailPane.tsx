// The chosen application: what it is, what it costs with its support files, and what uninstalling
// it frees; each support location can be ticked off or revealed.
import { formatBytes, shortenHome } from '../../format';
import { Icon } from '../../kit/icons';
import { DetailColumn, TickList, TickRow } from '../../kit/listDetail';
import { systemAppWords, type PlatformWords } from '../../platform';
import type { AppDetail } from '../../types';
import { AppIcon } from './AppIcon';
import { appKey, detailMeta, locationsText, tickedFigures } from './appsModel';
import { freesOnRemoval, isManaged, keepsOwnFiles, keepsToItselfText } from './managedModel';
import { SystemRemoval } from './SystemRemoval';
import type { AppsState } from './useApps';
import { Stat } from '../../kit/Stat';

export function DetailPane({ a, detail, words, home }: { a: AppsState; detail: AppDetail; words: PlatformWords; home: string }) {
  const { app, related } = detail;
  const sys = app.system;
  // What keeps a system application in place, in words true of its reason.
  const sysWords = systemAppWords(words, app.system_reason);
  // A package manager's application, or a registered one without a folder: its own files stay,
  // only its leftovers go.
  const managed = keepsOwnFiles(app);
  const ticks = tickedFigures(detail, a.ticked);
  // Its own folder cannot go (installed for all users, or a running program holds it).
  const blocked = !sys && !managed ? (detail.uninstall_block ?? null) : null;
  return (
    <DetailColumn class="app-detail">
      <div class="app-head">
        <AppIcon name={app.name} src={a.icons[appKey(app)]} size={64} />
        <div class="app-head-text">
          <h2 class="app-name">{app.name}</h2>
          <div class="app-meta">{detailMeta(app)}</div>
          {isManaged(app) && <div class="app-source">{app.source}</div>}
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
            disabled={a.removing || sys || blocked !== null || (managed && ticks.count === 0)}
            title={
              sys
                ? sysWords.cantRemove
                : blocked !== null
                  ? blocked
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
          sub={sys ? sysWords.protectedBy : `${ticks.count} of ${related.length} selected`}
        />
      </div>

      {sys && (
        <div class="banner fda system-banner" role="note">
          <span class="banner-text">
            <strong>{sysWords.bannerLead}</strong>
            {sysWords.bannerRest}
            {sysWords.bannerFolder && <code>{sysWords.bannerFolder}</code>}.
          </span>
        </div>
      )}

      {blocked !== null && (
        <div class="banner fda system-banner" role="note">
          <span class="banner-text">{blocked}</span>
        </div>
      )}

      {managed && !sys && detail.remove_with && (
        <SystemRemoval app={app} removal={detail.remove_with} manager={a.manager} onMessage={a.showMessage} />
      )}

      <TickList
        title="Files this app holds"
        empty={keepsToItselfText(app, words)}
        links={
          related.length > 0 &&
          !sys && (
            <>
              <button type="button" class="link-btn" onClick={a.selectAll}>
                Select all
              </button>
              <button type="button" class="link-btn" onClick={a.selectNone}>
                None
              </button>
            </>
          )
        }
      >
        {related.map((r) => (
          <TickRow
            key={r.path}
            path={r.path}
            name={r.kind}
            size={r.size}
            checked={a.ticked.has(r.path)}
            disabled={!r.removable}
            locked={sys}
            note={r.note}
            label={`${r.kind}: ${r.path}`}
            home={home}
            revealLabel={`Reveal in ${words.fileManager}`}
            onToggle={() => a.toggleTick(r.path)}
            onReveal={a.reveal}
          />
        ))}
      </TickList>
    </DetailColumn>
  );
}
