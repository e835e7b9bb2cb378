// The "Left behind" entry of the Apps view: data whose application is gone, looked for once the
// listing has been made and again after each removal. Nothing starts ticked; what goes, goes
// through the same question, safety rule and trash as an application's leftovers.
import { useCallback, useState } from 'preact/hooks';
import { errorText, leftBehind, uninstallApplication } from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { Message } from '../../kit/widgets';
import type { PlatformWords } from '../../platform';
import type { LeftBehind } from '../../types';
import { leftBehindQuestion, leftBehindRemovedText, leftBehindTicked } from './managedModel';

export function useLeftBehind({
  words,
  showMessage,
  onDiskChanged,
}: {
  words: PlatformWords;
  showMessage: (m: Message) => void;
  onDiskChanged: () => void;
}) {
  const [items, setItems] = useState<LeftBehind[] | null>(null);
  const [loading, setLoading] = useState(false);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set());
  const [removing, setRemoving] = useState(false);

  const load = useCallback(async () => {
    setLoading(true);
    try {
      const answer = await leftBehind();
      setItems(answer);
      // Ticks belong to what is shown: none start ticked, and gone entries lose theirs.
      setTicked((t) => new Set(answer.filter((i) => i.removable && t.has(i.path)).map((i) => i.path)));
    } catch (e) {
      showMessage({ kind: 'error', text: errorText(e) });
    } finally {
      setLoading(false);
    }
  }, [showMessage]);

  const toggle = useCallback((path: string) => {
    setTicked((t) => {
      const next = new Set(t);
      if (!next.delete(path)) next.add(path);
      return next;
    });
  }, []);

  const remove = async () => {
    if (!items || removing) return;
    const { count, size, paths } = leftBehindTicked(items, ticked);
    if (count === 0) return;
    await confirmAndTrash({
      question: leftBehindQuestion(count, size, words),
      title: 'Remove data left behind',
      paths,
      move: (p) => uninstallApplication('', p),
      onConfirmed: () => setRemoving(true),
      onMoved: (freed) => {
        showMessage({ kind: 'info', text: leftBehindRemovedText(count, freed, words) });
        setTicked(new Set());
        onDiskChanged();
        void load();
      },
      onFailed: (text) => {
        showMessage({ kind: 'error', text });
        void load();
      },
    });
    setRemoving(false);
  };

  return {
    items,
    loading,
    ticked,
    toggle,
    selectAll: () => items && setTicked(new Set(items.filter((i) => i.removable).map((i) => i.path))),
    selectNone: () => setTicked(new Set()),
    removing,
    remove,
    load,
  };
}

export type LeftBehindState = ReturnType<typeof useLeftBehind>;
