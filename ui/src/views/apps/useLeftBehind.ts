// The "Left behind" entry of the Apps view: data whose application is gone, looked for once the
// listing has been made and again after each removal. Nothing starts ticked; what goes, goes
// through the same question, safety rule and trash as an application's leftovers.
import { useCallback, useReducer } from 'preact/hooks';
import { errorText, leftBehind, uninstallApplication } from '../../commands';
import { confirmAndTrash } from '../../kit/trash';
import type { Message } from '../../kit/MessageBanner';
import type { PlatformWords } from '../../platform';
import { INITIAL_LEFT_BEHIND, leftBehindReducer } from './leftBehindState';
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
  const [state, dispatch] = useReducer(leftBehindReducer, INITIAL_LEFT_BEHIND);
  const { items, ticked, removing } = state;

  const load = useCallback(async () => {
    dispatch({ type: 'loadStarted' });
    try {
      dispatch({ type: 'loaded', items: await leftBehind() });
    } catch (e) {
      showMessage({ kind: 'error', text: errorText(e) });
    } finally {
      dispatch({ type: 'loadEnded' });
    }
  }, [showMessage]);

  const remove = async () => {
    if (!items || removing) return;
    const { count, size, paths } = leftBehindTicked(items, ticked);
    if (count === 0) return;
    await confirmAndTrash({
      question: leftBehindQuestion(count, size, words),
      title: 'Remove data left behind',
      paths,
      move: (p) => uninstallApplication('', p),
      onConfirmed: () => dispatch({ type: 'removeStarted' }),
      onMoved: (freed) => {
        showMessage({ kind: 'info', text: leftBehindRemovedText(count, freed, words) });
        dispatch({ type: 'selectNone' });
        onDiskChanged();
        void load();
      },
      onFailed: (text) => {
        showMessage({ kind: 'error', text });
        void load();
      },
    });
    dispatch({ type: 'removeEnded' });
  };

  return {
    items,
    loading: state.loading,
    ticked,
    toggle: useCallback((path: string) => dispatch({ type: 'toggle', path }), []),
    selectAll: () => dispatch({ type: 'selectAll' }),
    selectNone: () => dispatch({ type: 'selectNone' }),
    removing,
    remove,
    load,
  };
}

export type LeftBehindState = ReturnType<typeof useLeftBehind>;
