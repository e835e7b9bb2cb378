// A page with nothing but the map, for the browser tests: the test hands it a tree and a box size
// and reads back what the map reported.
import { render } from 'preact';
import { useState } from 'preact/hooks';
import '../../src/styles.css';
import { Treemap } from '../../src/treemap/Treemap';
import { layoutTreemap } from '../../src/treemap/layout';
import type { ScanNode } from '../../src/types';

interface Harness {
  events: [string, string][];
  layoutTreemap: typeof layoutTreemap;
  show: (root: ScanNode, width: string, height: string) => void;
}
const harness = window as unknown as Window & Harness;
harness.events = [];
harness.layoutTreemap = layoutTreemap;

function Page({ root, width, height }: { root: ScanNode; width: string; height: string }) {
  const [selected, setSelected] = useState<string | null>(null);
  return (
    <div id="box" style={{ position: 'absolute', left: '40px', top: '30px', width, height, display: 'flex' }}>
      <Treemap
        root={root}
        selectedPath={selected}
        onSelect={(n) => {
          harness.events.push(['select', n.path]);
          setSelected(n.path);
        }}
        onZoom={(n) => harness.events.push(['zoom', n.path])}
      />
    </div>
  );
}

harness.show = (root, width, height) => {
  render(<Page root={root} width={width} height={height} />, document.getElementById('root')!);
};
