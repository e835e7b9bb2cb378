// A card over the dimmed window. A click on the backdrop closes it, but a press that starts inside
// the card and ends on the backdrop (dragging over a text, say) does not; a click that comes without
// any press (assistive tools click that way) does. Esc is the frame's, which knows every overlay.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';

export function Modal({
  backdropClass,
  cardClass,
  label,
  onClose,
  children,
}: {
  /** Classes of the full-window backdrop (`overlay` gives the standard one). */
  backdropClass: string;
  cardClass: string;
  /** The dialog's accessible name. */
  label: string;
  onClose: () => void;
  children: ComponentChildren;
}) {
  const pressedInCard = useRef(false);
  return (
    <div
      class={backdropClass}
      onMouseDown={(e) => (pressedInCard.current = e.target !== e.currentTarget)}
      onClick={(e) => {
        const fromCard = pressedInCard.current;
        pressedInCard.current = false;
        if (e.target === e.currentTarget && !fromCard) onClose();
      }}
    >
      <div class={cardClass} role="dialog" aria-modal="true" aria-label={label}>
        {children}
      </div>
    </div>
  );
}
