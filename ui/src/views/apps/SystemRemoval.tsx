// How to remove an application a package manager installed: the program never runs a package
// manager, so it opens the software manager on the app when one takes appstream: addresses, and
// otherwise shows the exact command to run, with a button that copies it.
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
  return (
    <div class="system-removal" role="group" aria-label="Remove the application itself">
      <span class="system-removal-text">
        {open ? (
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
      ) : (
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
