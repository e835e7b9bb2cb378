// What a stage shows while it has nothing else: a spinner, a title and hints.
import type { ComponentChildren } from 'preact';
import { Spinner } from './Spinner';

export function Placeholder({
  spinner,
  title,
  hint,
  hint2,
}: {
  spinner?: boolean;
  title?: string;
  hint?: ComponentChildren;
  hint2?: ComponentChildren;
}) {
  return (
    <div class="placeholder">
      {spinner && <Spinner />}
      {title && <div class="placeholder-title">{title}</div>}
      {hint && <div class="placeholder-hint">{hint}</div>}
      {hint2 && <div class="placeholder-hint2">{hint2}</div>}
    </div>
  );
}
