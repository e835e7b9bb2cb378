// The Dev view's state and every change to it, as one pure reducer; useDev makes the calls and
// dispatches what they bring.
import type { Message } from '../../kit/MessageBanner';
import type { JunkScanResult } from '../../types';
import { findGroup, selectOlderThan, shownAfterScan, toggleGroup, toggleTick, type ItemOrder, type Ticks } from './devModel';

export interface DevData {
  result: JunkScanResult | null;
  scanning: boolean;
  /** The kind of the group shown on the stage. */
  shownKind: string | null;
  ticked: Ticks;
  cleaning: boolean;
  message: Message | null;
  /** How the shown group's items are listed. */
  order: ItemOrder;
}

export const INITIAL_DEV: DevData = {
  result: null,
  scanning: false,
  shownKind: null,
  ticked: new Set(),
  cleaning: false,
  message: null,
  order: 'size',
};

export type DevAction =
  /** The rescan after a clean keeps the clean's banner in place. */
  | { type: 'scanStarted'; keepMessage: boolean }
  /** A fresh result: nothing is ticked, and the shown kind stays if it is still there. */
  | { type: 'scanned'; result: JunkScanResult }
  | { type: 'scanEnded' }
  | { type: 'show'; kind: string }
  | { type: 'toggleTick'; path: string }
  /** "Select all" or "Deselect all" on the shown group; `now` tells what is in use. */
  | { type: 'toggleShownGroup'; now: number }
  /** "Select older than…" on the shown group. */
  | { type: 'selectOlderThan'; days: number; now: number }
  | { type: 'order'; order: ItemOrder }
  | { type: 'cleanStarted' }
  | { type: 'cleanEnded' }
  | { type: 'message'; message: Message | null };

export function devReducer(state: DevData, action: DevAction): DevData {
  switch (action.type) {
    case 'scanStarted':
      return { ...state, scanning: true, message: action.keepMessage ? state.message : null };
    case 'scanned':
      return {
        ...state,
        result: action.result,
        ticked: new Set(),
        shownKind: shownAfterScan(action.result, state.shownKind),
      };
    case 'scanEnded':
      return { ...state, scanning: false };
    case 'show':
      return { ...state, shownKind: action.kind };
    case 'toggleTick':
      return { ...state, ticked: toggleTick(state.ticked, action.path) };
    case 'toggleShownGroup': {
      const shown = findGroup(state.result, state.shownKind);
      return shown ? { ...state, ticked: toggleGroup(shown, state.ticked, action.now) } : state;
    }
    case 'selectOlderThan': {
      const shown = findGroup(state.result, state.shownKind);
      return shown ? { ...state, ticked: selectOlderThan(shown, state.ticked, action.days, action.now) } : state;
    }
    case 'order':
      return { ...state, order: action.order };
    case 'cleanStarted':
      return { ...state, cleaning: true };
    case 'cleanEnded':
      return { ...state, cleaning: false };
    case 'message':
      return { ...state, message: action.message };
  }
}
