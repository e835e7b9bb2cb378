// The blocks the monitor is laid out with: cards, sections and rows of facts.
import type { ComponentChildren } from 'preact';
import { Icon, type IconName } from '../../kit/icons';

export function Card({
  icon,
  label,
  value,
  unit,
  color,
  meta,
  opens,
  onOpen,
  wide,
  children,
}: {
  icon: IconName;
  label: string;
  value: string;
  unit?: string;
  color: string;
  meta?: string;
  /** The accessible name of the card as a button; without it the card opens nothing. */
  opens?: string;
  onOpen?: () => void;
  wide?: boolean;
  children?: ComponentChildren;
}) {
  const head = (
    <div class="sys-card-head">
      <span class="sys-card-value" style={{ color }}>
        <Icon name={icon} size={15} />
        <span>
          {value}
          {unit && <span class="sys-card-unit">{unit}</span>}
        </span>
      </span>
      <span class="sys-card-label">{label}</span>
      <span class="sys-card-meta">{meta}</span>
      {opens && <span class="sys-card-chevron">›</span>}
    </div>
  );
  const cls = `sys-card${wide ? ' wide' : ''}`;
  if (!opens) {
    return (
      <section class={cls} aria-label={label}>
        {head}
        {children}
      </section>
    );
  }
  return (
    <div
      class={`${cls} opens`}
      role="button"
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={(e) => {
        if (e.target === e.currentTarget && (e.key === 'Enter' || e.key === ' ')) {
          e.preventDefault();
          onOpen?.();
        }
      }}
    >
      {head}
      {children}
      {/* Named by what it shows, so the figure is heard; what a press does comes after it. */}
      <span class="sr-only">{opens}</span>
    </div>
  );
}

export function Section({ title, note, children }: { title: string; note?: ComponentChildren; children?: ComponentChildren }) {
  return (
    <section class="sys-section" aria-label={title}>
      <div class="sys-section-title">
        <span>{title}</span>
        {note && <span class="sys-section-note">{note}</span>}
      </div>
      {children}
    </section>
  );
}

export function Facts({ facts, wide }: { facts: readonly (readonly [string, string])[]; wide?: boolean }) {
  return (
    <div class={wide ? 'sys-facts wide' : 'sys-facts'}>
      {facts.map(([label, value]) => (
        <div key={label} class="sys-fact">
          <span class="sys-fact-label">{label}</span>
          <span class="sys-fact-value" title={value}>
            {value}
          </span>
        </div>
      ))}
    </div>
  );
}
