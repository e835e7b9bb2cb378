// The three ways to start a scan, at the top of the sidebar.
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import { WHOLE_COMPUTER_PATH } from './storageModel';

export function ScanActions({
  words,
  home,
  scanning,
  onScan,
  onChooseFolder,
}: {
  words: PlatformWords;
  home: string;
  scanning: boolean;
  onScan: (path: string) => void;
  onChooseFolder: () => void;
}) {
  return (
    <div class="scan-actions">
      <button type="button" class="btn primary" disabled={scanning} onClick={() => onScan(WHOLE_COMPUTER_PATH)}>
        <Icon name="display" />
        Scan Full {words.machine}
      </button>
      <button type="button" class="btn" disabled={scanning || home === ''} onClick={() => onScan(home)}>
        <Icon name="home" />
        Scan Home
      </button>
      <button type="button" class="btn" disabled={scanning} onClick={onChooseFolder}>
        <Icon name="folder" />
        Choose Folder
      </button>
    </div>
  );
}
