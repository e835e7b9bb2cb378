// The detail panes: a hero block with the larger charts and facts, then the pane's tables.
import type { ComponentChildren } from 'preact';
import { batteryColor, formatBytes, formatRate, formatWatts } from '../../format';
import { Spinner } from '../../kit/Spinner';
import type { PlatformWords } from '../../platform';
import type { BatteryStatus, SystemStats } from '../../types';
import { Facts, Section } from './blocks';
import { BatteryGauge, HistoryChart } from './charts';
import { AllProcesses } from './AllProcesses';
import { ProcessTable } from './ProcessTable';
import type { SystemState } from './useSystem';
import {
  batteryStateText,
  capacityText,
  cellLine,
  ENERGY_WAITING,
  energyNote,
  energyRows,
  fmtLoad,
  METRIC_COLOR,
  NETWORK_FLOOR,
  networkMax,
  networkRows,
  networkTexts,
  powerNote,
  powerRows,
  rowsByCpu,
  rowsByMemory,
  signedWatts,
  tableNote,
  timeLeftText,
  UPLOAD_COLOR,
  WINDOWS_NETWORK_TEXT,
} from './systemModel';

const PERCENT_AXIS = ['100%', '50%', '0'] as const;

function Hero({ value, color, label, children }: { value: string; color: string; label: string; children?: ComponentChildren }) {
  return (
    <div class="sys-hero">
      <div class="sys-hero-head">
        <span class="sys-hero-value" style={{ color }}>
          {value}
        </span>
        <span class="sys-hero-label">{label}</span>
      </div>
      {children}
    </div>
  );
}

export function DetailPane({ s, words }: { s: SystemState; words: PlatformWords }) {
  const stats = s.stats!;
  const table = { asked: s.asked, words, onQuit: (r: Parameters<typeof s.quit>[0], force: boolean) => void s.quit(r, force) };
  const held = s.history.cpu.length;
  switch (s.detail) {
    case 'cpu': {
      const { cpu } = stats;
      return (
        <div class="sys-detail">
          <Hero value={`${cpu.usage.toFixed(1)}%`} color={METRIC_COLOR.cpu} label="across all cores">
            <HistoryChart values={s.history.cpu} max={100} color={METRIC_COLOR.cpu} height={104} axis={PERCENT_AXIS} captions={held} />
            <Facts
              facts={[
                ['Load 1m', fmtLoad(cpu.load_avg[0])],
                ['Load 5m', fmtLoad(cpu.load_avg[1])],
                ['Load 15m', fmtLoad(cpu.load_avg[2])],
                ['Cores', String(cpu.core_count)],
                ['Processor', cpu.brand || '-'],
              ]}
            />
          </Hero>
          <Section title="Per core">
            <div class="sys-per-core">
              {cpu.per_core.map((v, i) => (
                <div key={i} class="sys-per-core-col" title={`Core ${i + 1}: ${v.toFixed(0)}%`}>
                  <span class="sys-per-core-track">
                    <span style={{ height: `${Math.min(100, Math.max(0, v))}%` }} />
                  </span>
                  <span class="sys-per-core-n">{i + 1}</span>
                </div>
              ))}
            </div>
          </Section>
          <Section title="Busiest processes" note={tableNote(words)}>
            <ProcessTable
              rows={rowsByCpu(stats.processes)}
              metricLabel="CPU"
              secondaryLabel="Memory"
              color={METRIC_COLOR.cpu}
              empty="No processes sampled yet."
              {...table}
            />
          </Section>
        </div>
      );
    }
    case 'memory': {
      const m = stats.memory;
      return (
        <div class="sys-detail">
          <Hero value={formatBytes(m.used)} color={METRIC_COLOR.memory} label={`of ${formatBytes(m.total)} installed`}>
            <HistoryChart values={s.history.memory} max={100} color={METRIC_COLOR.memory} height={104} axis={PERCENT_AXIS} captions={held} />
            <Facts
              facts={[
                ['Used', formatBytes(m.used)],
                ['Available', formatBytes(m.available)],
                ['Swap used', m.swap_total === 0 ? 'off' : formatBytes(m.swap_used)],
                ['Swap size', m.swap_total === 0 ? '-' : formatBytes(m.swap_total)],
              ]}
            />
          </Hero>
          <Section title="Largest processes" note={tableNote(words)}>
            <ProcessTable
              rows={rowsByMemory(stats.processes)}
              metricLabel="Memory"
              secondaryLabel="CPU"
              color={METRIC_COLOR.memory}
              empty="No processes sampled yet."
              {...table}
            />
          </Section>
        </div>
      );
    }
    case 'network': {
      const n = stats.network;
      const max = networkMax(s.history);
      const top = formatBytes(Math.max(NETWORK_FLOOR, max));
      const texts = networkTexts(words);
      return (
        <div class="sys-detail">
          <Hero value={formatRate(n.rx_rate)} color={METRIC_COLOR.network} label="down right now">
            <HistoryChart values={s.history.rx} max={max} floor={NETWORK_FLOOR} color={METRIC_COLOR.network} height={62} axis={[`↓ ${top}`, '', '0']} />
            <HistoryChart
              values={s.history.tx}
              max={max}
              floor={NETWORK_FLOOR}
              color={UPLOAD_COLOR}
              height={62}
              axis={[`↑ ${top}`, '', '0']}
              captions={held}
            />
            <Facts
              facts={[
                ['Down', formatRate(n.rx_rate)],
                ['Up', formatRate(n.tx_rate)],
                ['Received', formatBytes(n.rx_total)],
                ['Sent', formatBytes(n.tx_total)],
              ]}
            />
          </Hero>
          {words.isWindows ? (
            <p class="sys-windows-note">{WINDOWS_NETWORK_TEXT}</p>
          ) : (
            <Section title="By process" note={texts.note}>
              {s.network === null ? (
                <div class="sys-waiting">
                  <Spinner small />
                  {texts.waiting}
                </div>
              ) : (
                <ProcessTable
                  rows={networkRows(s.network, stats.processes)}
                  metricLabel="Rate"
                  secondaryLabel="Total"
                  wideSecondary
                  color={METRIC_COLOR.network}
                  empty="Nothing is using the network right now."
                  {...table}
                />
              )}
            </Section>
          )}
        </div>
      );
    }
    case 'processes':
      return (
        <div class="sys-detail">
          <AllProcesses processes={s.all} {...table} />
        </div>
      );
    case 'battery':
      return stats.battery ? <BatteryPane s={s} stats={stats} b={stats.battery} words={words} table={table} /> : null;
    default:
      return null;
  }
}

function BatteryPane({
  s,
  stats,
  b,
  words,
  table,
}: {
  s: SystemState;
  stats: SystemStats;
  b: BatteryStatus;
  words: PlatformWords;
  table: Pick<Parameters<typeof ProcessTable>[0], 'asked' | 'words' | 'onQuit'>;
}) {
  return (
    <div class="sys-detail">
      <Hero value={`${b.percent.toFixed(0)}%`} color={batteryColor(b.percent)} label={batteryStateText(b)}>
        <BatteryGauge percent={b.percent} height={30} />
        <Facts
          facts={[
            ['Time left', timeLeftText(b)],
            ['Health', b.health == null ? '-' : `${b.health.toFixed(0)}%`],
            ['Cycles', b.cycle_count == null ? '-' : String(b.cycle_count)],
            ['Temperature', b.temperature == null ? '-' : `${b.temperature.toFixed(1)} °C`],
            ['Cell', signedWatts(b.watts)],
            ['Capacity', capacityText(b)],
          ]}
        />
      </Hero>
      <Section title="Power" note={powerNote(b)}>
        <div class="sys-power-rows">
          {powerRows(b, words).map((r) => (
            <div key={r.note} class="sys-power-row">
              <span class="sys-power-label">{r.label}</span>
              <span class="sys-power-track">
                <span style={{ width: `${r.share * 100}%`, background: r.color }} />
              </span>
              <span class="sys-power-watts" style={{ color: r.color }}>
                {/* The label says which way it flows, so the figure goes without a sign. */}
                {formatWatts(r.watts == null ? null : Math.abs(r.watts))}
              </span>
              <span class="sys-power-note">{r.note}</span>
            </div>
          ))}
        </div>
        <div class="sys-cell-line">{cellLine(b)}</div>
      </Section>
      <Section
        title="What's draining the battery"
        note={
          <>
            {energyNote(words)}
            <button type="button" class="link-btn" disabled={s.measuring} onClick={s.refreshEnergy}>
              {s.measuring ? 'Measuring…' : 'Refresh'}
            </button>
          </>
        }
      >
        {s.energy === null ? (
          <div class="sys-waiting">
            <Spinner small />
            {ENERGY_WAITING}
          </div>
        ) : (
          <ProcessTable
            rows={energyRows(s.energy, stats.processes)}
            metricLabel="Impact"
            color={METRIC_COLOR.battery}
            empty="Nothing is drawing meaningful power."
            {...table}
          />
        )}
      </Section>
    </div>
  );
}
