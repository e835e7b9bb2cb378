// A row of segments, one chosen, with a thumb that slides to it. It is one tab stop, as a tab list
// is: the arrow keys, Home and End choose another segment and take the focus to it.
import { useRef } from 'preact/hooks';
import { Icon, type IconName } from './icons';
import { movedIndex } from './roving';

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
  const list = useRef<HTMLDivElement>(null);
  const onKeyDown = (e: KeyboardEvent) => {
    const next = movedIndex(e.key, index, options.length, 'horizontal', true);
    if (next === null) return;
    e.preventDefault();
    onChange(options[next].id);
    // Once drawn: the view switch lives in every view's sidebar, and choosing another view hides
    // this copy, so the focus goes to the same tab in the copy still shown.
    setTimeout(() => {
      const lists = [list.current, ...document.querySelectorAll<HTMLElement>('[role="tablist"]')];
      for (const l of lists) {
        if (!l || l.getAttribute('aria-label') !== label) continue;
        const tab = l.querySelectorAll<HTMLElement>('[role="tab"]')[next];
        if (tab && tab.getClientRects().length > 0) {
          tab.focus();
          return;
        }
      }
    });
  };
  return (
    <div
      ref={list}
      class="segmented"
      role="tablist"
      aria-label={label}
      style={width ? { width: `${width}px` } : undefined}
      onKeyDown={onKeyDown}
    >
      <span
        class="segmented-thumb"
        aria-hidden="true"
        style={{ width: `calc((100% - 4px) / ${n})`, transform: `translateX(${index * 100}%)` }}
      />
      {options.map((o, i) => (
        <button
          key={o.id}
          type="button"
          role="tab"
          aria-selected={o.id === value}
          tabIndex={i === index ? 0 : -1}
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
