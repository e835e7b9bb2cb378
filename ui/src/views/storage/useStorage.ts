// The Storage view's calls: scans, zooming into folders scanned alone, the folder picker and removal
// through the kit's trash flow. Every change of state goes through storageReducer.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'preact/hooks';
import {
  confirmDialog,
  emptyTrash,
  errorText,
  pickFolder,
  revealInFinder,
  scanDirectory,
  stopScan,
  trashSummary,
  undoTrash,
  wasStopped,
} from '../../commands';
import {
  confirmAndTrash,
  emptiedMessage,
  emptyTrashQuestion,
  freedMessage,
  undoableMessage,
  undoneMessage,
} from '../../kit/trash';
import { takeStartPath } from '../../startPath';
import type { PlatformWords } from '../../platform';
import type { ScanNode, TrashedItem, TrashSummary } from '../../types';
import { freesOf, movedText, removeManyQuestion, removeOneQuestion, scannedText } from './storageModel';
import {
  currentFolder,
  INITIAL_STORAGE,
  isScanning,
  shownFolder,
  storageReducer,
  tickedChildren,
} from './storageState';

const STOPPED_MESSAGE = { kind: 'info', text: 'Scan stopped.' } as const;

export function useStorage({ words, onDiskChanged }: { words: PlatformWords; onDiskChanged: () => void }) {
  const [state, dispatch] = useReducer(storageReducer, INITIAL_STORAGE);
  // What the polite live region says once a scan or a removal has ended.
  const [announcement, setAnnouncement] = useState('');
  const { stack, selected, filter, ticked } = state;
  const current = currentFolder(state);
  const shown = useMemo(() => shownFolder(current, filter), [current, filter]);

  const busyWhile = useCallback(async (work: () => Promise<void>) => {
    dispatch({ type: 'busy' });
    try {
      await work();
    } catch (e) {
      // A stopped scan is no failure: the map it would have replaced stays.
      const message = wasStopped(e) ? STOPPED_MESSAGE : { kind: 'error' as const, text: errorText(e) };
      dispatch({ type: 'message', message });
    } finally {
      dispatch({ type: 'idle' });
    }
  }, []);

  const scan = useCallback(
    (path: string, keepMessage = false) =>
      busyWhile(async () => {
        dispatch({ type: 'scanStarted', path, keepMessage });
        const result = await scanDirectory(path);
        dispatch({ type: 'scanned', result });
        // After a removal the removal's own words stay; its rescan is no news.
        if (!keepMessage) setAnnouncement(scannedText(result.tree));
      }),
    [busyWhile],
  );

  // A folder given on the command line is scanned once, as Choose Folder would.
  useEffect(() => {
    const start = takeStartPath();
    if (start) void scan(start);
  }, [scan]);

  const zoom = useCallback(
    async (node: ScanNode) => {
      if (!node.is_dir) return;
      if (node.children && node.children.length > 0) {
        dispatch({ type: 'zoomed', node });
        return;
      }
      // Folders below the scan's depth arrive without children: scan that folder alone.
      dispatch({ type: 'select', node: null });
      await busyWhile(async () => {
        dispatch({ type: 'zoomStarted', path: node.path });
        const result = await scanDirectory(node.path);
        dispatch({ type: 'zoomScanned', tree: result.tree });
        setAnnouncement(scannedText(result.tree));
      });
    },
    [busyWhile],
  );

  const goTo = useCallback((depth: number) => dispatch({ type: 'goTo', depth }), []);

  const goUp = useCallback(() => {
    if (stack.length > 1) goTo(stack.length - 2);
  }, [stack.length, goTo]);

  const toggleCategory = useCallback((key: string) => dispatch({ type: 'toggleCategory', key }), []);
  const clearFilter = useCallback(() => dispatch({ type: 'clearFilter' }), []);
  const setSelected = useCallback((node: ScanNode | null) => dispatch({ type: 'select', node }), []);
  const setTicked = useCallback((next: ReadonlySet<string>) => dispatch({ type: 'tick', ticked: next }), []);

  // What the trash holds: read by the view at start and whenever the disk figures change, and
  // after this view changes it.
  const [trash, setTrash] = useState<TrashSummary | null>(null);
  const [emptying, setEmptying] = useState(false);
  const trashAsked = useRef(0);
  const refreshTrash = useCallback(() => {
    const asked = ++trashAsked.current;
    trashSummary().then(
      (summary) => asked === trashAsked.current && setTrash(summary),
      () => asked === trashAsked.current && setTrash(null),
    );
  }, []);
  const changed = () => {
    onDiskChanged();
    refreshTrash();
  };

  const tickedItems = useMemo(() => tickedChildren(current, ticked), [current, ticked]);
  const tickedBytes = tickedItems.reduce((s, c) => s + freesOf(c), 0);

  // Putting back what a removal moved; the banner then says what went back and what could not.
  const undo = async (moved: readonly TrashedItem[], rootPath: string | null) => {
    dispatch({ type: 'message', message: { kind: 'info', text: `Putting back ${moved.length === 1 ? '1 item' : `${moved.length} items`}…` } });
    try {
      dispatch({ type: 'message', message: undoneMessage(await undoTrash(moved), moved.length) });
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
    }
    changed();
    if (rootPath !== null) void scan(rootPath, true);
  };

  // Removal ends with fresh disk figures and a rescan of the scanned folder, keeping the banner.
  const remove = (question: string, items: readonly ScanNode[], after?: () => void) => {
    const rootPath = stack[0].path;
    return confirmAndTrash({
      question,
      paths: items.map((c) => c.path),
      onMoved: (freed, moved) => {
        dispatch({
          type: 'message',
          message: undoableMessage(freedMessage(freed, words), moved, (m) => void undo(m, rootPath)),
        });
        setAnnouncement(movedText(items.length, words));
        after?.();
        changed();
        void scan(rootPath, true);
      },
      onFailed: (text) => dispatch({ type: 'message', message: { kind: 'error', text } }),
    });
  };

  const removeNode = async (node: ScanNode) => {
    if (stack.length === 0) return;
    await remove(removeOneQuestion(node, words), [node]);
  };

  const removeSelected = async () => {
    if (selected) await removeNode(selected);
  };

  const removeTicked = async () => {
    if (ticked.size === 0 || tickedItems.length === 0 || stack.length === 0) return;
    await remove(removeManyQuestion(tickedItems, words), tickedItems, () => setTicked(new Set()));
  };

  // The only permanent deletion: asked first with the count and size, and done only for that count.
  const emptyTheTrash = async () => {
    if (!trash || trash.items === 0 || emptying) return;
    try {
      if (!(await confirmDialog(emptyTrashQuestion(trash), `Empty ${words.trash}`, 'warning'))) return;
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
      return;
    }
    setEmptying(true);
    try {
      const done = await emptyTrash(trash.items);
      dispatch({ type: 'message', message: emptiedMessage(done.items, done.bytes, done.failed, words) });
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
    } finally {
      setEmptying(false);
    }
    changed();
    if (stack.length > 0) void scan(stack[0].path, true);
  };

  const chooseFolder = async () => {
    let path: string | null;
    try {
      path = await pickFolder();
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: `Folder picker failed: ${errorText(e)}` } });
      return;
    }
    if (path) void scan(path);
  };

  return {
    stack,
    current,
    shown,
    categories: state.categories,
    filter,
    toggleCategory,
    clearFilter,
    selected,
    setSelected,
    ticked,
    setTicked,
    tickedBytes,
    scanning: isScanning(state),
    scanningPath: state.scanningPath,
    /** Ends the scans running now; one that has already answered is left as it answered. */
    stopScan: () => void stopScan().catch(() => undefined),
    message: state.message,
    dismissMessage: () => dispatch({ type: 'message', message: null }),
    scan,
    chooseFolder,
    zoom,
    goTo,
    goUp,
    removeSelected,
    removeNode,
    removeTicked,
    announcement,
    reveal: revealInFinder,
    trash,
    refreshTrash,
    emptying,
    emptyTheTrash,
  };
}

export type StorageState = ReturnType<typeof useStorage>;
