// The Dev view: package caches, toolchain downloads and project build output, grouped by kind,
// ticked folder by folder and moved to the trash in one go. This file only lays the pieces out;
// the state lives in useDev.
import './dev.css';
import { useWindowEvent } from '../../kit/keys';
import { MessageBanner } from '../../kit/MessageBanner';
import { Placeholder } from '../../kit/Placeholder';
import type { ViewProps } from '../viewProps';
import { DevSidebar } from './DevSidebar';
import { elapsedText } from './devModel';
import { GroupDetail } from './GroupDetail';
import { useDev } from './useDev';

export function DevView({ active, head, words, home, overlayOpen, onDiskChanged, onOpenAbout }: ViewProps) {
  const d = useDev({ active, words, onDiskChanged });
  const { result, shown } = d;

  // Esc stops the scan running now; the overlays catch Esc before it gets here.
  useWindowEvent('keydown', (e) => {
    if (e.key !== 'Escape' || !active || overlayOpen || e.defaultPrevented || !d.scanning) return;
    e.preventDefault();
    d.stopScan();
  });

  return (
    <div class="view view-dev" hidden={!active}>
      <aside class="sidebar">
        {head}
        <DevSidebar d={d} words={words} onOpenAbout={onOpenAbout} />
      </aside>
      <main class={d.cleaning ? 'stage busy' : 'stage'} aria-busy={d.cleaning}>
        <header class="stage-bar">
          {d.scanning ? (
            <>
              <div class="stage-title">
                <span class="stage-title-main">Scanning for developer files…</span>
                <span class="stage-title-sub mono" title={home}>
                  {home}
                </span>
              </div>
              <button type="button" class="btn stop-btn" title="Stop the scan (Esc)" onClick={d.stopScan}>
                Stop
              </button>
            </>
          ) : (
            <div class="stage-title">
              <span class="stage-title-main">{shown ? shown.kind : 'Developer files'}</span>
              {result && <span class="stage-title-sub">{elapsedText(result.elapsed_ms)}</span>}
            </div>
          )}
        </header>
        <MessageBanner message={d.message} onDismiss={d.dismissMessage} />
        <div class="stage-body">
          {d.scanning && !result ? (
            <Placeholder
              spinner
              title="Scanning for developer files…"
              hint="Checking the package caches at their known locations and walking your projects for build output."
            />
          ) : !d.scanning && result && result.groups.length === 0 ? (
            <Placeholder title="Nothing to clean" hint="No package caches or build output worth reclaiming." />
          ) : shown ? (
            <GroupDetail d={d} group={shown} words={words} home={home} />
          ) : null}
        </div>
      </main>
    </div>
  );
}
