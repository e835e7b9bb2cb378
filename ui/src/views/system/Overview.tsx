// The overview grid: one card per part of the machine, each with its short history.
import { formatBytes, formatRate, formatUptime, batteryColor } from '../../format';
import type { PlatformWords } from '../../platform';
import type { DiskStats } from '../../types';
import type { SystemState } from './useSystem';
import { Card, Facts } from './blocks';
import { BatteryGauge, CoreStrip, HistoryChart, PowerSplitBar } from './charts';
import { ProcessTable } from './ProcessTable';
import {
  batteryCardMeta,
  fmtLoad,
  LOAD_COLOR,
  memoryPercent,
  METRIC_COLOR,
  NETWORK_FLOOR,
  networkMax,
  OVERVIEW_ROWS,
  POWER_COLOR,
  rowsByCpu,
  signedWatts,
  STORAGE_COLOR,
  UPLOAD_COLOR,
} from './systemModel';

const PERCENT_AXIS = ['100', '50', '0'] as const;

export function Overview({
  s,
  disk,
  words,
  onOpenStorage,
}: {
  s: SystemState;
  disk: DiskStats | null;
  words: PlatformWords;
  onOpenStorage: () => void;
}) {
  const stats = s.stats!;
  const { cpu, memory, network, battery, host } = stats;
  const held = s.history.cpu.length;
  const netMax = networkMax(s.history);
  const diskShare = disk && disk.total > 0 ? (disk.used / disk.total) * 100 : 0;
  const diskColor = diskShare >= 90 ? 'var(--red)' : STORAGE_COLOR;
  return (
    <div class="sys-grid">
      <Card
        icon="cpu"
        label="Processor"
        value={cpu.usage.toFixed(0)}
        unit="%"
        color={METRIC_COLOR.cpu}
        meta={`${cpu.core_count} cores`}
        opens="Open processor detail"
        onOpen={() => s.open('cpu')}
      >
        <HistoryChart values={s.history.cpu} max={100} color={METRIC_COLOR.cpu} height={66} axis={PERCENT_AXIS} captions={held} />
        <CoreStrip perCore={cpu.per_core} color={METRIC_COLOR.cpu} />
      </Card>
      <Card
        icon="memory"
        label="Memory"
        value={memoryPercent(memory).toFixed(0)}
        unit="%"
        color={METRIC_COLOR.memory}
        meta={`${formatBytes(memory.used)} of ${formatBytes(memory.total)}`}
        opens="Open memory detail"
        onOpen={() => s.open('memory')}
      >
        <HistoryChart values={s.history.memory} max={100} color={METRIC_COLOR.memory} height={66} axis={PERCENT_AXIS} captions={held} />
        <Facts
          facts={[
            ['Free', formatBytes(memory.available)],
            ['Swap', memory.swap_total === 0 ? 'off' : formatBytes(memory.swap_used)],
          ]}
        />
      </Card>
      <Card
        icon="network"
        label="Network"
        value={formatBytes(network.rx_rate)}
        unit="/s"
        color={METRIC_COLOR.network}
        meta={`↑ ${formatRate(network.tx_rate)}`}
        opens="Open network detail"
        onOpen={() => s.open('network')}
      >
        <HistoryChart values={s.history.rx} max={netMax} floor={NETWORK_FLOOR} color={METRIC_COLOR.network} height={40} axis={['', '↓', '']} />
        <HistoryChart values={s.history.tx} max={netMax} floor={NETWORK_FLOOR} color={UPLOAD_COLOR} height={40} axis={['', '↑', '']} captions={held} />
      </Card>
      {battery ? (
        <Card
          icon="battery"
          label={battery.charging ? 'Charging' : 'Battery'}
          value={battery.percent.toFixed(0)}
          unit="%"
          color={batteryColor(battery.percent)}
          meta={batteryCardMeta(battery)}
          opens="Open battery and energy detail"
          onOpen={() => s.open('battery')}
        >
          <BatteryGauge percent={battery.percent} height={22} />
          <PowerSplitBar b={battery} />
          <Facts
            facts={[
              ['Health', battery.health == null ? '-' : `${battery.health.toFixed(0)}%`],
              ['Cycles', battery.cycle_count == null ? '-' : String(battery.cycle_count)],
              [battery.charging ? 'Charging at' : 'Draw', signedWatts(battery.watts)],
            ]}
          />
        </Card>
      ) : (
        <Card icon="battery" label="Power" value="AC" color={POWER_COLOR} meta="no battery" />
      )}
      <Card
        icon="clock"
        label="Load average"
        value={fmtLoad(cpu.load_avg[0])}
        color={LOAD_COLOR}
        meta={`${fmtLoad(cpu.load_avg[1])} · ${fmtLoad(cpu.load_avg[2])}`}
        opens="Open processor detail"
        onOpen={() => s.open('cpu')}
      >
        <Facts
          wide
          facts={[
            ['1 min', fmtLoad(cpu.load_avg[0])],
            ['5 min', fmtLoad(cpu.load_avg[1])],
            ['15 min', fmtLoad(cpu.load_avg[2])],
          ]}
        />
      </Card>
      {disk && (
        <Card
          icon="disk"
          label="Storage"
          value={diskShare.toFixed(0)}
          unit="%"
          color={diskColor}
          meta={`${formatBytes(disk.available)} free`}
          opens="Open the storage map"
          onOpen={onOpenStorage}
        >
          <div class="sys-usage">
            <span style={{ width: `${Math.min(100, diskShare)}%`, background: diskColor }} />
          </div>
          <Facts
            facts={[
              ['Used', formatBytes(disk.used)],
              ['Capacity', formatBytes(disk.total)],
              ['Volume', disk.name],
            ]}
          />
        </Card>
      )}
      <Card
        icon="pulse"
        label="Processes"
        value={String(stats.processes.length)}
        unit=" ranked"
        color={LOAD_COLOR}
        meta={`${formatUptime(host.uptime)} up · ${host.arch} · ${host.kernel}`}
        wide
      >
        <ProcessTable
          rows={rowsByCpu(stats.processes).slice(0, OVERVIEW_ROWS)}
          metricLabel="CPU"
          secondaryLabel="Memory"
          color={METRIC_COLOR.cpu}
          empty="No processes sampled yet."
          asked={s.asked}
          words={words}
          onQuit={(r, force) => void s.quit(r, force)}
        />
        <button type="button" class="link-btn sys-see-all" onClick={() => s.open('cpu')}>
          See all processes and per-core load ›
        </button>
      </Card>
    </div>
  );
}
