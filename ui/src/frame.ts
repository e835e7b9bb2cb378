// What the frame hands to every view.
import type { ComponentChildren } from 'preact';
import type { PlatformWords } from './platform';
import type { DiskStats } from './types';
import { version as packageVersion } from '../package.json';

export type ViewId = 'storage' | 'apps' | 'dev' | 'system';

export interface ViewProps {
  active: boolean;
  /** The sidebar head (title strip, view switch, search button), the same in every view. */
  head: ComponentChildren;
  words: PlatformWords;
  home: string;
  disk: DiskStats | null;
  hasFda: boolean | null;
  /** True while the About panel or the search panel covers the views. */
  overlayOpen: boolean;
  onDiskChanged: () => void;
  setView: (view: ViewId) => void;
  onOpenSearch: () => void;
  onOpenAbout: () => void;
}

/** The program's version: the build passes its own; a page built on its own says its package's. */
export const APP_VERSION: string = import.meta.env.VITE_QUILLBAY_VERSION || packageVersion;

/**
 * Runs `read` each time it is called and hands only the newest call's answer to `apply` (null on a
 * failure): an older answer that arrives late must not undo a newer one.
 */
export function latestOnly<T>(read: () => Promise<T>, apply: (answer: T | null) => void): () => void {
  let seq = 0;
  return () => {
    const mine = ++seq;
    read().then(
      (answer) => mine === seq && apply(answer),
      () => mine === seq && apply(null),
    );
  };
}
