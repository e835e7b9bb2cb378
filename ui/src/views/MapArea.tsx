// Where the treemap goes in the Storage view's body.
import type { ScanNode } from '../types';

export function MapArea({
  root,
}: {
  root: ScanNode;
  selectedPath: string | null;
  onSelect: (node: ScanNode) => void;
  onZoom: (node: ScanNode) => void;
}) {
  return <div class="map-box">{root.name}</div>;
}
