// The System view's timers and calls. Sampling runs only while the view is shown; the per-process
// readings only while their pane is open. Each kind of call has its own in-flight mark (see
// polling.ts), so a slow core never gets two of the same kind from here. Every change of state
// goes through systemReducer.
import { useCallback, useEffect, useReducer, useRef } from 'preact/hooks';
import { confirmDialog, errorText, killProcess, listProcesses, processEnergy, processNetwork, systemStats } from '../../commands';
import { ENERGY_MS, NETWORK_MS, quitDoneText, quitQuestion, SAMPLE_MS, type Metric, type TableRow } from './systemModel';
import { callOnce, startPolling, type InFlight } from './polling';
import { INITIAL_SYSTEM, systemReducer } from './systemState';

export function useSystem({ active, isWindows }: { active: boolean; isWindows: boolean }) {
  const [state, dispatch] = useReducer(systemReducer, INITIAL_SYSTEM);
  const { detail } = state;
  const sampling = useRef<InFlight>({ busy: false });
  const measuringEnergy = useRef<InFlight>({ busy: false });
  const readingNetwork = useRef<InFlight>({ busy: false });
  const listing = useRef<InFlight>({ busy: false });

  useEffect(() => {
    if (!active) return;
    return startPolling({
      ms: SAMPLE_MS,
      mark: sampling.current,
      call: systemStats,
      deliver: (o) => dispatch(o.ok ? { type: 'sampled', stats: o.value } : { type: 'sampleFailed', text: errorText(o.error) }),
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
      deliver: (o) => dispatch({ type: 'energy', rows: o.ok ? o.value : null }),
      dropLate: false,
    });
  }, [energyOpen]);

  const refreshEnergy = useCallback(() => {
    if (measuringEnergy.current.busy) return;
    dispatch({ type: 'measuring' });
    callOnce(measuringEnergy.current, () => processEnergy(true), (o) => dispatch({ type: 'measured', rows: o.ok ? o.value : null }));
  }, []);

  const networkOpen = active && detail === 'network';
  useEffect(() => {
    if (!networkOpen) return;
    if (isWindows) {
      dispatch({ type: 'network', rows: [] });
      return;
    }
    return startPolling({
      ms: NETWORK_MS,
      mark: readingNetwork.current,
      call: processNetwork,
      deliver: (o) => dispatch({ type: 'network', rows: o.ok ? o.value : null }),
    });
  }, [networkOpen, isWindows]);

  // The whole list on the view's own timer, only while its pane is open.
  const listOpen = active && detail === 'processes';
  useEffect(() => {
    if (!listOpen) return;
    return startPolling({
      ms: SAMPLE_MS,
      mark: listing.current,
      call: listProcesses,
      deliver: (o) => dispatch({ type: 'all', rows: o.ok ? o.value : null }),
    });
  }, [listOpen]);

  const quit = async (row: TableRow, force: boolean) => {
    const { title, message: question } = quitQuestion(row.name, row.pid, force);
    if (!(await confirmDialog(question, title, 'warning'))) return;
    try {
      await killProcess(row.pid, force);
      dispatch({ type: 'asked', pid: row.pid, text: quitDoneText(row.name, row.pid, force) });
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
    }
  };

  return {
    stats: state.stats,
    history: state.history,
    detail,
    open: (metric: Metric) => dispatch({ type: 'open', metric }),
    close: () => dispatch({ type: 'close' }),
    energy: state.energy,
    network: state.network,
    all: state.all,
    asked: state.asked,
    measuring: state.measuring,
    refreshEnergy,
    message: state.message,
    dismissMessage: () => dispatch({ type: 'message', message: null }),
    samplingError: state.samplingError,
    quit,
  };
}

export type SystemState = ReturnType<typeof useSystem>;
