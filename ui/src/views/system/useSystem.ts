// The System view's state and calls. Sampling runs only while the view is shown; the per-process
// readings only while their pane is open. Each kind of call has its own in-flight mark, so a slow
// core never gets two of the same kind from here: a tick that finds one running is skipped.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { confirmDialog, errorText, killProcess, processEnergy, processNetwork, systemStats } from '../../commands';
import type { Message } from '../../kit/widgets';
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

/** Calls `tick` at once and every `ms` while `on`; the returned function stops it. */
function useRepeat(on: boolean, ms: number, tick: (live: () => boolean) => void) {
  const latest = useRef(tick);
  latest.current = tick;
  useEffect(() => {
    if (!on) return;
    let live = true;
    const isLive = () => live;
    latest.current(isLive);
    const timer = window.setInterval(() => latest.current(isLive), ms);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [on, ms]);
}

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
  const sampling = useRef(false);
  const measuringEnergy = useRef(false);
  const readingNetwork = useRef(false);

  useRepeat(active, SAMPLE_MS, (live) => {
    if (sampling.current) return;
    sampling.current = true;
    systemStats()
      .then(
        (s) => {
          if (!live()) return;
          setStats(s);
          setSamplingError(null);
          setHistory((h) => addSample(h, s));
        },
        (e) => {
          if (live()) setSamplingError(errorText(e));
        },
      )
      .finally(() => (sampling.current = false));
  });

  const readEnergy = useCallback((force: boolean) => {
    if (measuringEnergy.current) return;
    measuringEnergy.current = true;
    if (force) setMeasuring(true);
    // A reading that is under way when the pane closes still counts: it is the same machine.
    processEnergy(force)
      .then(setEnergy, () => setEnergy([]))
      .finally(() => {
        measuringEnergy.current = false;
        if (force) setMeasuring(false);
      });
  }, []);
  useRepeat(active && detail === 'battery', ENERGY_MS, () => readEnergy(false));

  useRepeat(active && detail === 'network', NETWORK_MS, (live) => {
    if (isWindows) {
      setNetwork([]);
      return;
    }
    if (readingNetwork.current) return;
    readingNetwork.current = true;
    processNetwork()
      .then(
        (rows) => live() && setNetwork(rows),
        () => live() && setNetwork([]),
      )
      .finally(() => (readingNetwork.current = false));
  });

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
    refreshEnergy: () => readEnergy(true),
    message,
    dismissMessage: () => setMessage(null),
    samplingError,
    quit,
  };
}

export type SystemState = ReturnType<typeof useSystem>;
