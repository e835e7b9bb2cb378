// The Dev view: package caches, toolchain downloads and project build output, grouped by kind,
// ticked folder by folder and moved to the trash in one go. This file only lays the pieces out;
// the state lives in useDev.
import './dev.css';
import { MessageBanner } from '../../kit/MessageBanner';
import { Placeholder } from '../../kit/Placeholder';
import type { ViewProps } from '../viewProps';
import { DevSidebar } from './DevSidebar';
import { elapsedText } from './devModel';
import { GroupDetail } from './GroupDetail';
import { useDev } from './useDev';

export function DevView({ active, head, words, home, onDiskChanged, onOpenAbout }: ViewProps) {
  const d = useDev({ active, words, onDiskChanged });
  const { result, shown } = d;
  return (
    <div class="view view-dev" hidden={!active}>
      <aside class="sidebar">
        {head}
        <DevSidebar d={d} words={words} onOpenAbout={onOpenAbout} />
      </aside>
      <section class={d.cleaning ? 'stage busy' : 'stage'} aria-busy={d.cleaning}>
        <header class="stage-bar">
          <div class="stage-title">
            <span class="stage-title-main">{shown ? shown.kind : 'Developer files'}</span>
            {result && <span class="stage-title-sub">{elapsedText(result.elapsed_ms)}</span>}
          </div>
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
      </section>
    </div>
  );
}
