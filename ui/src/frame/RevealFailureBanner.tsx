// Where a "Show in file manager" that could not be done says why, over every view: with no file
// manager to start, the path is offered for copying so the user can still go there.
import { useEffect, useState } from 'preact/hooks';
import { onRevealFailure, type RevealFailure } from '../commands';
import { copyText } from '../kit/copyText';

export function RevealFailureBanner() {
  const [failure, setFailure] = useState<RevealFailure | null>(null);
  const [copied, setCopied] = useState(false);
  useEffect(
    () =>
      onRevealFailure((f) => {
        setFailure(f);
        setCopied(false);
      }),
    [],
  );
  if (!failure) return null;
  return (
    <div class="banner error reveal-failure" role="alert">
      <span class="banner-text">{failure.text}</span>
      <button type="button" class="btn" onClick={() => void copyText(failure.path).then(setCopied)}>
        {copied ? 'Path copied' : 'Copy path'}
      </button>
      <button type="button" class="icon-btn banner-dismiss" aria-label="Dismiss" title="Dismiss" onClick={() => setFailure(null)}>
        ×
      </button>
    </div>
  );
}
