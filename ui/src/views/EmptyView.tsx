// A view whose content has not been built yet: its sidebar head, an empty stage and the About link.
import { AboutLink } from '../kit/AboutLink';
import type { ViewProps } from './viewProps';

export function EmptyView({ id, active, head, onOpenAbout }: ViewProps) {
  return (
    <div class={`view view-${id}`} hidden={!active}>
      <aside class="sidebar">
        {head}
        <div class="sidebar-scroll" />
        <div class="sidebar-footer">
          <AboutLink onOpen={onOpenAbout} />
        </div>
      </aside>
      <section class="stage">
        <header class="stage-bar" />
        <div class="stage-body" />
      </section>
    </div>
  );
}
