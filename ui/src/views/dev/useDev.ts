// The Dev view's state and calls: one scan on first show, then only on "Rescan" and after a clean;
// ticks across groups; the clean itself, which rescans before it lets go of the controls.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { errorText, revealInFinder, scanDeveloperJunk } from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { Message } from '../../kit/MessageBanner';
import type { PlatformWords } from '../../platform';
import type { JunkScanResult } from '../../types';
import {
  CLEAN_TITLE,
  cleanQuestion,
  cleanedText,
  findGroup,
  selection,
  shownAfterScan,
  tickedItems,
  toggleGroup,
  toggleTick,
  type Ticks,
} from './devModel';

export function useDev({ active, words, onDiskChanged }: { active: boolean; words: PlatformWords; onDiskChanged: () => void }) {
  const [result, setResult] = useState<JunkScanResult | null>(null);
  const [scanning, setScanning] = useState(false);
  const [shownKind, setShownKind] = useState<string | null>(null);
  const [ticked, setTicked] = useState<Ticks>(() => new Set());
  const [cleaning, setCleaning] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const loadedOnce = useRef(false);

  /** The rescan after a clean keeps the clean's banner in place. */
  const scan = useCallback(async (keepMessage = false) => {
    setScanning(true);
    if (!keepMessage) setMessage(null);
    try {
      const answer = await scanDeveloperJunk();
      setResult(answer);
      setTicked(new Set());
      setShownKind((shown) => shownAfterScan(answer, shown));
    } catch (e) {
      setMessage({ kind: 'error', text: errorText(e) });
    } finally {
      setScanning(false);
    }
  }, []);

  useEffect(() => {
    if (!active || loadedOnce.current) return;
    loadedOnce.current = true;
    void scan();
  }, [active, scan]);

  const clean = async () => {
    const items = tickedItems(result, ticked);
    if (!result || items.length === 0 || cleaning) return;
    let moved = false;
    await confirmAndTrash({
      question: cleanQuestion(items, words),
      title: CLEAN_TITLE,
      paths: items.map((i) => i.path),
      onConfirmed: () => setCleaning(true),
      onMoved: (freed) => {
        moved = true;
        setMessage({ kind: 'info', text: cleanedText(freed, items.length, words) });
        onDiskChanged();
      },
      onFailed: (text) => setMessage({ kind: 'error', text }),
    });
    // Still cleaning while the rescan runs, so nothing else starts before the list is fresh.
    if (moved) await scan(true);
    setCleaning(false);
  };

  const shown = findGroup(result, shownKind);

  return {
    result,
    scanning,
    shown,
    showGroup: setShownKind,
    ticked,
    toggle: (path: string) => setTicked((t) => toggleTick(t, path)),
    toggleShownGroup: () => shown && setTicked((t) => toggleGroup(shown, t)),
    selection: useMemo(() => selection(result, ticked), [result, ticked]),
    cleaning,
    clean,
    message,
    dismissMessage: () => setMessage(null),
    rescan: () => void scan(),
    reveal: revealInFinder,
  };
}

export type DevState = ReturnType<typeof useDev>;
