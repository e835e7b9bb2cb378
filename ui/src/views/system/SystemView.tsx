// The System view: a live monitor of the machine. This file lays the pieces out; the state and the
// timers live in useSystem.
import './system.css';
import { formatUptime } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import { isTextTarget, useWindowEvent } from '../../kit/keys';
import { MessageBanner } from '../../kit/MessageBanner';
import { Panel } from '../../kit/Panel';
import { Placeholder } from '../../kit/Placeholder';
import type { ViewProps } from '../viewProps';
import { DetailPane } from './DetailPanes';
import { Overview } from './Overview';
import { METRIC_COLOR, METRIC_TITLE, METRICS, osText, processorText, samplingFooter, samplingHeader, samplingState } from './systemModel';
import { useSystem } from './useSystem';

export function SystemView({ active, head, words, disk, overlayOpen, setView, onOpenAbout }: ViewProps) {
  const s = useSystem({ active, isWindows: words.isWindows });
  const { stats } = s;
  const sampling = samplingState(stats !== null, s.samplingError);

  // Esc closes the open pane; the overlays catch it before it gets here.
  useWindowEvent('keydown', (e) => {
    if (e.key !== 'Escape' || !active || overlayOpen || !s.detail || e.defaultPrevented) return;
    if (isTextTarget(e.target)) return;
    e.preventDefault();
    s.close();
  });

  return (
    <div class="view view-system" hidden={!active}>
      <aside class="sidebar">
        {head}
        <Panel title={words.device} pinned class="sys-host">
          {!stats ? (
            <div class="panel-empty">Reading system…</div>
          ) : (
            <dl class="sys-host-rows">
              {(
                [
                  ['Name', stats.host.name],
                  ['OS', osText(stats.host)],
                  ['Processor', processorText(stats.cpu, stats.host)],
                  ['Cores', stats.cpu.core_count ? String(stats.cpu.core_count) : '-'],
                  ['Uptime', formatUptime(stats.host.uptime)],
                ] as const
              ).map(([label, value]) => (
                <div key={label} class="sys-host-row">
                  <dt>{label}</dt>
                  <dd title={value}>{value}</dd>
                </div>
              ))}
            </dl>
          )}
        </Panel>
        <div class="sidebar-scroll">
          <Panel title="Jump to">
            {METRICS.map((m) => (
              <button
                key={m}
                type="button"
                class={s.detail === m ? 'sys-jump on' : 'sys-jump'}
                aria-current={s.detail === m ? 'true' : undefined}
                disabled={m === 'battery' && !stats?.battery}
                onClick={() => s.open(m)}
              >
                <span class="sys-dot" style={{ background: METRIC_COLOR[m] }} />
                {METRIC_TITLE[m]}
              </button>
            ))}
          </Panel>
        </div>
        <div class="sidebar-footer">
          <div class="footer-hint">{samplingFooter(sampling)}</div>
          <AboutLink onOpen={onOpenAbout} />
        </div>
      </aside>
      <main class="stage">
        <header class="stage-bar">
          {s.detail && (
            <button type="button" class="icon-btn" title="Back to the overview (Esc)" aria-label="Back" onClick={s.close}>
              <Icon name="back" size={15} />
            </button>
          )}
          <div class="stage-title">
            <span class="stage-title-main">{s.detail ? METRIC_TITLE[s.detail] : 'Analytics'}</span>
            <span class={`sys-live ${sampling}`}>
              {samplingHeader(sampling)}
              {sampling === 'live' && <span class="sys-live-dot" aria-hidden="true" />}
            </span>
          </div>
        </header>
        {s.samplingError && (
          <div class="banner error" role="alert">
            <span class="banner-text">{s.samplingError}</span>
          </div>
        )}
        <MessageBanner message={s.message} onDismiss={s.dismissMessage} />
        <div class="stage-body">
          {!stats ? (
            <Placeholder spinner hint="Reading system counters…" />
          ) : s.detail ? (
            <DetailPane s={s} words={words} />
          ) : (
            <Overview s={s} disk={disk} words={words} onOpenStorage={() => setView('storage')} />
          )}
        </div>
      </main>
    </div>
  );
}
