// The Dev view's calls: one scan on first show, then only on "Rescan" and after a clean, and the
// clean itself, which rescans before it lets go of the controls. Every change of state goes
// through devReducer.
import { useCallback, useEffect, useMemo, useReducer, useRef } from 'preact/hooks';
import { errorText, revealInFinder, scanDeveloperJunk, stopDeveloperScan, undoTrash, wasStopped } from '../../commands';
import { confirmAndTrash, undoableMessage, undoneMessage } from '../../kit/trash';
import type { TrashedItem } from '../../types';
import type { PlatformWords } from '../../platform';
import { CLEAN_TITLE, cleanQuestion, cleanedText, findGroup, selection, tickedItems, type ItemOrder } from './devModel';
import { devReducer, INITIAL_DEV } from './devState';

/** The clock that item ages are read against. */
export const nowSeconds = () => Math.floor(Date.now() / 1000);

export function useDev({ active, words, onDiskChanged }: { active: boolean; words: PlatformWords; onDiskChanged: () => void }) {
  const [state, dispatch] = useReducer(devReducer, INITIAL_DEV);
  const { result, ticked, cleaning } = state;
  const loadedOnce = useRef(false);

  const scan = useCallback(async (keepMessage = false) => {
    dispatch({ type: 'scanStarted', keepMessage });
    try {
      dispatch({ type: 'scanned', result: await scanDeveloperJunk() });
    } catch (e) {
      // A stopped scan is no failure: the list it would have replaced stays.
      const message = wasStopped(e) ? { kind: 'info' as const, text: 'Scan stopped.' } : { kind: 'error' as const, text: errorText(e) };
      dispatch({ type: 'message', message });
    } finally {
      dispatch({ type: 'scanEnded' });
    }
  }, []);

  useEffect(() => {
    if (!active || loadedOnce.current) return;
    loadedOnce.current = true;
    void scan();
  }, [active, scan]);

  // Putting back what a clean moved, then the list as it is now.
  const undo = async (moved: readonly TrashedItem[]) => {
    try {
      dispatch({ type: 'message', message: undoneMessage(await undoTrash(moved), moved.length) });
    } catch (e) {
      dispatch({ type: 'message', message: { kind: 'error', text: errorText(e) } });
    }
    onDiskChanged();
    await scan(true);
  };

  const clean = async () => {
    const items = tickedItems(result, ticked);
    if (!result || items.length === 0 || cleaning) return;
    let moved = false;
    await confirmAndTrash({
      question: cleanQuestion(items, words),
      title: CLEAN_TITLE,
      paths: items.map((i) => i.path),
      onConfirmed: () => dispatch({ type: 'cleanStarted' }),
      onMoved: (freed, entries) => {
        moved = true;
        const message = { kind: 'info' as const, text: cleanedText(freed, items.length, words) };
        dispatch({ type: 'message', message: undoableMessage(message, entries, (m) => void undo(m)) });
        onDiskChanged();
      },
      onFailed: (text) => dispatch({ type: 'message', message: { kind: 'error', text } }),
    });
    // Still cleaning while the rescan runs, so nothing else starts before the list is fresh.
    if (moved) await scan(true);
    dispatch({ type: 'cleanEnded' });
  };

  return {
    result,
    scanning: state.scanning,
    shown: findGroup(result, state.shownKind),
    showGroup: (kind: string) => dispatch({ type: 'show', kind }),
    ticked,
    toggle: (path: string) => dispatch({ type: 'toggleTick', path }),
    toggleShownGroup: () => dispatch({ type: 'toggleShownGroup', now: nowSeconds() }),
    selectOlderThan: (days: number) => dispatch({ type: 'selectOlderThan', days, now: nowSeconds() }),
    order: state.order,
    setOrder: (order: ItemOrder) => dispatch({ type: 'order', order }),
    selection: useMemo(() => selection(result, ticked), [result, ticked]),
    cleaning,
    clean,
    message: state.message,
    dismissMessage: () => dispatch({ type: 'message', message: null }),
    rescan: () => void scan(),
    /** Ends the scan running now; one that has already answered is left as it answered. */
    stopScan: () => void stopDeveloperScan().catch(() => undefined),
    reveal: revealInFinder,
  };
}

export type DevState = ReturnType<typeof useDev>;
