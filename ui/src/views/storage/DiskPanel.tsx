// The system volume's fill level: a gauge, the three figures and a capacity bar.
import { formatBytes, levelColor } from '../../format';
import { ArcGauge } from '../../kit/ArcGauge';
import { Panel } from '../../kit/Panel';
import type { ComponentChildren } from 'preact';
import type { DiskStats } from '../../types';

export function DiskPanel({ disk, children }: { disk: DiskStats; children?: ComponentChildren }) {
  const f = disk.total > 0 ? disk.used / disk.total : 0;
  const colour = levelColor(f);
  return (
    <Panel title={disk.name ? `${disk.name} storage` : 'Disk'} pinned class="disk-panel">
      <div class="disk-gauge">
        <ArcGauge
          class="gauge"
          size={78}
          thickness={8}
          arcs={[{ fraction: f, color: colour }]}
          arcClass="gauge-arc"
          centreClass="gauge-centre"
        >
          <span class="gauge-pct" style={{ color: colour }}>
            {Math.round(f * 100)}%
          </span>
          <span class="gauge-caption">used</span>
        </ArcGauge>
        <dl class="disk-figures">
          <div>
            <dt>Total</dt>
            <dd>{formatBytes(disk.total)}</dd>
          </div>
          <div>
            <dt>Used</dt>
            <dd style={{ color: colour }}>{formatBytes(disk.used)}</dd>
          </div>
          <div>
            <dt>Free</dt>
            <dd style={{ color: 'var(--green)' }}>{formatBytes(disk.available)}</dd>
          </div>
        </dl>
      </div>
      <div class="capacity-bar">
        <div class="capacity-fill" style={{ width: `${disk.total > 0 ? Math.min(100, f * 100) : 0}%`, background: colour }} />
      </div>
      {children}
    </Panel>
  );
}
