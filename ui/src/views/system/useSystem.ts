// The System view's state and calls. Sampling runs only while the view is shown; the per-process
// readings only while their pane is open. Each kind of call has its own in-flight mark (see
// polling.ts), so a slow core never gets two of the same kind from here.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { confirmDialog, errorText, killProcess, processEnergy, processNetwork, systemStats } from '../../commands';
import type { Message } from '../../kit/MessageBanner';
import type { ProcessMetric, SystemStats } from '../../types';
import {
  addSample,
  EMPTY_HISTORIES,
  ENERGY_MS,
  NETWORK_MS,
  quitDoneText,
  quitQuestion,
  SAMPLE_MS,
  type Histories,
  type Metric,
  type TableRow,
} from './systemModel';
import { callOnce, startPolling, type InFlight } from './polling';

export function useSystem({ active, isWindows }: { active: boolean; isWindows: boolean }) {
  const [stats, setStats] = useState<SystemStats | null>(null);
  const [history, setHistory] = useState<Histories>(EMPTY_HISTORIES);
  const [detail, setDetail] = useState<Metric | null>(null);
  const [energy, setEnergy] = useState<ProcessMetric[] | null>(null);
  const [network, setNetwork] = useState<ProcessMetric[] | null>(null);
  const [asked, setAsked] = useState<ReadonlySet<number>>(() => new Set());
  const [measuring, setMeasuring] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const [samplingError, setSamplingError] = useState<string | null>(null);
  const sampling = useRef<InFlight>({ busy: false });
  const measuringEnergy = useRef<InFlight>({ busy: false });
  const readingNetwork = useRef<InFlight>({ busy: false });

  useEffect(() => {
    if (!active) return;
    return startPolling({
      ms: SAMPLE_MS,
      mark: sampling.current,
      call: systemStats,
      deliver: (o) => {
        if (!o.ok) return setSamplingError(errorText(o.error));
        setStats(o.value);
        setSamplingError(null);
        setHistory((h) => addSample(h, o.value));
      },
    });
  }, [active]);

  const energyOpen = active && detail === 'battery';
  useEffect(() => {
    if (!energyOpen) return;
    // A reading under way when the pane closes still counts: it is the same machine.
    return startPolling({
      ms: ENERGY_MS,
      mark: measuringEnergy.current,
      call: () => processEnergy(false),
      deliver: (o) => setEnergy(o.ok ? o.value : []),
      dropLate: false,
    });
  }, [energyOpen]);

  const refreshEnergy = useCallback(() => {
    if (measuringEnergy.current.busy) return;
    setMeasuring(true);
    callOnce(measuringEnergy.current, () => processEnergy(true), (o) => {
      setEnergy(o.ok ? o.value : []);
      setMeasuring(false);
    });
  }, []);

  const networkOpen = active && detail === 'network';
  useEffect(() => {
    if (!networkOpen) return;
    if (isWindows) {
      setNetwork([]);
      return;
    }
    return startPolling({
      ms: NETWORK_MS,
      mark: readingNetwork.current,
      call: processNetwork,
      deliver: (o) => setNetwork(o.ok ? o.value : []),
    });
  }, [networkOpen, isWindows]);

  const quit = async (row: TableRow, force: boolean) => {
    const { title, message: question } = quitQuestion(row.name, row.pid, force);
    if (!(await confirmDialog(question, title, 'warning'))) return;
    try {
      await killProcess(row.pid, force);
      setAsked((a) => new Set(a).add(row.pid));
      setMessage({ kind: 'info', text: quitDoneText(row.name, row.pid, force) });
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    }
  };

  return {
    stats,
    history,
    detail,
    open: setDetail,
    close: () => setDetail(null),
    energy,
    network,
    asked,
    measuring,
    refreshEnergy,
    message,
    dismissMessage: () => setMessage(null),
    samplingError,
    quit,
  };
}

export type SystemState = ReturnType<typeof useSystem>;
