// What the stage shows: the scan in progress, an invitation, an empty filter, the map or the list.
import { Placeholder } from '../../kit/Placeholder';
import type { FocusMemory } from '../../kit/roving';
import type { PlatformWords } from '../../platform';
import { Treemap } from '../../treemap/Treemap';
import { FileList } from './FileList';
import type { Mode } from './StageBar';
import { emptyMapWords } from './storageModel';
import type { StorageState } from './useStorage';

export function StageContent({
  storage: s,
  mode,
  setMode,
  words,
  focusMemory,
}: {
  storage: StorageState;
  mode: Mode;
  setMode: (mode: Mode) => void;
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
      renderEmpty={() => {
        const said = emptyMapWords(shown, 0);
        if (!said) return null;
        return (
          <div class="placeholder empty-map">
            <div class="placeholder-title">{said.title}</div>
            <div class="placeholder-hint">{said.hint}</div>
            {said.offer === 'list' && (
              <button type="button" class="btn" onClick={() => setMode('list')}>
                Show them as a list
              </button>
            )}
            {said.offer === 'reveal' && (
              <button type="button" class="btn" onClick={() => s.reveal(shown.path)}>
                Show in {words.fileManager}
              </button>
            )}
          </div>
        );
      }}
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
