// The Apps view's state and calls: the listing (once, on first show, then on "Rescan"), the icons,
// the chosen application's detail (only the newest choice's answer counts), ticks and uninstall.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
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
import type { Message } from '../../kit/widgets';
import type { PlatformWords } from '../../platform';
import type { AppDetail, AppIcons, AppInfo, SoftwareManager } from '../../types';
import {
  appKey,
  initialTicks,
  removedText,
  shownApps,
  supportPathsToRemove,
  totalSize,
  uninstallQuestion,
  type AppSort,
} from './appsModel';
import { LEFT_BEHIND, isManaged, leftoversQuestion, leftoversRemovedText } from './managedModel';

export function useApps({ active, words, onDiskChanged }: { active: boolean; words: PlatformWords; onDiskChanged: () => void }) {
  const [apps, setApps] = useState<AppInfo[] | null>(null);
  const [icons, setIcons] = useState<AppIcons>({});
  const [loading, setLoading] = useState(false);
  const [filter, setFilter] = useState('');
  const [sort, setSort] = useState<AppSort>('size');
  const [includeSystem, setIncludeSystem] = useState(false);
  /** The chosen application's key; "" (an application with neither path nor id) counts as none. */
  const [chosen, setChosen] = useState<string | null>(null);
  const [detail, setDetail] = useState<AppDetail | null>(null);
  const [detailLoading, setDetailLoading] = useState(false);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set());
  const [removing, setRemoving] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  /** Where a package manager's application is removed; null when there is none. Asked once, when
   *  the first such application is chosen: the question starts a program, which the list and the
   *  other applications never wait for. */
  const [manager, setManager] = useState<SoftwareManager | null>(null);
  const managerAsked = useRef(false);
  const loadedOnce = useRef(false);
  /** Marks the running detail request as cancelled; replaced by every new choice. */
  const cancelDetail = useRef<() => void>(() => undefined);

  const list = useCallback(async () => {
    setLoading(true);
    setMessage(null);
    try {
      const answer = await listApplications();
      setApps(answer);
      // The list shows first; pictures follow when they come, and failing ones leave the letters.
      applicationIcons(answer.map(appKey).filter((k) => k !== '')).then(setIcons, () => undefined);
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    } finally {
      setLoading(false);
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
    setDetailLoading(true);
    setDetail(null);
    applicationDetail(key).then(
      (answer) => {
        if (cancelled) return;
        setDetail(answer);
        setTicked(initialTicks(answer));
      },
      (e) => {
        if (!cancelled) setMessage({ kind: 'error', text: errorText(e) });
      },
    ).finally(() => {
      if (!cancelled) setDetailLoading(false);
    });
  }, []);

  const choose = useCallback(
    (key: string) => {
      if (key === chosen) return;
      cancelDetail.current();
      setChosen(key);
      // The "Left behind" entry has no application behind it.
      if (key === '' || key === LEFT_BEHIND) {
        setDetail(null);
        setDetailLoading(false);
        return;
      }
      if (!managerAsked.current && apps?.some((x) => appKey(x) === key && isManaged(x))) {
        managerAsked.current = true;
        void softwareManager().then(setManager);
      }
      fetchDetail(key);
    },
    [chosen, fetchDetail, apps],
  );

  const toggleTick = useCallback((path: string) => {
    setTicked((t) => {
      const next = new Set(t);
      if (!next.delete(path)) next.add(path);
      return next;
    });
  }, []);

  /** A package manager's application: only the ticked leftovers go; the app itself stays. */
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
      onConfirmed: () => setRemoving(true),
      onMoved: (freed) => {
        setMessage({ kind: 'info', text: leftoversRemovedText(app.name, paths.length, freed, words) });
        onDiskChanged();
        // Still installed: its detail is read again, without what just went.
        fetchDetail(appKey(app));
      },
      onFailed: (text) => setMessage({ kind: 'error', text }),
    });
    setRemoving(false);
  };

  const uninstall = async () => {
    if (!detail || detail.app.system || removing) return;
    if (isManaged(detail.app)) return removeLeftovers(detail);
    const { title, message: question } = uninstallQuestion(detail, ticked, words);
    const { app } = detail;
    await confirmAndTrash({
      question,
      title,
      paths: supportPathsToRemove(detail, ticked),
      move: (paths) => uninstallApplication(app.path, paths),
      onConfirmed: () => setRemoving(true),
      onMoved: (freed) => {
        setMessage({ kind: 'info', text: removedText(app.name, freed, words) });
        const gone = appKey(app);
        setApps((list) => list && list.filter((a) => appKey(a) !== gone));
        cancelDetail.current();
        setChosen(null);
        setDetail(null);
        setDetailLoading(false);
        onDiskChanged();
      },
      onFailed: (text) => setMessage({ kind: 'error', text }),
    });
    setRemoving(false);
  };

  const shown = useMemo(() => (apps ? shownApps(apps, filter, sort, includeSystem) : []), [apps, filter, sort, includeSystem]);

  return {
    apps,
    shown,
    shownTotal: useMemo(() => totalSize(shown), [shown]),
    icons,
    loading,
    filter,
    setFilter,
    sort,
    setSort,
    includeSystem,
    toggleSystem: () => setIncludeSystem((v) => !v),
    chosen,
    choose,
    detail,
    detailLoading,
    ticked,
    toggleTick,
    selectAll: () => detail && setTicked(initialTicks(detail)),
    selectNone: () => setTicked(new Set()),
    removing,
    uninstall,
    message,
    showMessage: setMessage,
    dismissMessage: () => setMessage(null),
    manager,
    rescan: list,
    reveal: revealInFinder,
  };
}

export type AppsState = ReturnType<typeof useApps>;
