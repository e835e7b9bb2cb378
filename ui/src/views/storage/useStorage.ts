// The Storage view's state and what changes it: scans, zooming, the busy count, the filter, the
// selection and ticks, and removal through the kit's trash flow.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { errorText, pickFolder, revealInFinder, scanDirectory } from '../../commands';
import { categoryIndex } from '../../categories';
import { confirmAndTrash, freedMessage } from '../../kit/trash';
import { takeStartPath } from '../../startPath';
import type { Message } from '../../kit/MessageBanner';
import type { PlatformWords } from '../../platform';
import type { CategoryTotal, ScanNode } from '../../types';
import { filterByCategory, removeManyQuestion, removeOneQuestion } from './storageModel';

export function useStorage({ words, onDiskChanged }: { words: PlatformWords; onDiskChanged: () => void }) {
  /** The scanned folder first, then each folder zoomed into. */
  const [stack, setStack] = useState<ScanNode[]>([]);
  const [categories, setCategories] = useState<CategoryTotal[]>([]);
  const [selected, setSelected] = useState<ScanNode | null>(null);
  const [filter, setFilter] = useState<string[]>([]);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set());
  const [scanning, setScanning] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);

  const current = stack.length > 0 ? stack[stack.length - 1] : null;
  const chosen = useMemo(() => new Set(filter.map(categoryIndex).filter((i) => i >= 0)), [filter]);
  /** The current folder as the filter leaves it, or null when nothing matches. */
  const shown = useMemo(
    () => (current && filter.length > 0 ? filterByCategory(current, chosen) : current),
    [current, chosen, filter.length],
  );

  // A removal still in flight rescans when it ends, possibly while the user's own scan runs:
  // the view stays busy (and its scan controls disabled) until the last scan has answered.
  const running = useRef(0);
  const busyWhile = useCallback(async (work: () => Promise<void>) => {
    running.current += 1;
    setScanning(true);
    try {
      await work();
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    } finally {
      running.current -= 1;
      if (running.current === 0) setScanning(false);
    }
  }, []);

  const scan = useCallback(
    (path: string, keepMessage = false) =>
      busyWhile(async () => {
        if (!keepMessage) setMessage(null);
        setSelected(null);
        const result = await scanDirectory(path);
        setStack([result.tree]);
        setCategories(result.categories);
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
      setSelected(null);
      if (node.children && node.children.length > 0) {
        setStack((s) => [...s, node]);
        return;
      }
      // Folders below the scan's depth arrive without children: scan that folder alone.
      await busyWhile(async () => {
        setMessage(null);
        const result = await scanDirectory(node.path);
        setStack((s) => [...s, result.tree]);
      });
    },
    [busyWhile],
  );

  const goTo = useCallback((depth: number) => {
    setStack((s) => (depth < s.length - 1 ? s.slice(0, depth + 1) : s));
    setSelected(null);
    setTicked(new Set());
  }, []);

  const goUp = useCallback(() => {
    if (stack.length > 1) goTo(stack.length - 2);
  }, [stack.length, goTo]);

  const toggleCategory = useCallback((key: string) => {
    setFilter((f) => (f.includes(key) ? f.filter((k) => k !== key) : [...f, key]));
    setSelected(null);
  }, []);
  const clearFilter = useCallback(() => setFilter([]), []);

  const tickedItems = useMemo(() => (current?.children ?? []).filter((c) => ticked.has(c.path)), [current, ticked]);
  const tickedBytes = tickedItems.reduce((s, c) => s + c.size, 0);

  // Removal ends with fresh disk figures and a rescan of the scanned folder, keeping the banner.
  const remove = (question: string, items: readonly ScanNode[], after?: () => void) => {
    const rootPath = stack[0].path;
    return confirmAndTrash({
      question,
      paths: items.map((c) => c.path),
      onMoved: (freed) => {
        setMessage(freedMessage(freed, words));
        after?.();
        onDiskChanged();
        void scan(rootPath, true);
      },
      onFailed: (text) => setMessage({ kind: 'error', text }),
    });
  };

  const removeSelected = async () => {
    if (!selected || stack.length === 0) return;
    await remove(removeOneQuestion(selected, words), [selected]);
  };

  const removeTicked = async () => {
    if (ticked.size === 0 || tickedItems.length === 0 || stack.length === 0) return;
    await remove(removeManyQuestion(tickedItems, words), tickedItems, () => setTicked(new Set()));
  };

  const chooseFolder = async () => {
    let path: string | null;
    try {
      path = await pickFolder();
    } catch (e) {
      setMessage({ kind: 'error', text: `Folder picker failed: ${errorText(e)}` });
      return;
    }
    if (path) void scan(path);
  };

  return {
    stack,
    current,
    shown,
    categories,
    filter,
    toggleCategory,
    clearFilter,
    selected,
    setSelected,
    ticked,
    setTicked,
    tickedBytes,
    scanning,
    message,
    dismissMessage: () => setMessage(null),
    scan,
    chooseFolder,
    zoom,
    goTo,
    goUp,
    removeSelected,
    removeTicked,
    reveal: revealInFinder,
  };
}

export type StorageState = ReturnType<typeof useStorage>;
