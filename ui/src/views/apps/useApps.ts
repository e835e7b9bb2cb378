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
  softwareManager,
  uninstallApplication,
} from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { Message } from '../../kit/MessageBanner';
import type { PlatformWords } from '../../platform';
import type { AppDetail } from '../../types';
import type { AppSort } from './appsModel';
import { appKey, removedText, shownApps, supportPathsToRemove, totalSize, uninstallQuestion } from './appsModel';
import { appsReducer, iconKeys, INITIAL_APPS } from './appsState';
import { LEFT_BEHIND, keepsOwnFiles, leftoversQuestion, leftoversRemovedText } from './managedModel';

export function useApps({ active, words, onDiskChanged }: { active: boolean; words: PlatformWords; onDiskChanged: () => void }) {
  const [state, dispatch] = useReducer(appsReducer, INITIAL_APPS);
  const { apps, filter, sort, includeSystem, chosen, detail, ticked, removing } = state;
  /** The software manager is asked once, when the first application whose own files stay is chosen:
   *  the question starts a program, which the list and the other applications never wait for. */
  const managerAsked = useRef(false);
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

  /** Asks for the detail of `key`; only the newest request's answer counts. */
  const fetchDetail = useCallback((key: string) => {
    cancelDetail.current();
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
  }, []);

  /** Stable, so that what shows messages through it is not made again on every change. */
  const showMessage = useCallback((message: Message) => dispatch({ type: 'message', message }), []);

  const choose = useCallback(
    (key: string) => {
      if (key === chosen) return;
      cancelDetail.current();
      dispatch({ type: 'chosen', key });
      // The "Left behind" entry has no application behind it.
      if (key === '' || key === LEFT_BEHIND) return;
      if (!managerAsked.current && apps?.some((x) => appKey(x) === key && keepsOwnFiles(x))) {
        managerAsked.current = true;
        void softwareManager().then((manager) => dispatch({ type: 'manager', manager }));
      }
      fetchDetail(key);
    },
    [chosen, fetchDetail, apps],
  );

  /** A package manager's application, or a registered one without a folder: only the ticked
   *  leftovers go; the app itself stays. */
  const removeLeftovers = async (d: AppDetail) => {
    const { title, message: question } = leftoversQuestion(d, ticked, words);
    const { app } = d;
    const paths = supportPathsToRemove(d, ticked);
    if (paths.length === 0) return;
    await confirmAndTrash({
      question,
      title,
      paths,
      move: (p) => uninstallApplication('', p),
      onConfirmed: () => dispatch({ type: 'removeStarted' }),
      onMoved: (freed) => {
        dispatch({ type: 'message', message: { kind: 'info', text: leftoversRemovedText(app.name, paths.length, freed, words) } });
        onDiskChanged();
        // Still installed: its detail is read again, without what just went.
        dispatch({ type: 'detailAgain' });
        fetchDetail(appKey(app));
      },
      onFailed: (text) => dispatch({ type: 'message', message: { kind: 'error', text } }),
    });
    dispatch({ type: 'removeEnded' });
  };

  const uninstall = async () => {
    if (!detail || detail.app.system || removing) return;
    // Its own files stay: an uninstall would only ever answer "Nothing to remove.".
    if (keepsOwnFiles(detail.app)) return removeLeftovers(detail);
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
    showMessage,
    dismissMessage: () => dispatch({ type: 'message', message: null }),
    manager: state.manager,
    rescan: list,
    reveal: revealInFinder,
  };
}

export type AppsState = ReturnType<typeof useApps>;
