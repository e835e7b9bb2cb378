// The monitor's drawings of figures: history charts, the core strip, the battery gauge and the
// power split bar.
import type { BatteryStatus } from '../../types';
import { batteryColor, formatAgo } from '../../format';
import { barHeight, barOpacity, powerSplit } from './systemModel';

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
