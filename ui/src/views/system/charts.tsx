// The monitor's drawings of figures: history charts, the core strip, the battery gauge and the
// power split bar.
import { useEffect, useRef } from 'preact/hooks';
import type { BatteryStatus } from '../../types';
import { batteryColor, formatAgo } from '../../format';
import { BAR_GAP, barHeight, barOpacity, powerSplit } from './systemModel';

/** Draws the bars on a canvas of the plot's size in device pixels; older bars fade. */
function drawBars(canvas: HTMLCanvasElement, values: readonly number[], max: number, floor: number, color: string) {
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  const { width, height } = canvas;
  ctx.clearRect(0, 0, width, height);
  const n = values.length;
  if (n === 0 || width === 0) return;
  const scale = window.devicePixelRatio || 1;
  const slot = width / n;
  // One device pixel between bars, as long as the bars stay wider than the gap.
  const gap = slot > 3 * scale ? scale : slot * BAR_GAP;
  ctx.fillStyle = color;
  for (let i = 0; i < n; i++) {
    const h = (barHeight(values[i], max, floor) / 100) * height;
    ctx.globalAlpha = barOpacity(i + 1, n);
    const x = Math.round(i * slot);
    ctx.fillRect(x, height - h, Math.max(1, Math.round((i + 1) * slot - gap) - x), h);
  }
}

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
  const canvas = useRef<HTMLCanvasElement>(null);
  const latest = useRef({ values, max, floor, color });
  latest.current = { values, max, floor, color };
  // The canvas follows the plot's size in device pixels; it is measured only when that changes.
  useEffect(() => {
    const c = canvas.current;
    if (!c || typeof ResizeObserver === 'undefined') return;
    const seen = new ResizeObserver(() => {
      const scale = window.devicePixelRatio || 1;
      c.width = Math.round(c.clientWidth * scale);
      c.height = Math.round(c.clientHeight * scale);
      const l = latest.current;
      drawBars(c, l.values, l.max, l.floor, l.color);
    });
    seen.observe(c);
    return () => seen.disconnect();
  }, []);
  useEffect(() => {
    if (canvas.current) drawBars(canvas.current, values, max, floor, color);
  }, [values, max, floor, color]);
  return (
    <div class="sys-chart">
      <div class="sys-chart-row">
        <div class="sys-chart-axis" style={{ height: `${height}px` }} aria-hidden="true">
          {axis.map((a, i) => (
            <span key={i}>{a}</span>
          ))}
        </div>
        {/* One canvas per chart: a reading redraws a few rectangles, and no element per bar. */}
        <div class="sys-chart-plot" style={{ height: `${height}px` }} data-samples={n}>
          <span class="sys-chart-mid" />
          <canvas class="sys-chart-bars" ref={canvas} aria-hidden="true" />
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
