// The System view's drawing pieces: history charts, core bars, the battery gauge, facts, cards and
// the process table.
import type { ComponentChildren } from 'preact';
import { Icon, type IconName } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import type { BatteryStatus } from '../../types';
import { batteryColor, formatAgo } from '../../format';
import { barHeight, barOpacity, powerSplit, protectedTitle, rowAction, type TableRow } from './systemModel';

export function HistoryChart({
  values,
  max,
  floor = 1,
  color,
  height,
  axis,
  captions,
}: {
  values: readonly number[];
  max: number;
  floor?: number;
  color: string;
  height: number;
  axis: readonly [string, string, string];
  /** Samples held, for the left caption; none draws no captions. */
  captions?: number;
}) {
  const n = values.length;
  return (
    <div class="sys-chart">
      <div class="sys-chart-row">
        <div class="sys-chart-axis" style={{ height: `${height}px` }} aria-hidden="true">
          {axis.map((a, i) => (
            <span key={i}>{a}</span>
          ))}
        </div>
        <div class="sys-chart-plot" style={{ height: `${height}px` }}>
          <span class="sys-chart-mid" />
          {values.map((v, i) => (
            <span
              key={i}
              class="sys-chart-bar"
              style={{ height: `${barHeight(v, max, floor)}%`, background: color, opacity: barOpacity(i + 1, n) }}
            />
          ))}
        </div>
      </div>
      {captions != null && (
        <div class="sys-chart-captions">
          <span>{formatAgo(captions)}</span>
          <span>NOW</span>
        </div>
      )}
    </div>
  );
}

export function CoreStrip({ perCore, color }: { perCore: readonly number[]; color: string }) {
  return (
    <div class="sys-core-strip">
      {perCore.map((v, i) => (
        <span key={i} class="sys-core" title={`Core ${i + 1}: ${v.toFixed(0)}%`}>
          <span style={{ height: `${Math.min(100, Math.max(3, v))}%`, background: color }} />
        </span>
      ))}
    </div>
  );
}

export function BatteryGauge({ percent, height }: { percent: number; height: number }) {
  return (
    <div class="sys-battery" style={{ height: `${height}px` }} role="img" aria-label={`Battery ${percent.toFixed(0)}%`}>
      <span class="sys-battery-body">
        <span style={{ width: `${Math.max(0, Math.min(100, percent))}%`, background: batteryColor(percent) }} />
      </span>
      <span class="sys-battery-cap" />
    </div>
  );
}

export function PowerSplitBar({ b }: { b: BatteryStatus }) {
  const split = powerSplit(b);
  if (!split) return null;
  return (
    <div class="sys-split" title="System load vs battery charging">
      <span style={{ width: `${split.load * 100}%`, background: 'var(--orange)' }} />
      {split.charge > 0 && <span style={{ width: `${split.charge * 100}%`, background: 'var(--green)' }} />}
    </div>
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
      aria-label={opens}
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

export function ProcessTable({
  rows,
  metricLabel,
  secondaryLabel,
  color,
  empty,
  asked,
  words,
  onQuit,
}: {
  rows: readonly TableRow[];
  metricLabel: string;
  secondaryLabel?: string;
  color: string;
  empty: string;
  asked: ReadonlySet<number>;
  words: PlatformWords;
  onQuit: (row: TableRow, force: boolean) => void;
}) {
  if (rows.length === 0) return <div class="sys-table-empty">{empty}</div>;
  return (
    <table class="sys-table">
      <thead>
        <tr>
          <th>Process</th>
          <th>PID</th>
          <th>{metricLabel}</th>
          {secondaryLabel && <th>{secondaryLabel}</th>}
          <th aria-label="Action" />
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => {
          const action = rowAction(r, asked);
          return (
            <tr key={r.pid}>
              <td class="sys-proc-name" title={r.user ? `Owner: ${r.user}` : undefined}>
                {r.name}
              </td>
              <td class="sys-proc-pid">{r.pid}</td>
              <td class="sys-proc-metric">
                <span>{r.metric}</span>
                <span class="sys-proc-bar" style={{ width: `${Math.min(100, Math.max(0, r.share * 100))}%`, background: color }} />
              </td>
              {secondaryLabel && <td class="sys-proc-secondary">{r.secondary}</td>}
              <td class="sys-proc-action">
                {action === 'protected' ? (
                  <span class="sys-protected" title={protectedTitle(r.name, words)}>
                    protected
                  </span>
                ) : action === 'force' ? (
                  <button type="button" class="sys-quit force" title="It ignored the request to quit. Force it to stop" onClick={() => onQuit(r, true)}>
                    Force
                  </button>
                ) : (
                  <button type="button" class="sys-quit" title="Ask this process to quit" onClick={() => onQuit(r, false)}>
                    <Icon name="trash" size={11} />
                    Quit
                  </button>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
