// The shown folder's path, size and file count.
import { formatBytes, formatCount, shortenPath } from '../../format';
import { Panel } from '../../kit/Panel';
import type { ScanNode } from '../../types';

export function CurrentViewPanel({ folder, home, onShowPlaces }: { folder: ScanNode; home: string; onShowPlaces: () => void }) {
  return (
    <Panel
      title="Current view"
      action={
        <button type="button" class="link-btn" onClick={onShowPlaces}>
          Places
        </button>
      }
    >
      <dl class="facts">
        <div class="fact">
          <dt>Folder</dt>
          <dd class="mono dim" title={folder.path}>
            {shortenPath(folder.path, home)}
          </dd>
        </div>
        <div class="fact">
          <dt>Size</dt>
          <dd class="accent">{formatBytes(folder.size)}</dd>
        </div>
        <div class="fact">
          <dt>Files</dt>
          <dd>{formatCount(folder.file_count)}</dd>
        </div>
      </dl>
    </Panel>
  );
}
