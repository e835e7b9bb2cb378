// The one way anything leaves the disk: ask, move to the trash, report. Every view that removes
// files goes through it, so a failing question is reported like a failing move.
import { confirmDialog, errorText, moveToTrash } from '../commands';
import { countOf, formatBytes } from '../format';
import type { PlatformWords } from '../platform';
import type { TrashedItem, TrashMove, TrashSummary, UndoneTrash } from '../types';
import type { Message } from './MessageBanner';

export interface TrashRequest {
  /** The OK/Cancel question, naming what goes and how much. */
  question: string;
  /** The dialog's title in the program's window. */
  title?: string;
  paths: readonly string[];
  /** How the paths go; a plain move to the trash unless a command that removes more (an
   *  uninstall) does it. Resolves with the bytes freed, and the trash entries made when the
   *  remover says which. */
  move?: (paths: readonly string[]) => Promise<number | TrashMove>;
  /** Once the user has said yes, before the move starts. */
  onConfirmed?: () => void;
  /** After the move, with the bytes freed and the entries it made (empty when none are known). */
  onMoved: (freed: number, moved: TrashedItem[]) => void;
  /** With the text of whatever failed: the question itself or the move. */
  onFailed: (text: string) => void;
}

/** Asks, then moves the paths to the trash. Nothing happens when the user cancels. */
export async function confirmAndTrash({
  question,
  title = 'Confirm delete',
  paths,
  move = moveToTrash,
  onConfirmed,
  onMoved,
  onFailed,
}: TrashRequest): Promise<void> {
  let done: number | TrashMove;
  try {
    if (!(await confirmDialog(question, title, 'warning'))) return;
    onConfirmed?.();
    done = await move(paths);
  } catch (e) {
    onFailed(errorText(e));
    return;
  }
  if (typeof done === 'number') onMoved(done, []);
  else onMoved(done.freed, done.moved);
}

/** The banner after a move. */
export function freedMessage(freed: number, words: PlatformWords): Message {
  return { kind: 'info', text: `Freed ${formatBytes(freed)}. Moved to the ${words.trash}.` };
}

/** The banner after a move, offering to undo it when the move said which entries it made. */
export function undoableMessage(message: Message, moved: readonly TrashedItem[], undo: (moved: readonly TrashedItem[]) => void): Message {
  return moved.length === 0 ? message : { ...message, action: { label: 'Undo', run: () => undo(moved) } };
}

/** The banner after an undo: what went back, and what could not and why. */
export function undoneMessage(undone: UndoneTrash, asked: number): Message {
  const back = undone.restored.length;
  const failed = undone.failed.map((f) => `${f.path}: ${f.reason}`).join('; ');
  if (undone.failed.length === 0) return { kind: 'info', text: `Put back ${countOf(back, 'item', 'items')}.` };
  const head = back === 0 ? 'Nothing could be put back.' : `Put back ${back} of ${countOf(asked, 'item', 'items')}.`;
  return { kind: 'error', text: `${head} Could not put back ${failed}.` };
}

/** The one question before the only permanent deletion. */
export function emptyTrashQuestion(summary: TrashSummary): string {
  return `Permanently delete ${countOf(summary.items, 'item', 'items')} (${formatBytes(summary.bytes)})? This cannot be undone.`;
}

/** The banner after emptying. */
export function emptiedMessage(items: number, bytes: number, failed: readonly { path: string; reason: string }[], words: PlatformWords): Message {
  const done = `Deleted ${countOf(items, 'item', 'items')} (${formatBytes(bytes)}) from the ${words.trash} for good.`;
  if (failed.length === 0) return { kind: 'info', text: done };
  return { kind: 'error', text: `${done} Could not delete ${failed.map((f) => `${f.path}: ${f.reason}`).join('; ')}.` };
}
