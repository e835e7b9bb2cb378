// The window's web view does not honour drag regions on its own, so a press on the title strip or
// on a stage bar's empty part asks the window manager to move the window.
import { startWindowDrag } from '../commands';
import { useWindowEvent } from '../kit/keys';

/** Whether a press on `target` starts moving the window: the title strip and the stage bars,
 *  but none of the controls on them (a stage bar's own children are controls and titles). */
export function startsWindowDrag(target: Element | null): boolean {
  const strip = target?.closest('.drag-region, .stage-bar');
  if (!target || !strip) return false;
  if (target.closest('button, a, input, select, textarea, [role="tablist"]')) return false;
  return !strip.classList.contains('stage-bar') || target === strip;
}

export function useWindowDrag(): void {
  useWindowEvent('mousedown', (e) => {
    if (e.button === 0 && e.detail === 1 && startsWindowDrag(e.target as Element | null)) startWindowDrag();
  });
}
