// The Storage view's state and every change to it, as one pure reducer; useStorage makes the calls
// and dispatches what they bring.
import { categoryIndex } from '../../categories';
import type { Message } from '../../kit/MessageBanner';
import type { CategoryTotal, ScanNode, ScanResult } from '../../types';
import { filterByCategory } from './storageModel';

export interface StorageData {
  /** The scanned folder first, then each folder zoomed into. */
  stack: ScanNode[];
  categories: CategoryTotal[];
  selected: ScanNode | null;
  /** Category keys, in the order they were chosen. */
  filter: string[];
  ticked: ReadonlySet<string>;
  /**
   * Scans still running. A removal rescans when it ends, possibly while the user's own scan runs:
   * the view stays busy (its scan controls disabled) until the last one has answered.
   */
  running: number;
  /** The folder of the scan started last, named in the header while scans run. */
  scanningPath: string | null;
  message: Message | null;
}

export const INITIAL_STORAGE: StorageData = {
  stack: [],
  categories: [],
  selected: null,
  filter: [],
  ticked: new Set(),
  running: 0,
  scanningPath: null,
  message: null,
};

export type StorageAction =
  | { type: 'busy' }
  | { type: 'idle' }
  /** A scan of a chosen folder starts; a rescan after a removal keeps the removal's banner. */
  | { type: 'scanStarted'; path: string; keepMessage: boolean }
  | { type: 'scanned'; result: ScanResult }
  /** A folder that came with its children is zoomed into at once. */
  | { type: 'zoomed'; node: ScanNode }
  /** A folder below the scan's depth is scanned alone before it is zoomed into. */
  | { type: 'zoomStarted'; path: string }
  | { type: 'zoomScanned'; tree: ScanNode }
  | { type: 'goTo'; depth: number }
  | { type: 'toggleCategory'; key: string }
  | { type: 'clearFilter' }
  | { type: 'select'; node: ScanNode | null }
  | { type: 'tick'; ticked: ReadonlySet<string> }
  | { type: 'message'; message: Message | null };

export function storageReducer(state: StorageData, action: StorageAction): StorageData {
  switch (action.type) {
    case 'busy':
      return { ...state, running: state.running + 1 };
    case 'idle':
      return { ...state, running: Math.max(0, state.running - 1) };
    case 'scanStarted':
      return { ...state, selected: null, scanningPath: action.path, message: action.keepMessage ? state.message : null };
    case 'scanned':
      return { ...state, stack: [action.result.tree], categories: action.result.categories };
    case 'zoomed':
      return { ...state, selected: null, stack: [...state.stack, action.node] };
    case 'zoomStarted':
      return { ...state, selected: null, scanningPath: action.path, message: null };
    case 'zoomScanned':
      return { ...state, stack: [...state.stack, action.tree] };
    case 'goTo':
      return {
        ...state,
        stack: action.depth < state.stack.length - 1 ? state.stack.slice(0, action.depth + 1) : state.stack,
        selected: null,
        ticked: new Set(),
      };
    case 'toggleCategory': {
      const { filter } = state;
      const next = filter.includes(action.key) ? filter.filter((k) => k !== action.key) : [...filter, action.key];
      return { ...state, filter: next, selected: null };
    }
    case 'clearFilter':
      return { ...state, filter: [] };
    case 'select':
      return { ...state, selected: action.node };
    case 'tick':
      return { ...state, ticked: action.ticked };
    case 'message':
      return { ...state, message: action.message };
  }
}

export const isScanning = (state: StorageData) => state.running > 0;

/** The folder shown: the last one zoomed into, or the scanned one. */
export function currentFolder(state: StorageData): ScanNode | null {
  return state.stack.length > 0 ? state.stack[state.stack.length - 1] : null;
}

/** The current folder as the filter leaves it, or null when nothing matches. */
export function shownFolder(current: ScanNode | null, filter: readonly string[]): ScanNode | null {
  if (!current || filter.length === 0) return current;
  return filterByCategory(current, new Set(filter.map(categoryIndex).filter((i) => i >= 0)));
}

/** The current folder's ticked children, in their order. */
export function tickedChildren(current: ScanNode | null, ticked: ReadonlySet<string>): ScanNode[] {
  return (current?.children ?? []).filter((c) => ticked.has(c.path));
}
