// Line icons on a 16-unit grid, drawn in the current text colour.
import type { ComponentChildren, JSX } from 'preact';
import type { CategoryKey } from '../types';

export type IconName =
  | 'disk'
  | 'display'
  | 'home'
  | 'folder'
  | 'reveal'
  | 'trash'
  | 'back'
  | 'info'
  | CategoryKey
  | 'pulse'
  | 'search'
  | 'cpu'
  | 'memory'
  | 'network'
  | 'battery'
  | 'clock'
  | 'close'
  | 'chevron';

const PATHS: Record<IconName, ComponentChildren> = {
  disk: (
    <>
      <rect x="1.5" y="4" width="13" height="8" rx="2" />
      <path d="M4 9.5h4" />
      <circle cx="11.5" cy="8" r="0.8" />
    </>
  ),
  display: (
    <>
      <rect x="1.5" y="2.5" width="13" height="9" rx="1.5" />
      <path d="M6 14h4M8 11.5V14" />
    </>
  ),
  home: <path d="M2 7.5 8 2.5l6 5M3.8 6.2V13.5h3v-4h2.4v4h3V6.2" />,
  folder: <path d="M1.8 4.2c0-.7.5-1.2 1.2-1.2h3.2l1.5 1.6H13c.7 0 1.2.5 1.2 1.2v6.4c0 .7-.5 1.2-1.2 1.2H3c-.7 0-1.2-.5-1.2-1.2z" />,
  reveal: (
    <>
      <path d="M9 2.5h4.5V7M13.5 2.5 7.5 8.5" />
      <path d="M11.5 9.5v3c0 .6-.4 1-1 1h-7c-.6 0-1-.4-1-1v-7c0-.6.4-1 1-1h3" />
    </>
  ),
  trash: (
    <>
      <path d="M2.5 4h11M6 4V2.5h4V4" />
      <path d="M3.8 4l.7 9c0 .5.5 1 1 1h5c.5 0 1-.5 1-1l.7-9M6.6 6.5v5M9.4 6.5v5" />
    </>
  ),
  back: <path d="M10 3 5 8l5 5" />,
  chevron: <path d="M6 3l5 5-5 5" />,
  info: (
    <>
      <circle cx="8" cy="8" r="6.2" />
      <path d="M8 7.2v4M8 4.9v.1" />
    </>
  ),
  video: (
    <>
      <rect x="1.5" y="4" width="9" height="8" rx="1.5" />
      <path d="M10.5 7l4-2.3v6.6l-4-2.3" />
    </>
  ),
  audio: (
    <>
      <path d="M6 12.2V3.2l7-1.4v9" />
      <circle cx="4.2" cy="12.2" r="1.8" />
      <circle cx="11.2" cy="10.8" r="1.8" />
    </>
  ),
  image: (
    <>
      <rect x="1.5" y="2.5" width="13" height="11" rx="1.5" />
      <circle cx="5.5" cy="6" r="1.2" />
      <path d="M1.8 12l4-3.6 2.7 2.3 2.3-2 3.4 3" />
    </>
  ),
  document: (
    <>
      <path d="M3.5 1.8h5.8l3.2 3.2v9.2h-9z" />
      <path d="M9.2 1.8V5h3.3M5.8 8.5h4.4M5.8 11h4.4" />
    </>
  ),
  developer: <path d="M5.5 4 1.8 8l3.7 4M10.5 4l3.7 4-3.7 4" />,
  archive: (
    <>
      <rect x="1.5" y="2.5" width="13" height="3.3" rx="1" />
      <path d="M2.7 5.8v6.8c0 .5.4.9.9.9h8.8c.5 0 .9-.4.9-.9V5.8M6.5 8.5h3" />
    </>
  ),
  app: (
    <>
      <rect x="2" y="2" width="5" height="5" rx="1.2" />
      <rect x="9" y="2" width="5" height="5" rx="1.2" />
      <rect x="2" y="9" width="5" height="5" rx="1.2" />
      <rect x="9" y="9" width="5" height="5" rx="1.2" />
    </>
  ),
  other: (
    <>
      <circle cx="8" cy="8" r="6.2" />
      <path d="M8 5.5v5" />
    </>
  ),
  pulse: <path d="M1.5 8.5h3l1.8-4.5 3.2 8.5 1.8-4h3.2" />,
  search: (
    <>
      <circle cx="7" cy="7" r="4.5" />
      <path d="M10.3 10.3 14 14" />
    </>
  ),
  cpu: (
    <>
      <rect x="3.5" y="3.5" width="9" height="9" rx="1.5" />
      <rect x="6" y="6" width="4" height="4" rx=".6" />
      <path d="M6 1.5v2M10 1.5v2M6 12.5v2M10 12.5v2M1.5 6h2M1.5 10h2M12.5 6h2M12.5 10h2" />
    </>
  ),
  memory: (
    <>
      <rect x="1.5" y="4.5" width="13" height="6" rx="1" />
      <path d="M4.5 7v1.5M7 7v1.5M9.5 7v1.5M12 7v1.5M3.5 10.5v2M12.5 10.5v2" />
    </>
  ),
  network: (
    <>
      <path d="M1.8 6.2a9 9 0 0 1 12.4 0M3.9 8.4a6 6 0 0 1 8.2 0M6 10.6a3 3 0 0 1 4 0" />
      <circle cx="8" cy="12.8" r=".6" />
    </>
  ),
  battery: (
    <>
      <rect x="1.5" y="4.5" width="11.5" height="7" rx="1.5" />
      <path d="M14.5 7v2M3.5 6.5v3h5v-3z" />
    </>
  ),
  clock: (
    <>
      <circle cx="8" cy="8" r="6.2" />
      <path d="M8 4.5V8l2.5 1.6" />
    </>
  ),
  close: <path d="M4 4l8 8M12 4l-8 8" />,
};

export function Icon({
  name,
  size = 14,
  color,
  class: cls,
  style,
}: {
  name: IconName;
  size?: number;
  color?: string;
  class?: string;
  style?: JSX.CSSProperties;
}) {
  return (
    <svg
      class={cls ? `icon ${cls}` : 'icon'}
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      stroke-width="1.4"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      style={color ? { color, ...style } : style}
    >
      {PATHS[name]}
    </svg>
  );
}

/** The product emblem: a bay of three rounded blocks. */
export function Emblem({ size }: { size: number }) {
  return (
    <svg class="emblem" width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <rect x="2" y="2" width="17" height="28" rx="3.5" fill="#0a84ff" />
      <rect x="21" y="2" width="9" height="13" rx="3" fill="#ff9f0a" />
      <rect x="21" y="17" width="9" height="13" rx="3" fill="#30d158" />
    </svg>
  );
}
