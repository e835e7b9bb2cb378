// The foot of the sidebar: the selected tile with its actions, or a hint, then the About link.
import { countOf, formatBytes, namesText } from '../../format';
import { AboutLink } from '../../kit/AboutLink';
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import type { ScanNode } from '../../types';
import { freesOf } from './storageModel';

export function SelectionFooter({
  selected,
  inTrash,
  words,
  onReveal,
  onRemove,
  onOpenAbout,
}: {
  selected: ScanNode | null;
  /** The selection lies in the trash: moving it there again means nothing, so Delete is not offered. */
  inTrash: boolean;
  words: PlatformWords;
  onReveal: (path: string) => void;
  onRemove: () => void;
  onOpenAbout: () => void;
}) {
  return (
    <div class="sidebar-footer">
      {selected ? (
        <div class="selection">
          <div class="selection-name" title={selected.path}>
            {selected.name}
          </div>
          <div class="selection-line">
            {formatBytes(selected.size)}
            {selected.is_dir && ` · ${countOf(selected.file_count, 'file', 'files')}`}
            {!selected.is_dir && namesText(selected.links) !== null && ` · ${namesText(selected.links)}`}
            {freesOf(selected) < selected.size && ` · ${formatBytes(freesOf(selected))} to free`}
          </div>
          <div class="selection-actions">
            <button type="button" class="btn" title={`Show this in ${words.fileManager}`} onClick={() => onReveal(selected.path)}>
              <Icon name="reveal" />
              Reveal
            </button>
            {!inTrash && (
              <button type="button" class="btn danger" title={`Move this to the ${words.trash}`} onClick={onRemove}>
                <Icon name="trash" />
                Delete
              </button>
            )}
          </div>
          {inTrash && <div class="selection-note">In the {words.trash}: Empty {words.trash} deletes it for good.</div>}
        </div>
      ) : (
        <div class="footer-hint">Click a tile to select it.</div>
      )}
      <AboutLink onOpen={onOpenAbout} />
    </div>
  );
}
