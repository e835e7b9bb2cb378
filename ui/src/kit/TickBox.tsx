import type { ComponentChildren, JSX } from 'preact';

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
