// The Apps view's calls: the listing (once, on first show, then on "Rescan"), the icons, the chosen
// application's detail (only the newest choice's answer counts) and the uninstall. Every change of
// state goes through appsReducer.
import { useCallback, useEffect, useMemo, useReducer, useRef } from 'preact/hooks';
import {
  applicationDetail,
  applicationIcons,
  errorText,
  listApplications,
  revealInFinder,
  uninstallApplication,
} from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { PlatformWords } from '../../platform';
import type { AppSort } from './appsModel';
import { removedText, shownApps, supportPathsToRemove, totalSize, uninstallQuestion } from './appsModel';
import { appsReducer, iconKeys, INITIAL_APPS } from './appsState';

export function useApps({ active, words, onDiskChanged }: { active: boolean; words: PlatformWords; onDiskChanged: () => void }) {
  const [state, dispatch] = useReducer(appsReducer, INITIAL_APPS);
  const { apps, filter, sort, includeSystem, chosen, detail, ticked, removing } = state;
  const loadedOnce = useRef(false);
  /** Marks the running detail request as cancelled; replaced by every new choice. */
  const cancelDetail = useRef<() => void>(() => undefined);

  const list = useCallback(async () => {
    dispatch({ type: 'listStarted' });
    try {
      const answer = await listApplications();
      dispatch({ type: 'listed', apps: answer });
      // The list shows first; pictures follow when they come, and failing ones leave the letters.
      applicationIcons(iconKeys(answer)).then(
        (icons) => dispatch({ type: 'icons', icons }),
        () => undefined,
      );
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
    } finally {
      dispatch({ type: 'listEnded' });
    }
  }, []);

  useEffect(() => {
    if (!active || loadedOnce.current) return;
    loadedOnce.current = true;
    void list();
  }, [active, list]);

  useEffect(() => () => cancelDetail.current(), []);

  const choose = useCallback(
    (key: string) => {
      if (key === chosen) return;
      cancelDetail.current();
      dispatch({ type: 'chosen', key });
      if (key === '') return;
      let cancelled = false;
      cancelDetail.current = () => (cancelled = true);
      applicationDetail(key)
        .then(
          (answer) => {
            if (!cancelled) dispatch({ type: 'detail', detail: answer });
          },
          (e) => {
            if (!cancelled) dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
          },
        )
        .finally(() => {
          if (!cancelled) dispatch({ type: 'detailEnded' });
        });
    },
    [chosen],
  );

  const uninstall = async () => {
    if (!detail || detail.app.system || removing) return;
    const { title, message: question } = uninstallQuestion(detail, ticked, words);
    const { app } = detail;
    await confirmAndTrash({
      question,
      title,
      paths: supportPathsToRemove(detail, ticked),
      move: (paths) => uninstallApplication(app.path, paths),
      onConfirmed: () => dispatch({ type: 'removeStarted' }),
      onMoved: (freed) => {
        cancelDetail.current();
        dispatch({ type: 'removed', app, text: removedText(app.name, freed, words) });
        onDiskChanged();
      },
      onFailed: (text) => dispatch({ type: 'message', message: { kind: 'error', text } }),
    });
    dispatch({ type: 'removeEnded' });
  };

  const shown = useMemo(() => (apps ? shownApps(apps, filter, sort, includeSystem) : []), [apps, filter, sort, includeSystem]);

  return {
    apps,
    shown,
    shownTotal: useMemo(() => totalSize(shown), [shown]),
    icons: state.icons,
    loading: state.loading,
    filter,
    setFilter: (next: string) => dispatch({ type: 'filter', filter: next }),
    sort,
    setSort: (next: AppSort) => dispatch({ type: 'sort', sort: next }),
    includeSystem,
    toggleSystem: () => dispatch({ type: 'toggleSystem' }),
    chosen,
    choose,
    detail,
    detailLoading: state.detailLoading,
    ticked,
    toggleTick: useCallback((path: string) => dispatch({ type: 'toggleTick', path }), []),
    selectAll: () => dispatch({ type: 'selectAll' }),
    selectNone: () => dispatch({ type: 'selectNone' }),
    removing,
    uninstall,
    message: state.message,
    dismissMessage: () => dispatch({ type: 'message', message: null }),
    rescan: list,
    reveal: revealInFinder,
  };
}

export type AppsState = ReturnType<typeof useApps>;
