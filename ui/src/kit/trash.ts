// The one way anything leaves the disk: ask, move to the trash, report. Every view that removes
// files goes through it, so a failing question is reported like a failing move.
import { confirmDialog, deleteToTrash, errorText } from '../commands';
import { formatBytes } from '../format';
import type { PlatformWords } from '../platform';
import type { Message } from './MessageBanner';

export interface TrashRequest {
  /** The OK/Cancel question, naming what goes and how much. */
  question: string;
  /** The dialog's title in the program's window. */
  title?: string;
  paths: readonly string[];
  /** How the paths go; a plain move to the trash unless a command that removes more (an
   *  uninstall) does it. Resolves with the bytes freed. */
  move?: (paths: readonly string[]) => Promise<number>;
  /** Once the user has said yes, before the move starts. */
  onConfirmed?: () => void;
  /** After the move, with the bytes freed. */
  onMoved: (freed: number) => void;
  /** With the text of whatever failed: the question itself or the move. */
  onFailed: (text: string) => void;
}

/** Asks, then moves the paths to the trash. Nothing happens when the user cancels. */
export async function confirmAndTrash({
  question,
  title = 'Confirm delete',
  paths,
  move = deleteToTrash,
  onConfirmed,
  onMoved,
  onFailed,
}: TrashRequest): Promise<void> {
  let freed: number;
  try {
    if (!(await confirmDialog(question, title, 'warning'))) return;
    onConfirmed?.();
    freed = await move(paths);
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
