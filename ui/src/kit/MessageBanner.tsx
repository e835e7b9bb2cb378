// A banner over a view's stage: an error or a report, perhaps with one action (Undo), and a button
// that dismisses it.

export type MessageKind = 'error' | 'info';
export interface Message {
  kind: MessageKind;
  text: string;
  /** A button the banner offers before its dismiss button (Undo after a removal). */
  action?: { label: string; run: () => void };
}

/** Message banner of kind error or info, ending with a dismiss button. */
export function MessageBanner({ message, onDismiss }: { message: Message | null; onDismiss: () => void }) {
  if (!message) return null;
  return (
    <div class={`banner ${message.kind}`} role={message.kind === 'error' ? 'alert' : 'status'}>
      <span class="banner-text">{message.text}</span>
      {message.action && (
        <button type="button" class="btn banner-action" onClick={message.action.run}>
          {message.action.label}
        </button>
      )}
      <button type="button" class="icon-btn banner-dismiss" aria-label="Dismiss" title="Dismiss" onClick={onDismiss}>
        ×
      </button>
    </div>
  );
}
