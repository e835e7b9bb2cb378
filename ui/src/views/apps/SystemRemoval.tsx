// How to remove an application the program leaves in place. It never runs a package manager nor
// an application's own uninstaller: it opens the software manager on the app when one takes
// appstream: addresses, or (Windows) Settings' list of installed apps for a registered program
// without a folder; otherwise it shows the exact command to run, with a button that copies it.
import { useState } from 'preact/hooks';
import { errorText, openSoftwareManager } from '../../commands';
import { copyText } from '../../kit/copyText';
import type { Message } from '../../kit/MessageBanner';
import type { AppInfo, SoftwareManager, SystemRemoval as Removal } from '../../types';

export function SystemRemoval({
  app,
  removal,
  manager,
  onMessage,
}: {
  app: AppInfo;
  removal: Removal;
  manager: SoftwareManager | null;
  onMessage: (m: Message) => void;
}) {
  const [copied, setCopied] = useState<boolean | null>(null);
  const open = manager !== null && removal.appstream_id !== null;
  // No command: the system's own list of installed apps removes it, not a package manager.
  const fromList = removal.command === '';
  return (
    <div class="system-removal" role="group" aria-label="Remove the application itself">
      <span class="system-removal-text">
        {fromList ? (
          open ? (
            <>
              <strong>{app.name}</strong> itself stays installed. Remove it from the list of installed apps in {manager.name}:
            </>
          ) : (
            <>
              <strong>{app.name}</strong> itself stays installed. Remove it from the system's list of installed apps.
            </>
          )
        ) : open ? (
          <>
            <strong>{app.name}</strong> itself stays with its package manager. Remove it in {manager.name}:
          </>
        ) : (
          <>
            <strong>{app.name}</strong> itself stays with its package manager. To remove it, run:
          </>
        )}
      </span>
      {open ? (
        <button
          type="button"
          class="btn"
          onClick={() => {
            openSoftwareManager(removal.appstream_id!).catch((e) => onMessage({ kind: 'error', text: errorText(e) }));
          }}
        >
          Open in {manager.name}
        </button>
      ) : fromList ? null : (
        <span class="system-removal-command">
          <code>{removal.command}</code>
          <button
            type="button"
            class="btn"
            onClick={() => {
              void copyText(removal.command).then(setCopied);
            }}
          >
            {copied === true ? 'Copied' : copied === false ? 'Copy failed' : 'Copy'}
          </button>
        </span>
      )}
    </div>
  );
}
