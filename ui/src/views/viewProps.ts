// What the frame hands to every view, and the views' names. The list of views (index.ts) imports
// every view, so nothing here may import it.
import type { ComponentChildren } from 'preact';
import type { PlatformWords } from '../platform';
import type { DiskStats } from '../types';

/** Every view's id, in the order the view switch shows them; the first is shown at start. */
export const VIEW_IDS = ['storage', 'apps', 'dev', 'system'] as const;

export type ViewId = (typeof VIEW_IDS)[number];

export interface ViewProps {
  /** The view's own entry in the list of views. */
  id: ViewId;
  /** Only the active view is shown; the others stay mounted, hidden, and keep their state. */
  active: boolean;
  /** The sidebar head (title strip, view switch, search button), the same in every view. */
  head: ComponentChildren;
  words: PlatformWords;
  /** The home folder, or "" until it is known (or when there is none). */
  home: string;
  disk: DiskStats | null;
  hasFda: boolean | null;
  /** True while the About panel or the search panel covers the views. */
  overlayOpen: boolean;
  /** Something was removed: read the disk's figures again. */
  onDiskChanged: () => void;
  setView: (view: ViewId) => void;
  onOpenSearch: () => void;
  onOpenAbout: () => void;
}
