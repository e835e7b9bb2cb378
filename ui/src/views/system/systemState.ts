// The System view's state and every change to it, as one pure reducer; useSystem runs the timers
// and dispatches what the calls bring.
import type { Message } from '../../kit/MessageBanner';
import type { ProcessMetric, ProcessRow, SystemStats } from '../../types';
import { addSample, EMPTY_HISTORIES, type Histories, type Metric } from './systemModel';

export interface SystemData {
  /** The latest good sample; it stays on screen while sampling is paused. */
  stats: SystemStats | null;
  history: Histories;
  /** The open detail pane, or null for the overview. */
  detail: Metric | null;
  /** Per-process readings, null until the first one came; a failed reading shows as none. */
  energy: ProcessMetric[] | null;
  network: ProcessMetric[] | null;
  /** Every process, null until the first list came; a failed list keeps the last one. */
  all: ProcessRow[] | null;
  /** Processes asked to quit: they are offered Force from then on. */
  asked: ReadonlySet<number>;
  measuring: boolean;
  message: Message | null;
  samplingError: string | null;
}

export const INITIAL_SYSTEM: SystemData = {
  stats: null,
  history: EMPTY_HISTORIES,
  detail: null,
  energy: null,
  network: null,
  all: null,
  asked: new Set(),
  measuring: false,
  message: null,
  samplingError: null,
};

export type SystemAction =
  | { type: 'sampled'; stats: SystemStats }
  | { type: 'sampleFailed'; text: string }
  | { type: 'open'; metric: Metric }
  | { type: 'close' }
  /** An energy or network reading; null for one that failed. */
  | { type: 'energy'; rows: ProcessMetric[] | null }
  | { type: 'network'; rows: ProcessMetric[] | null }
  | { type: 'all'; rows: ProcessRow[] | null }
  | { type: 'measuring' }
  /** The measurement asked for with Refresh has answered. */
  | { type: 'measured'; rows: ProcessMetric[] | null }
  | { type: 'asked'; pid: number; text: string }
  | { type: 'message'; message: Message | null };

export function systemReducer(state: SystemData, action: SystemAction): SystemData {
  switch (action.type) {
    case 'sampled':
      return { ...state, stats: action.stats, samplingError: null, history: addSample(state.history, action.stats) };
    case 'sampleFailed':
      return { ...state, samplingError: action.text };
    case 'open':
      return { ...state, detail: action.metric };
    case 'close':
      return { ...state, detail: null };
    case 'energy':
      return { ...state, energy: action.rows ?? [] };
    case 'network':
      return { ...state, network: action.rows ?? [] };
    case 'all':
      return action.rows ? { ...state, all: action.rows } : { ...state, all: state.all ?? [] };
    case 'measuring':
      return { ...state, measuring: true };
    case 'measured':
      return { ...state, energy: action.rows ?? [], measuring: false };
    case 'asked':
      return { ...state, asked: new Set(state.asked).add(action.pid), message: { kind: 'info', text: action.text } };
    case 'message':
      return { ...state, message: action.message };
  }
}
