// The Apps view's state and calls: the listing (once, on first show, then on "Rescan"), the icons,
// the chosen application's detail (only the newest choice's answer counts), ticks and uninstall.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import {
  applicationDetail,
  applicationIcons,
  errorText,
  listApplications,
  revealInFinder,
  uninstallApplication,
} from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { Message } from '../../kit/MessageBanner';
import type { PlatformWords } from '../../platform';
import type { AppDetail, AppIcons, AppInfo } from '../../types';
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

  const choose = useCallback(
    (key: string) => {
      if (key === chosen) return;
      cancelDetail.current();
      setChosen(key);
      if (key === '') {
        setDetail(null);
        setDetailLoading(false);
        return;
      }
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
    },
    [chosen],
  );

  const toggleTick = useCallback((path: string) => {
    setTicked((t) => {
      const next = new Set(t);
      if (!next.delete(path)) next.add(path);
      return next;
    });
  }, []);

  const uninstall = async () => {
    if (!detail || detail.app.system || removing) return;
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
    dismissMessage: () => setMessage(null),
    rescan: list,
    reveal: revealInFinder,
  };
}

export type AppsState = ReturnType<typeof useApps>;
