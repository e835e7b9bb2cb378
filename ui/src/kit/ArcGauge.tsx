// Concentric arcs on tracks, starting at twelve o'clock: one arc for a fill level (the disk, later
// the processor and memory), several for shares (the file types). The children are drawn centred
// over the rings.
import type { ComponentChildren } from 'preact';
import './arcGauge.css';

export interface GaugeArc {
  /** How much of the full circle the arc covers, 0 to 1. */
  fraction: number;
  color: string;
  /** Tooltip of the arc. */
  title?: string;
  /** Drawn faint (a share left out by a filter). */
  dimmed?: boolean;
  onClick?: () => void;
}

export function ArcGauge({
  class: cls,
  size,
  thickness,
  arcs,
  radius = size / 2 - thickness / 2,
  spacing = 0,
  minLength = 0,
  arcClass,
  ringClass,
  label,
  centreClass,
  children,
}: {
  /** Class of the wrapper, which gives the gauge its size. */
  class: string;
  /** Width and height in pixels. */
  size: number;
  /** Stroke width of every ring. */
  thickness: number;
  /** Outermost first; each further arc sits one ring further in. */
  arcs: readonly GaugeArc[];
  /** Radius of the outermost ring's centre line; by default the ring touches the edge. */
  radius?: number;
  /** How much smaller each further ring's radius is. */
  spacing?: number;
  /** Shortest drawn arc in pixels, so a tiny share stays visible. */
  minLength?: number;
  /** Class of each arc and of each ring (track and arc together), for the view's stylesheet. */
  arcClass?: string;
  ringClass?: string;
  /** Names the drawing for screen readers; without it the drawing is hidden from them. */
  label?: string;
  /** Class of the box the children are centred in. */
  centreClass?: string;
  children?: ComponentChildren;
}) {
  const c = size / 2;
  return (
    <div class={`arc-gauge ${cls}`}>
      <svg
        width={size}
        height={size}
        viewBox={`0 0 ${size} ${size}`}
        {...(label ? { role: 'img', 'aria-label': label } : { 'aria-hidden': 'true' })}
      >
        {arcs.map((arc, i) => {
          const r = radius - i * spacing;
          const circumference = 2 * Math.PI * r;
          const length = Math.max(minLength, circumference * arc.fraction);
          return (
            // Keyed by position: each ring keeps its radius and only its arc length animates.
            <g key={i} class={ringClass} style={{ opacity: arc.dimmed ? 0.28 : 1 }}>
              <circle cx={c} cy={c} r={r} fill="none" stroke="var(--track)" stroke-width={thickness} />
              <circle
                class={arcClass}
                cx={c}
                cy={c}
                r={r}
                fill="none"
                stroke={arc.color}
                stroke-width={thickness}
                stroke-linecap="round"
                stroke-dasharray={`${length} ${circumference}`}
                transform={`rotate(-90 ${c} ${c})`}
                // A round cap would still draw a dot for an empty arc.
                style={{ opacity: length > 0 ? 1 : 0 }}
                onClick={arc.onClick}
              >
                {arc.title && <title>{arc.title}</title>}
              </circle>
            </g>
          );
        })}
      </svg>
      {children != null && <div class={centreClass ? `arc-gauge-centre ${centreClass}` : 'arc-gauge-centre'}>{children}</div>}
    </div>
  );
}
