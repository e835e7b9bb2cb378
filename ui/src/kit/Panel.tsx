// A sidebar panel with an optional title and action, and the line it shows when empty.
import type { ComponentChildren } from 'preact';

export function Panel({
  title,
  action,
  pinned,
  children,
  class: cls,
}: {
  title?: string;
  action?: ComponentChildren;
  pinned?: boolean;
  children?: ComponentChildren;
  class?: string;
}) {
  return (
    <section class={`panel${pinned ? ' pinned' : ''}${cls ? ` ${cls}` : ''}`} aria-label={title}>
      {title && (
        <div class="panel-title">
          <span>{title}</span>
          {action}
        </div>
      )}
      {children}
    </section>
  );
}

export function PanelEmpty({ children }: { children: ComponentChildren }) {
  return <div class="panel-empty">{children}</div>;
}
