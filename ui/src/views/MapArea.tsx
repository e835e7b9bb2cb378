// Where the treemap goes in the Storage view's body.
import { Treemap } from '../treemap/Treemap';
import type { ScanNode } from '../types';

export function MapArea(props: {
  root: ScanNode;
  selectedPath: string | null;
  onSelect: (node: ScanNode) => void;
  onZoom: (node: ScanNode) => void;
}) {
  return <Treemap {...props} />;
}
