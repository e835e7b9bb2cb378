// Window-wide keys and presses. Listeners are added once per component; the newest handler always
// runs, so it sees the component's current state without re-subscribing on every draw.
import { useEffect, useRef } from 'preact/hooks';

/**
 * Listens for `type` on the whole window while the component is mounted. `capture` listeners run
 * before anything in the page sees the event (the frame's overlays take their keys that way).
 */
export function useWindowEvent<K extends keyof WindowEventMap>(
  type: K,
  handler: (e: WindowEventMap[K]) => void,
  capture = false,
): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    const listener = (e: WindowEventMap[K]) => latest.current(e);
    window.addEventListener(type, listener, capture);
    return () => window.removeEventListener(type, listener, capture);
  }, [type, capture]);
}

/** Ctrl+F, or ⌘F on a Mac keyboard: open the search. The physical key counts as well as the typed
 *  letter, so layouts whose F key types another letter (Cyrillic, Greek…) still open it. */
export function isFindKey(e: Pick<KeyboardEvent, 'ctrlKey' | 'metaKey' | 'key' | 'code'>): boolean {
  return (e.ctrlKey || e.metaKey) && (e.key === 'f' || e.key === 'F' || e.code === 'KeyF');
}

/** Esc or Backspace: go up a level, when nothing else wants the key (see `isTextTarget`). */
export function isBackKey(e: KeyboardEvent): boolean {
  return e.key === 'Escape' || e.key === 'Backspace';
}

/** True when the key goes to something the user types into, which keeps its own Backspace. */
export function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  const tag = target.tagName;
  if (tag === 'TEXTAREA' || target.isContentEditable) return true;
  if (tag !== 'INPUT') return false;
  const type = (target as HTMLInputElement).type;
  return !['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file'].includes(type);
}
