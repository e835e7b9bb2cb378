// How long laying out a big folder takes: 500 children, each a folder with four levels below the
// shown folder (500 + 2 500 + 12 500 + 62 500 nodes), sizes spread over several orders of
// magnitude like a real home folder. The target is at most 8 ms per layout at 900 × 600.
import { bench, describe } from 'vitest';
import { layoutTreemap } from '../src/treemap/layout';
import type { ScanNode } from '../src/types';

let seed = 42;
function random(): number {
  // Small LCG so every run lays out the same tree.
  seed = (seed * 1664525 + 1013904223) >>> 0;
  return seed / 2 ** 32;
}

function build(name: string, path: string, level: number, fanout: number): ScanNode {
  if (level === 4) {
    const size = Math.floor(65536 * Math.exp(random() * 9));
    return { name, path, size, is_dir: false, file_count: 1, category: Math.floor(random() * 8) };
  }
  const children: ScanNode[] = [];
  for (let i = 0; i < fanout; i++) children.push(build(`${name}-${i}`, `${path}/${name}-${i}`, level + 1, 5));
  const size = children.reduce((s, c) => s + c.size, 0);
  const file_count = children.reduce((s, c) => s + c.file_count, 0);
  return { name, path, size, is_dir: true, file_count, category: 7, children };
}

const root = build('home', '/home/user', 0, 500);

// Processor time per layout as well as the wall-clock table below: on a busy machine the wall
// clock mostly measures waiting for a core.
for (const [w, h] of [
  [900, 600],
  [1600, 1000],
]) {
  for (let i = 0; i < 30; i++) layoutTreemap(root, w, h);
  const runs = 200;
  const start = process.cpuUsage();
  for (let i = 0; i < runs; i++) layoutTreemap(root, w, h);
  const used = process.cpuUsage(start);
  const ms = (used.user + used.system) / 1000 / runs;
  console.log(`layoutTreemap ${w} × ${h}: ${ms.toFixed(2)} ms of processor time per layout (target: at most 8 ms)`);
}

describe('treemap layout, 500 children, four levels', () => {
  // Warm the JIT first: the map lays out the same folder again on every resize.
  const options = { warmupIterations: 50, time: 3000 };
  bench('layoutTreemap 900 × 600', () => {
    layoutTreemap(root, 900, 600);
  }, options);
  bench('layoutTreemap 1600 × 1000', () => {
    layoutTreemap(root, 1600, 1000);
  }, options);
});
