// The Apps view's state and every change to it, as one pure reducer; useApps makes the calls and
// dispatches what they bring.
import type { Message } from '../../kit/MessageBanner';
import type { AppDetail, AppIcons, AppInfo, SoftwareManager } from '../../types';
import { allRemovable, appKey, initialTicks, type AppSort } from './appsModel';
import { LEFT_BEHIND } from './managedModel';

export interface AppsData {
  /** The listing, or null before the first one came. */
  apps: AppInfo[] | null;
  icons: AppIcons;
  loading: boolean;
  filter: string;
  sort: AppSort;
  includeSystem: boolean;
  /** The chosen application's key; "" (an application with neither path nor id) counts as none. */
  chosen: string | null;
  detail: AppDetail | null;
  detailLoading: boolean;
  ticked: ReadonlySet<string>;
  removing: boolean;
  message: Message | null;
  /** Where a package manager's application is removed; null when there is none (or not yet asked). */
  manager: SoftwareManager | null;
}

export const INITIAL_APPS: AppsData = {
  apps: null,
  icons: {},
  loading: false,
  filter: '',
  sort: 'size',
  includeSystem: false,
  chosen: null,
  detail: null,
  detailLoading: false,
  ticked: new Set(),
  removing: false,
  message: null,
  manager: null,
};

export type AppsAction =
  | { type: 'listStarted' }
  | { type: 'listed'; apps: AppInfo[] }
  | { type: 'listEnded' }
  | { type: 'icons'; icons: AppIcons }
  | { type: 'filter'; filter: string }
  | { type: 'sort'; sort: AppSort }
  | { type: 'toggleSystem' }
  /** A new choice; its detail is asked for unless the key is "" or the "Left behind" entry. */
  | { type: 'chosen'; key: string }
  /** The chosen application's detail is asked for again (its leftovers went, it stays). */
  | { type: 'detailAgain' }
  /** The newest choice's detail; answers for older choices are never dispatched. */
  | { type: 'detail'; detail: AppDetail }
  | { type: 'detailEnded' }
  | { type: 'toggleTick'; path: string }
  | { type: 'selectAll' }
  | { type: 'selectNone' }
  | { type: 'removeStarted' }
  /** The application went to the trash: it leaves the listing and nothing is chosen. */
  | { type: 'removed'; app: AppInfo; text: string }
  | { type: 'removeEnded' }
  | { type: 'message'; message: Message | null }
  | { type: 'manager'; manager: SoftwareManager | null };

export function appsReducer(state: AppsData, action: AppsAction): AppsData {
  switch (action.type) {
    case 'listStarted':
      return { ...state, loading: true, message: null };
    case 'listed':
      return { ...state, apps: action.apps };
    case 'listEnded':
      return { ...state, loading: false };
    case 'icons':
      return { ...state, icons: action.icons };
    case 'filter':
      return { ...state, filter: action.filter };
    case 'sort':
      return { ...state, sort: action.sort };
    case 'toggleSystem':
      return { ...state, includeSystem: !state.includeSystem };
    case 'chosen':
      if (action.key === state.chosen) return state;
      return {
        ...state,
        chosen: action.key,
        detail: null,
        detailLoading: action.key !== '' && action.key !== LEFT_BEHIND,
      };
    case 'detailAgain':
      return { ...state, detail: null, detailLoading: true };
    case 'detail':
      return { ...state, detail: action.detail, ticked: initialTicks(action.detail) };
    case 'detailEnded':
      return { ...state, detailLoading: false };
    case 'toggleTick': {
      const ticked = new Set(state.ticked);
      if (!ticked.delete(action.path)) ticked.add(action.path);
      return { ...state, ticked };
    }
    case 'selectAll':
      return state.detail ? { ...state, ticked: allRemovable(state.detail) } : state;
    case 'selectNone':
      return { ...state, ticked: new Set() };
    case 'removeStarted':
      return { ...state, removing: true };
    case 'removed': {
      const gone = appKey(action.app);
      return {
        ...state,
        message: { kind: 'info', text: action.text },
        apps: state.apps && state.apps.filter((a) => appKey(a) !== gone),
        chosen: null,
        detail: null,
        detailLoading: false,
      };
    }
    case 'removeEnded':
      return { ...state, removing: false };
    case 'message':
      return { ...state, message: action.message };
    case 'manager':
      return { ...state, manager: action.manager };
  }
}

/**
 * The keys to ask icons for: every listed application's, except those with no key at all, which
 * the core could not place and which would all share one answer.
 */
export function iconKeys(apps: readonly AppInfo[]): string[] {
  return apps.map(appKey).filter((k) => k !== '');
}
