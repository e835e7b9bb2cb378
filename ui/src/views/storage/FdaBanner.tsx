// Asks for full disk access where the platform says the program lacks it.
import { openFullDiskAccessSettings } from '../../commands';

export function FdaBanner() {
  return (
    <div class="banner fda">
      <span class="banner-text">
        <b>Grant Full Disk Access (one time)</b> to scan every folder without repeated permission prompts. Toggle{' '}
        <i>Quillbay</i> on, then quit and reopen the app.
      </span>
      <button type="button" class="btn primary" onClick={openFullDiskAccessSettings}>
        Open Settings
      </button>
    </div>
  );
}
