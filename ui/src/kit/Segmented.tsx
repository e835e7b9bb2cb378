// A row of segments, one chosen, with a thumb that slides to it.
import { Icon, type IconName } from './icons';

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
