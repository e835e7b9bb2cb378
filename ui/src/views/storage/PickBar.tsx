// Under the list while rows are ticked: how many, what they free, and the way to the trash.
import { formatBytes } from '../../format';
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';

export function PickBar({
  count,
  bytes,
  words,
  scanning,
  onClear,
  onRemove,
}: {
  count: number;
  bytes: number;
  words: PlatformWords;
  scanning: boolean;
  onClear: () => void;
  onRemove: () => void;
}) {
  return (
    <div class="pick-bar">
      <span class="pick-count">
        <b>{count}</b> selected · {formatBytes(bytes)} to free
      </span>
      <button type="button" class="link-btn" onClick={onClear}>
        Clear
      </button>
      {/* The removal ends in a rescan, so it waits like every other control that scans. */}
      <button type="button" class="btn danger" disabled={scanning} onClick={onRemove}>
        <Icon name="trash" />
        {words.trashVerb}
      </button>
    </div>
  );
}
