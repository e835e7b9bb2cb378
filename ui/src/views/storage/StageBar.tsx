// The bar over the stage: back, the trail of folders zoomed through, the filter pill and the
// map/list switch.
import { Fragment } from 'preact';
import { Icon } from '../../kit/icons';
import { Segmented } from '../../kit/Segmented';
import type { ScanNode } from '../../types';
import { pillText } from './storageModel';

export type Mode = 'treemap' | 'list';

const MODES = [
  { id: 'treemap', label: 'Treemap' },
  { id: 'list', label: 'List' },
] as const;

export function StageBar({
  stack,
  filter,
  mode,
  setMode,
  onUp,
  onGoTo,
  scanning,
  onStop,
}: {
  stack: ScanNode[];
  filter: string[];
  mode: Mode;
  setMode: (mode: Mode) => void;
  onUp: () => void;
  onGoTo: (depth: number) => void;
  /** What the scan running now is called, or null while none runs. */
  scanning: string | null;
  onStop: () => void;
}) {
  return (
    <header class="stage-bar">
      <button
        type="button"
        class="icon-btn"
        title="Back to parent folder (Esc)"
        aria-label="Back"
        disabled={stack.length <= 1 || scanning !== null}
        onClick={onUp}
      >
        <Icon name="back" />
      </button>
      <nav class="breadcrumb" aria-label="Breadcrumb">
        {scanning !== null ? (
          <span class="crumb current">Scanning {scanning}…</span>
        ) : stack.length === 0 ? (
          <span class="crumb current">No folder scanned</span>
        ) : (
          stack.map((node, i) => {
            const last = i === stack.length - 1;
            return (
              <Fragment key={node.path + i}>
                {i > 0 && (
                  <span class="crumb-sep" aria-hidden="true">
                    ›
                  </span>
                )}
                {/* The current folder is the bar's title, not a control: a press on it moves the window
                    (a disabled button would swallow the press). */}
                {last ? (
                  <span class="crumb current" title={node.path} aria-current="page">
                    {i === 0 && node.name === '' ? node.path : node.name}
                  </span>
                ) : (
                  <button type="button" class="crumb" title={node.path} onClick={() => onGoTo(i)}>
                    {i === 0 && node.name === '' ? node.path : node.name}
                  </button>
                )}
              </Fragment>
            );
          })
        )}
      </nav>
      {filter.length > 0 && <span class="pill">{pillText(filter)}</span>}
      {scanning !== null ? (
        <button type="button" class="btn stop-btn" title="Stop the scan (Esc)" onClick={onStop}>
          Stop
        </button>
      ) : (
        stack.length > 0 && (
          <Segmented label="How to show this folder" value={mode} options={MODES} onChange={setMode} width={168} />
        )
      )}
    </header>
  );
}
