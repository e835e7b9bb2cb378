// The one way anything leaves the disk: ask, move to the trash, report. Every view that removes
// files goes through it, so a failing question is reported like a failing move.
import { confirmDialog, deleteToTrash, errorText } from '../commands';
import { formatBytes } from '../format';
import type { PlatformWords } from '../platform';
import type { Message } from './widgets';

export interface TrashRequest {
  /** The OK/Cancel question, naming what goes and how much. */
  question: string;
  paths: readonly string[];
  /** After the move, with the bytes freed. */
  onMoved: (freed: number) => void;
  /** With the text of whatever failed: the question itself or the move. */
  onFailed: (text: string) => void;
}

/** Asks, then moves the paths to the trash. Nothing happens when the user cancels. */
export async function confirmAndTrash({ question, paths, onMoved, onFailed }: TrashRequest): Promise<void> {
  let freed: number;
  try {
    if (!(await confirmDialog(question, 'Confirm delete', 'warning'))) return;
    freed = await deleteToTrash(paths);
  } catch (e) {
    onFailed(errorText(e));
    return;
  }
  onMoved(freed);
}

/** The banner after a move. */
export function freedMessage(freed: number, words: PlatformWords): Message {
  return { kind: 'info', text: `Freed ${formatBytes(freed)}. Moved to the ${words.trash}.` };
}
