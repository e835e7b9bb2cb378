// Shared widgets: the views name them by these classes.
import type { ComponentChildren, JSX } from 'preact';
import { Icon, type IconName } from './icons';

export type MessageKind = 'error' | 'info';
export interface Message {
  kind: MessageKind;
  text: string;
}

export interface SegmentOption<T extends string> {
  id: T;
  label: string;
  icon?: IconName;
}

export function Segmented<T extends string>({
  label,
  value,
  options,
  onChange,
  width,
}: {
  label: string;
  value: T;
  options: readonly SegmentOption<T>[];
  onChange: (id: T) => void;
  width?: number;
}) {
  const index = Math.max(0, options.findIndex((o) => o.id === value));
  const n = Math.max(1, options.length);
  return (
    <div class="segmented" role="tablist" aria-label={label} style={width ? { width: `${width}px` } : undefined}>
      <span
        class="segmented-thumb"
        aria-hidden="true"
        style={{ width: `calc((100% - 4px) / ${n})`, transform: `translateX(${index * 100}%)` }}
      />
      {options.map((o) => (
        <button
          key={o.id}
          type="button"
          role="tab"
          aria-selected={o.id === value}
          class={o.id === value ? 'segment selected' : 'segment'}
          onClick={() => onChange(o.id)}
        >
          {o.icon && <Icon name={o.icon} size={13} />}
          <span>{o.label}</span>
        </button>
      ))}
    </div>
  );
}

/** Message banner of kind error or info, ending with a dismiss button. */
export function MessageBanner({ message, onDismiss }: { message: Message | null; onDismiss: () => void }) {
  if (!message) return null;
  return (
    <div class={`banner ${message.kind}`} role={message.kind === 'error' ? 'alert' : 'status'}>
      <span class="banner-text">{message.text}</span>
      <button type="button" class="icon-btn banner-dismiss" aria-label="Dismiss" title="Dismiss" onClick={onDismiss}>
        ×
      </button>
    </div>
  );
}

export function Spinner({ small }: { small?: boolean }) {
  return <span class={small ? 'spinner small' : 'spinner'} aria-hidden="true" />;
}

export function Placeholder({
  spinner,
  title,
  hint,
  hint2,
}: {
  spinner?: boolean;
  title?: string;
  hint?: ComponentChildren;
  hint2?: ComponentChildren;
}) {
  return (
    <div class="placeholder">
      {spinner && <Spinner />}
      {title && <div class="placeholder-title">{title}</div>}
      {hint && <div class="placeholder-hint">{hint}</div>}
      {hint2 && <div class="placeholder-hint2">{hint2}</div>}
    </div>
  );
}

/**
 * A tick box: the native checkbox stays in place, transparent, over the drawn square, so a click,
 * the keyboard and screen readers all reach the real control.
 */
export function TickBox({
  checked,
  onChange,
  label,
  disabled,
  color,
  size,
  class: cls,
  children,
  onClick,
}: {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  disabled?: boolean;
  color?: string;
  size?: number;
  class?: string;
  children?: ComponentChildren;
  onClick?: (e: MouseEvent) => void;
}) {
  const boxStyle: JSX.CSSProperties = {};
  if (size) {
    boxStyle.width = `${size}px`;
    boxStyle.height = `${size}px`;
  }
  if (checked && color) {
    boxStyle.background = color;
    boxStyle.borderColor = color;
  }
  return (
    <label
      class={`related-row${disabled ? ' disabled' : ''}${cls ? ` ${cls}` : ''}`}
      onClick={(e) => {
        e.stopPropagation();
        onClick?.(e);
      }}
      onDblClick={(e) => e.stopPropagation()}
    >
      <span class="tick-wrap" style={boxStyle.width ? { width: boxStyle.width, height: boxStyle.height } : undefined}>
        <input
          type="checkbox"
          class="related-check"
          aria-label={label}
          checked={checked}
          disabled={disabled}
          onChange={(e) => onChange((e.currentTarget as HTMLInputElement).checked)}
        />
        <span class={checked ? 'tick ticked' : 'tick'} style={boxStyle} aria-hidden="true">
          <svg viewBox="0 0 12 12" width="10" height="10">
            <path d="M2.5 6.2 5 8.6l4.6-5" fill="none" stroke="#fff" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round" />
          </svg>
        </span>
      </span>
      {children}
    </label>
  );
}

export function KeyCap({ children }: { children: ComponentChildren }) {
  return <kbd class="keycap">{children}</kbd>;
}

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
