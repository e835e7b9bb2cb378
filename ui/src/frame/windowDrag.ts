// The window's web view does not honour drag regions on its own, so a press on the title strip or
// on a stage bar asks the window manager to move the window.
import { startWindowDrag } from '../commands';
import { useWindowEvent } from '../kit/keys';

const CONTROLS = 'button, a, input, select, textarea, [role="tablist"]';

/** Whether a press on `target` starts moving the window: anywhere on the title strip or a stage
 *  bar (its titles, the crumbs' trail and the space around them) except on a control. */
export function startsWindowDrag(target: Element | null): boolean {
  return !!target?.closest('.drag-region, .stage-bar') && !target.closest(CONTROLS);
}

export function useWindowDrag(): void {
  useWindowEvent('mousedown', (e) => {
    if (e.button === 0 && e.detail === 1 && startsWindowDrag(e.target as Element | null)) startWindowDrag();
  });
}
