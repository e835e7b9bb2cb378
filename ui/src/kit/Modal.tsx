// A card over the dimmed window. A click on the backdrop closes it, but a press that starts inside
// the card and ends on the backdrop (dragging over a text, say) does not; a click that comes without
// any press (assistive tools click that way) does. Esc is the frame's, which knows every overlay.
// While it is open the focus stays inside the card; on closing it goes back to what had it before.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { FOCUSABLE, nextFocusIndex } from './focusCycle';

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
  const card = useRef<HTMLDivElement>(null);
  // Read while drawing, before any effect of the card's content moves the focus.
  const [opener] = useState(() => (document.activeElement instanceof HTMLElement ? document.activeElement : null));

  useEffect(() => {
    // The card takes the focus unless its content already placed it (the search field does).
    if (card.current && !card.current.contains(document.activeElement)) card.current.focus();
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, [opener]);

  const keepFocusInside = (e: KeyboardEvent) => {
    if (e.key !== 'Tab' || !card.current) return;
    const controls = [...card.current.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
      (el) => el.tabIndex >= 0 && el.getClientRects().length > 0,
    );
    const at = controls.indexOf(document.activeElement as HTMLElement);
    const next = nextFocusIndex(controls.length, at, e.shiftKey);
    e.preventDefault();
    (next < 0 ? card.current : controls[next]).focus();
  };

  return (
    <div
      class={backdropClass}
      onMouseDown={(e) => (pressedInCard.current = e.target !== e.currentTarget)}
      onClick={(e) => {
        const fromCard = pressedInCard.current;
        pressedInCard.current = false;
        if (e.target === e.currentTarget && !fromCard) onClose();
      }}
      onKeyDown={keepFocusInside}
    >
      <div ref={card} class={cardClass} role="dialog" aria-modal="true" aria-label={label} tabIndex={-1}>
        {children}
      </div>
    </div>
  );
}
