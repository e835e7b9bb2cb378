// Tab and Shift+Tab inside a dialog: the focus goes round its controls and never leaves it.

/** What a dialog can focus with Tab, in page order. */
export const FOCUSABLE =
  'button:not([disabled]), a[href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/**
 * The index of the control that takes the focus next among `count` controls, from `index` (-1 when
 * the focus is on none of them, such as on the dialog itself); -1 when there is nothing to focus.
 */
export function nextFocusIndex(count: number, index: number, backwards: boolean): number {
  if (count === 0) return -1;
  if (backwards) return index <= 0 ? count - 1 : index - 1;
  return index < 0 || index >= count - 1 ? 0 : index + 1;
}
