// The storage map: one SVG drawing of the shown folder, four levels deep, with a tooltip that
// follows the pointer. The view owns the scan and decides what clicks mean; the map only measures
// itself, lays the folder out and reports clicks and double-clicks on tiles. From the keyboard it is
// one tab stop, a list of the shown folder's children whose focused tile a screen reader hears
// (see mapFocus).
import { Component, type ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { countOf, formatBytes, namesText } from '../format';
import type { ScanNode } from '../types';
import { containerColors, leafColor } from './colors';
import { type ClipRect, folderTexts, labelClips, leafTexts, type TileTexts } from './labels';
import { isMapMoveKey, neighbourTile, tileDescription } from './mapFocus';
import { type FocusMemory, keptIndex } from '../kit/roving';
import {
  HEADER_HEIGHT,
  INITIAL_MAP_HEIGHT,
  INITIAL_MAP_WIDTH,
  layoutTreemap,
  MIN_MAP_HEIGHT,
  MIN_MAP_WIDTH,
  type Tile,
} from './layout';
import './treemap.css';

export interface TreemapProps {
  root: ScanNode;
  selectedPath: string | null;
  onSelect: (node: ScanNode) => void;
  onZoom: (node: ScanNode) => void;
  /** What to show over the map when it has no tile to draw: a black box says nothing. */
  renderEmpty?: () => ComponentChildren;
  /** Delete on the focused tile: the view's removal, which asks first. */
  onRemove?: (node: ScanNode) => void;
  /** Where the keyboard focus was, kept by the view across a new scan of the same folder. */
  focusMemory?: FocusMemory;
}



/** Tooltip offset from the pointer, and how close to the window's edges it flips sides. */
const TIP_OFFSET = 14;
const TIP_FLIP_RIGHT = 260;
const TIP_FLIP_BOTTOM = 120;

/**
 * WebKit does not draw CSS filter functions on SVG shapes, so there the hover brightening comes
 * from equivalent SVG filters (a linear gain on each sRGB channel, as brightness() does).
 */
const SVG_HOVER_FILTERS =
  typeof navigator !== 'undefined' &&
  /AppleWebKit\//.test(navigator.userAgent) &&
  !/(Chrome|Chromium|Edg)\//.test(navigator.userAgent);

function Brighten({ id, gain }: { id: string; gain: number }) {
  return (
    <filter id={id} color-interpolation-filters="sRGB">
      <feComponentTransfer>
        <feFuncR type="linear" slope={gain} />
        <feFuncG type="linear" slope={gain} />
        <feFuncB type="linear" slope={gain} />
      </feComponentTransfer>
    </filter>
  );
}

/** A clip region for a tile's texts, in the drawing's own coordinates. */
function Clip({ id, rect }: { id: string; rect: ClipRect }) {
  return (
    <clipPath id={id} clipPathUnits="userSpaceOnUse">
      <rect x={rect.x} y={rect.y} width={rect.width} height={rect.height} />
    </clipPath>
  );
}

interface CellProps {
  tile: Tile<ScanNode>;
  index: number;
  selected: boolean;
  texts: TileTexts;
  /** Prefix of this drawing's clip ids, unique in the page. */
  ids: string;
}

interface TipState {
  node: ScanNode;
  x: number;
  y: number;
}

function FolderTile({ tile, index, selected, texts, ids }: CellProps) {
  const { node, x0, y0, level } = tile;
  const w = tile.x1 - x0;
  const h = tile.y1 - y0;
  const colors = containerColors(node.name, level);
  return (
    <g class={selected ? 'cell container selected' : 'cell container'} data-i={index}>
      <rect
        class="main"
        x={x0}
        y={y0}
        width={w}
        height={h}
        rx={4}
        fill={colors.fill}
        stroke={selected ? '#fff' : colors.outline}
        stroke-width={selected ? 2 : 1.2}
      />
      <rect class="head" x={x0} y={y0} width={w} height={Math.min(HEADER_HEIGHT, h)} rx={4} fill={colors.header} />
      {texts.label !== null && (
        <text class="title" x={x0 + 6} y={y0 + 12} fill={colors.label} clip-path={`url(#${ids}t${index})`}>
          {texts.label}
        </text>
      )}
      {texts.size !== null && (
        <text
          class="size"
          x={tile.x1 - 6}
          y={y0 + 12}
          text-anchor="end"
          fill={colors.label}
          clip-path={`url(#${ids}c${index})`}
        >
          {texts.size}
        </text>
      )}
    </g>
  );
}

function LeafTile({ tile, index, selected, texts, ids }: CellProps) {
  const { node, x0, y0, level } = tile;
  const w = tile.x1 - x0;
  const h = tile.y1 - y0;
  const clip = `url(#${ids}c${index})`;
  let cls = node.is_dir ? 'cell leaf leaf-dir' : 'cell leaf';
  if (selected) cls += ' selected';
  return (
    <g class={cls} data-i={index}>
      <rect
        class="main"
        x={x0}
        y={y0}
        width={w}
        height={h}
        rx={3}
        fill={leafColor(node.category, level)}
        stroke={selected ? '#fff' : undefined}
        stroke-width={selected ? 2 : undefined}
      />
      {texts.label !== null && (
        <text class="label" x={x0 + 5} y={y0 + 12} clip-path={clip}>
          {texts.label}
        </text>
      )}
      {texts.size !== null && (
        <text class="size" x={x0 + 5} y={y0 + 24} clip-path={clip}>
          {texts.size}
        </text>
      )}
    </g>
  );
}

interface DrawingProps {
  tiles: Tile<ScanNode>[];
  width: number;
  height: number;
  selectedPath: string | null;
}

let drawings = 0;

/**
 * The tiles. Kept apart from the tooltip state so that moving the pointer never re-renders them:
 * only a new layout or a new selection does.
 */
class MapDrawing extends Component<DrawingProps> {
  /** Clip ids are page-wide, and a hidden view keeps its map: each drawing numbers its own. */
  private readonly ids = `treemap${++drawings}-`;

  shouldComponentUpdate(next: DrawingProps): boolean {
    const p = this.props;
    return (
      next.tiles !== p.tiles ||
      next.selectedPath !== p.selectedPath ||
      next.width !== p.width ||
      next.height !== p.height
    );
  }

  render({ tiles, width, height, selectedPath }: DrawingProps) {
    const ids = this.ids;
    const texts = tiles.map(({ node, x0, y0, x1, y1, container }) =>
      (container ? folderTexts : leafTexts)(node.name, node.size, x1 - x0, y1 - y0),
    );
    // One clip per tile that shows a text, and one more for a folder's title; kept apart from the
    // tiles so that each tile's group holds only what it draws.
    const clips = [];
    for (let i = 0; i < tiles.length; i++) {
      const { label, size } = texts[i];
      if (label === null) continue;
      const t = tiles[i];
      const { cell, title } = labelClips(t, t.container ? size : null);
      if (t.container) clips.push(<Clip key={`t${i}`} id={`${ids}t${i}`} rect={title} />);
      if (!t.container || size !== null) clips.push(<Clip key={`c${i}`} id={`${ids}c${i}`} rect={cell} />);
    }
    return (
      <svg
        class="treemap-svg"
        width={width}
        height={height}
        viewBox={`0 0 ${width} ${height}`}
        shape-rendering="crispEdges"
        aria-hidden="true"
      >
        <defs>
          {SVG_HOVER_FILTERS && <Brighten id="treemap-brighten-leaf" gain={1.22} />}
          {SVG_HOVER_FILTERS && <Brighten id="treemap-brighten-folder" gain={1.35} />}
          {clips}
        </defs>
        {tiles.map((t, i) => {
          const selected = selectedPath !== null && t.node.path === selectedPath;
          return t.container ? (
            <FolderTile key={i} tile={t} index={i} selected={selected} texts={texts[i]} ids={ids} />
          ) : (
            <LeafTile key={i} tile={t} index={i} selected={selected} texts={texts[i]} ids={ids} />
          );
        })}
      </svg>
    );
  }
}

function Tooltip({ tip }: { tip: TipState }) {
  const { node, x, y } = tip;
  const flipX = window.innerWidth - x < TIP_FLIP_RIGHT;
  const flipY = window.innerHeight - y < TIP_FLIP_BOTTOM;
  const style = {
    left: `${flipX ? x - TIP_OFFSET : x + TIP_OFFSET}px`,
    top: `${flipY ? y - TIP_OFFSET : y + TIP_OFFSET}px`,
    transform: `translate(${flipX ? '-100%' : '0'}, ${flipY ? '-100%' : '0'})`,
  };
  return (
    <div class="treemap-tip" style={style} role="tooltip">
      <div class="treemap-tip-name">{node.name}</div>
      <div class="treemap-tip-size">{formatBytes(node.size)}</div>
      <div class="treemap-tip-meta">
        {node.is_dir ? countOf(node.file_count, 'file', 'files') : ['File', namesText(node.links)].filter(Boolean).join(' · ')}
      </div>
    </div>
  );
}

let maps = 0;

const isAtOrBelow = (path: string, folder: string) =>
  path === folder || path.startsWith(`${folder}/`) || path.startsWith(`${folder}\\`);

export function Treemap({ root, selectedPath, onSelect, onZoom, onRemove, focusMemory, renderEmpty }: TreemapProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: INITIAL_MAP_WIDTH, height: INITIAL_MAP_HEIGHT });
  const [tip, setTip] = useState<TipState | null>(null);

  useLayoutEffect(() => {
    const el = boxRef.current;
    if (el === null) return;
    let alive = true;
    const measure = () => {
      if (!alive) return;
      // A hidden view's map keeps its layout for when it is shown again, and loses its tooltip
      // (the pointer cannot leave a box that is not there).
      if (el.getClientRects().length === 0) {
        setTip(null);
        return;
      }
      const r = el.getBoundingClientRect();
      const width = Math.max(MIN_MAP_WIDTH, Math.floor(r.width));
      const height = Math.max(MIN_MAP_HEIGHT, Math.floor(r.height));
      // Same size, same object: the layout below is keyed on it and must not run again.
      setSize((s) => (s.width === width && s.height === height ? s : { width, height }));
    };
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(el);
    // Text metrics change once web fonts arrive, and with them the box the view gives us.
    document.fonts?.ready.then(measure, () => {});
    return () => {
      alive = false;
      observer?.disconnect();
    };
  }, []);

  const tiles = useMemo(() => layoutTreemap(root, size.width, size.height), [root, size.width, size.height]);
  const tilesRef = useRef(tiles);
  tilesRef.current = tiles;

  // A tooltip of the previous folder makes no sense after a zoom.
  useEffect(() => setTip(null), [root]);

  // The keyboard's focus, among the shown folder's own children (drawn largest first).
  const [ids] = useState(() => `map${++maps}-`);
  const memory = useRef<FocusMemory>(focusMemory ?? { path: null, index: 0 }).current;
  const tops = useMemo(() => tiles.filter((t) => t.level === 1), [tiles]);
  const [, redraw] = useState(0);
  // Going up lands on the folder just left; a zoom lands on the first tile.
  const shownRoot = useRef(root);
  if (shownRoot.current.path !== root.path) {
    const left = shownRoot.current.path;
    shownRoot.current = root;
    const back = tops.findIndex((t) => t.node.path === left);
    memory.path = back >= 0 ? left : null;
    memory.index = Math.max(back, 0);
  }
  shownRoot.current = root;
  const focusIndex = keptIndex(
    tops.map((t) => t.node.path),
    memory.path,
    memory.index,
  );
  const focused = focusIndex >= 0 ? tops[focusIndex] : undefined;
  if (focused) {
    memory.path = focused.node.path;
    memory.index = focusIndex;
  }
  const focusOn = (i: number) => {
    const t = tops[i];
    if (!t) return;
    memory.path = t.node.path;
    memory.index = i;
    redraw((n) => n + 1);
  };
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (isMapMoveKey(e.key)) {
      e.preventDefault();
      const next = neighbourTile(tops, Math.max(focusIndex, 0), e.key);
      if (next !== null) focusOn(next);
      return;
    }
    if (!focused) return;
    const node = focused.node;
    if (e.key === 'Enter') {
      e.preventDefault();
      if (node.is_dir) onZoom(node);
      else onSelect(node);
    } else if (e.key === ' ') {
      e.preventDefault();
      onSelect(node);
    } else if (e.key === 'Delete' && onRemove) {
      e.preventDefault();
      onSelect(node);
      onRemove(node);
    }
  };

  // One set of handlers for the whole drawing: the element under the pointer belongs to the
  // topmost tile (texts ignore the pointer), so only that tile ever sees a click.
  const tileAt = (target: EventTarget | null): ScanNode | null => {
    const g = target instanceof Element ? target.closest('g.cell') : null;
    if (g === null) return null;
    const t = tilesRef.current[Number(g.getAttribute('data-i'))];
    return t === undefined ? null : t.node;
  };
  const onPointer = (e: MouseEvent) => {
    const node = tileAt(e.target);
    if (node !== null) setTip({ node, x: e.clientX, y: e.clientY });
  };

  return (
    <div
      ref={boxRef}
      class={SVG_HOVER_FILTERS ? 'treemap svg-hover-filters' : 'treemap'}
      tabIndex={0}
      role="listbox"
      aria-label={`Map of ${root.name || root.path}`}
      aria-activedescendant={focused ? `${ids}${focusIndex}` : undefined}
      data-focus-home=""
      onKeyDown={onKeyDown}
      onMouseOver={onPointer}
      onMouseMove={onPointer}
      onMouseLeave={() => setTip(null)}
      onClick={(e) => {
        const node = tileAt(e.target);
        if (node === null) return;
        onSelect(node);
        // The keyboard goes on from the tile clicked, or from the child of this folder holding it.
        const at = tops.findIndex((t) => isAtOrBelow(node.path, t.node.path));
        if (at >= 0) focusOn(at);
      }}
      onDblClick={(e) => {
        const node = tileAt(e.target);
        if (node !== null && node.is_dir) onZoom(node);
      }}
    >
      <MapDrawing tiles={tiles} width={size.width} height={size.height} selectedPath={selectedPath} />
      {tiles.length === 0 && renderEmpty && <div class="treemap-empty">{renderEmpty()}</div>}
      {focused && (
        <span
          class="treemap-focus"
          aria-hidden="true"
          style={{
            left: `${focused.x0}px`,
            top: `${focused.y0}px`,
            width: `${focused.x1 - focused.x0}px`,
            height: `${focused.y1 - focused.y0}px`,
          }}
        />
      )}
      <div class="sr-only">
        {tops.map((t, i) => (
          <div key={t.node.path} id={`${ids}${i}`} role="option" aria-selected={t.node.path === selectedPath}>
            {tileDescription(t.node, root.size)}
          </div>
        ))}
      </div>
      {tip !== null && <Tooltip tip={tip} />}
    </div>
  );
}
