// The "Left behind" entry's state and every change to it, as one pure reducer; useLeftBehind makes
// the calls and dispatches what they bring.
import type { LeftBehind } from '../../types';

export interface LeftBehindData {
  /** What was found, or null before the first search came back. */
  items: LeftBehind[] | null;
  loading: boolean;
  ticked: ReadonlySet<string>;
  removing: boolean;
}

export const INITIAL_LEFT_BEHIND: LeftBehindData = { items: null, loading: false, ticked: new Set(), removing: false };

export type LeftBehindAction =
  | { type: 'loadStarted' }
  /** A search's answer: ticks stay only on what is still there and may go. */
  | { type: 'loaded'; items: LeftBehind[] }
  | { type: 'loadEnded' }
  | { type: 'toggle'; path: string }
  | { type: 'selectAll' }
  | { type: 'selectNone' }
  | { type: 'removeStarted' }
  | { type: 'removeEnded' };

export function leftBehindReducer(state: LeftBehindData, action: LeftBehindAction): LeftBehindData {
  switch (action.type) {
    case 'loadStarted':
      return { ...state, loading: true };
    case 'loaded':
      return {
        ...state,
        items: action.items,
        ticked: new Set(action.items.filter((i) => i.removable && state.ticked.has(i.path)).map((i) => i.path)),
      };
    case 'loadEnded':
      return { ...state, loading: false };
    case 'toggle': {
      const ticked = new Set(state.ticked);
      if (!ticked.delete(action.path)) ticked.add(action.path);
      return { ...state, ticked };
    }
    case 'selectAll':
      return state.items ? { ...state, ticked: new Set(state.items.filter((i) => i.removable).map((i) => i.path)) } : state;
    case 'selectNone':
      return { ...state, ticked: new Set() };
    case 'removeStarted':
      return { ...state, removing: true };
    case 'removeEnded':
      return { ...state, removing: false };
  }
}
