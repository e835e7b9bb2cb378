// The head of every view's sidebar: the title strip, the view switch and the search button.
import { Emblem, Icon } from '../kit/icons';
import { KeyCap } from '../kit/KeyCap';
import { Segmented } from '../kit/Segmented';
import type { PlatformWords } from '../platform';
import { VIEWS, type ViewId } from '../views';

// The switch shows the labels only.
const SWITCH = VIEWS.map(({ id, label }) => ({ id, label }));

export function SidebarHead({
  view,
  setView,
  onOpenSearch,
  words,
}: {
  view: ViewId;
  setView: (v: ViewId) => void;
  onOpenSearch: () => void;
  words: PlatformWords;
}) {
  return (
    <div class="sidebar-head">
      <div class="titlebar drag-region">
        <Emblem size={17} />
        <h1 class="product-name">Quillbay</h1>
      </div>
      <div class="head-controls">
        <Segmented label="View" value={view} options={SWITCH} onChange={setView} />
        <button type="button" class="search-btn" onClick={onOpenSearch}>
          <Icon name="search" size={13} />
          <span class="search-btn-text">Search files</span>
          <KeyCap>{words.findKey}</KeyCap>
        </button>
      </div>
    </div>
  );
}
