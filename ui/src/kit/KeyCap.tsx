// A key of the keyboard, drawn as a cap, inside a text.
import type { ComponentChildren } from 'preact';

export function KeyCap({ children }: { children: ComponentChildren }) {
  return <kbd class="keycap">{children}</kbd>;
}
