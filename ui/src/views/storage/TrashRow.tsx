// What the trash holds, under the disk's figures: its items and size, its share of the used
// space, and the one button that deletes for good.
import { countOf, formatBytes } from '../../format';
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import type { TrashSummary } from '../../types';
import { trashShareText } from './storageModel';

export function TrashRow({
  trash,
  used,
  words,
  emptying,
  onEmpty,
}: {
  trash: TrashSummary;
  /** The disk's used bytes, when known. */
  used: number | null;
  words: PlatformWords;
  emptying: boolean;
  onEmpty: () => void;
}) {
  const passed = trash.passed_over.map((p) => `${p.path}: ${p.reason}`).join('\n');
  return (
    <div class="trash-row" aria-label={`What the ${words.trash} holds`}>
      <div class="trash-line">
        <Icon name="trash" />
        {trash.items === 0 ? (
          <span>{words.trash} is empty</span>
        ) : (
          <span>
            {words.trash}: {countOf(trash.items, 'item', 'items')} · <strong>{formatBytes(trash.bytes)}</strong>
          </span>
        )}
      </div>
      <div class="trash-foot">
        <div class="trash-notes">
          {used !== null && trash.items > 0 && <div class="trash-share">{trashShareText(trash.bytes, used)} of the used space</div>}
          {passed && (
            <div class="trash-share" title={passed}>
              {countOf(trash.passed_over.length, 'trash folder', 'trash folders')} passed over
            </div>
          )}
        </div>
        <button type="button" class="btn danger small" disabled={trash.items === 0 || emptying} onClick={onEmpty}>
          {emptying ? 'Emptying…' : `Empty ${words.trash}…`}
        </button>
      </div>
    </div>
  );
}
