// The colour of each file type along the stage's foot; a click filters on that type.
import { CATEGORIES, categoryColor } from '../../categories';

export function Legend({ filter, onToggle }: { filter: string[]; onToggle: (key: string) => void }) {
  return (
    <div class="legend" role="group" aria-label="Legend">
      {CATEGORIES.map((c) => (
        <button
          key={c.key}
          type="button"
          class={filter.includes(c.key) ? 'legend-item on' : 'legend-item'}
          title={`Filter to ${c.label}`}
          aria-pressed={filter.includes(c.key)}
          onClick={() => onToggle(c.key)}
        >
          <span class="swatch" style={{ background: categoryColor(c.key) }} />
          {c.label}
        </button>
      ))}
    </div>
  );
}
