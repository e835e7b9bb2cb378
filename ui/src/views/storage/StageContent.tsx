// What the stage shows: the scan in progress, an invitation, an empty filter, the map or the list.
import { Placeholder } from '../../kit/Placeholder';
import type { FocusMemory } from '../../kit/roving';
import type { PlatformWords } from '../../platform';
import { Treemap } from '../../treemap/Treemap';
import { FileList } from './FileList';
import type { Mode } from './StageBar';
import type { StorageState } from './useStorage';

export function StageContent({
  storage: s,
  mode,
  words,
  focusMemory,
}: {
  storage: StorageState;
  mode: Mode;
  words: PlatformWords;
  focusMemory: FocusMemory;
}) {
  const selectedPath = s.selected?.path ?? null;
  if (s.scanning) {
    return (
      <Placeholder
        spinner
        title="Scanning…"
        hint={`Walking the filesystem in parallel. A whole-${words.machineInText} scan can take a few minutes.`}
      />
    );
  }
  if (!s.current) {
    return (
      <Placeholder
        title="Nothing scanned yet"
        hint="Pick a scan on the left. Every rectangle is a file or folder, and its area is its size on disk."
        hint2="Double-click to zoom in · single-click to select · Esc to go back"
      />
    );
  }
  if (!s.shown) return <Placeholder title="Nothing matches this filter" hint="No files of the selected types in this folder." />;
  const shown = s.shown;
  return mode === 'treemap' ? (
    <Treemap
      root={shown}
      selectedPath={selectedPath}
      onSelect={s.setSelected}
      onZoom={s.zoom}
      onRemove={(node) => void s.removeNode(node)}
      focusMemory={focusMemory}
    />
  ) : (
    <FileList
      folder={shown}
      words={words}
      selectedPath={selectedPath}
      ticked={s.ticked}
      setTicked={s.setTicked}
      onSelect={s.setSelected}
      onZoom={s.zoom}
      onReveal={s.reveal}
      focusMemory={focusMemory}
    />
  );
}
