// The scan's bytes by file type: rings for the five largest, then a tick box per type that filters
// the map and the list.
import { CATEGORIES, categoryColor, categoryIndex, categoryOf } from '../../categories';
import { formatBytes } from '../../format';
import { ArcGauge } from '../../kit/ArcGauge';
import { Icon } from '../../kit/icons';
import { Panel, PanelEmpty } from '../../kit/Panel';
import { TickBox } from '../../kit/TickBox';
import type { CategoryTotal } from '../../types';
import { shareText } from './storageModel';

export function FileTypesPanel({
  categories,
  filter,
  onToggle,
  onClear,
}: {
  categories: CategoryTotal[];
  filter: string[];
  onToggle: (key: string) => void;
  onClear: () => void;
}) {
  return (
    <Panel
      title="File types"
      action={
        filter.length > 0 && (
          <button type="button" class="link-btn" onClick={onClear}>
            Clear
          </button>
        )
      }
    >
      <FileTypes categories={categories} filter={filter} onToggle={onToggle} />
    </Panel>
  );
}

function FileTypes({
  categories,
  filter,
  onToggle,
}: {
  categories: CategoryTotal[];
  filter: string[];
  onToggle: (key: string) => void;
}) {
  if (categories.length === 0) return <PanelEmpty>No scan yet.</PanelEmpty>;
  const bytesOf = (key: string) => Number(categories.find((c) => c.key === key)?.bytes) || 0;
  const allBytes = CATEGORIES.reduce((s, c) => s + bytesOf(c.key), 0);
  const ringCats = categories
    .filter((c) => Number(c.bytes) > 0 && categoryIndex(c.key) >= 0)
    .slice()
    .sort((a, b) => b.bytes - a.bytes);
  const ringTotal = ringCats.reduce((s, c) => s + c.bytes, 0);
  return (
    <>
      {ringCats.length === 0 || ringTotal === 0 ? (
        <PanelEmpty>No scan yet.</PanelEmpty>
      ) : (
        <ArcGauge
          class="rings"
          size={146}
          thickness={7}
          radius={68.5}
          spacing={10}
          minLength={2}
          ringClass="ring"
          arcClass="ring-arc"
          label="Scanned bytes by file type"
          centreClass="rings-centre"
          arcs={ringCats.slice(0, 5).map((c) => {
            const share = c.bytes / ringTotal;
            return {
              fraction: share,
              color: categoryColor(c.key),
              title: `${categoryOf(c.key).label}: ${formatBytes(c.bytes)} (${(share * 100).toFixed(1)}%)`,
              dimmed: filter.length > 0 && !filter.includes(c.key),
              onClick: () => onToggle(c.key),
            };
          })}
        >
          <span class="rings-total">{formatBytes(ringTotal)}</span>
          <span class="rings-caption">scanned</span>
        </ArcGauge>
      )}
      <div class="cat-list">
        {CATEGORIES.map((c) => {
          const bytes = bytesOf(c.key);
          const on = filter.includes(c.key);
          return (
            <TickBox
              key={c.key}
              class={`cat-row${bytes === 0 ? ' empty' : ''}`}
              label={c.label}
              checked={on}
              disabled={bytes === 0}
              color={categoryColor(c.key)}
              size={13}
              onChange={() => onToggle(c.key)}
            >
              <Icon name={c.icon} size={13} color={categoryColor(c.key)} />
              <span class="cat-label">{c.label}</span>
              <span class="cat-share">{shareText(bytes, allBytes)}</span>
              <span class="cat-bytes">{formatBytes(bytes)}</span>
            </TickBox>
          );
        })}
      </div>
    </>
  );
}
