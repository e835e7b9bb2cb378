// Pieces of the frame shared by every view: the sidebar head, the About link and panel.
import { useRef } from 'preact/hooks';
import { openUrl } from './bridge';
import { APP_VERSION, type ViewId } from './frame';
import { Emblem, Icon } from './icons';
import type { PlatformWords } from './platform';
import { KeyCap, Segmented } from './widgets';

const VIEWS = [
  { id: 'storage', label: 'Storage' },
  { id: 'apps', label: 'Apps' },
  { id: 'dev', label: 'Dev' },
  { id: 'system', label: 'System' },
] as const;

// Build settings, so a fork can point them elsewhere without touching the code.
const env = import.meta.env as Record<string, string | undefined>;
export const ISSUES_URL = (env.VITE_QUILLBAY_ISSUES_URL || 'https://github.com/quillbay/quillbay/issues').replace(/\/+$/, '');
export const AUTHOR_NAME = env.VITE_QUILLBAY_AUTHOR || 'The Quillbay developers';
export const AUTHOR_LINKS: { label: string; url: string }[] = (
  env.VITE_QUILLBAY_AUTHOR_LINKS || 'GitHub|https://github.com/quillbay'
)
  .split(',')
  .map((pair) => pair.split('|'))
  .filter((p) => p.length === 2 && p[1])
  .map(([label, url]) => ({ label: label.trim(), url: url.trim() }));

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
        <span class="product-name">Quillbay</span>
      </div>
      <div class="head-controls">
        <Segmented label="View" value={view} options={VIEWS} onChange={setView} />
        <button type="button" class="search-btn" onClick={onOpenSearch}>
          <Icon name="search" size={13} />
          <span class="search-btn-text">Search files</span>
          <KeyCap>{words.findKey}</KeyCap>
        </button>
      </div>
    </div>
  );
}

export function AboutLink({ onOpen }: { onOpen: () => void }) {
  return (
    <button type="button" class="about-link" onClick={onOpen}>
      <Icon name="info" size={12} />
      About
    </button>
  );
}

export function issueBody(version: string): string {
  return ['**What happened**', '', '', '**What you expected**', '', '', '---', `App version: ${version}`].join('\n');
}

export function AboutPanel({ words, onClose }: { words: PlatformWords; onClose: () => void }) {
  // A press that starts on the card and is released on the backdrop is still a click inside the card.
  const pressedBackdrop = useRef(false);
  return (
    <div
      class="overlay about-backdrop"
      onMouseDown={(e) => (pressedBackdrop.current = e.target === e.currentTarget)}
      onClick={(e) => {
        if (e.target === e.currentTarget && pressedBackdrop.current) onClose();
      }}
    >
      <div class="about-card" role="dialog" aria-modal="true" aria-label="About Quillbay">
        <button type="button" class="close-btn" aria-label="Close" title="Close" onClick={onClose}>
          ×
        </button>
        <div class="about-head">
          <Emblem size={54} />
          <div>
            <h1 class="about-title">Quillbay</h1>
            <div class="about-subtitle">Native {words.os} disk and system inspector</div>
          </div>
        </div>
        <p class="about-text">
          Three views in one window: a map of everything on disk, an inventory of what your applications really cost,
          and live readings from the machine itself.
        </p>
        <ul class="about-list">
          <li>
            <b>Storage</b>: a fast scan of every file, exact totals per file type, zoom and filter, reveal or trash
          </li>
          <li>
            <b>Apps</b>: every bundle plus the support files it left behind, removed together and only ever to the{' '}
            {words.trash}
          </li>
          <li>
            <b>System</b>: CPU, memory, network and battery, sampled once a second
          </li>
        </ul>
        <button
          type="button"
          class="btn primary"
          onClick={() => openUrl(`${ISSUES_URL}/new?body=${encodeURIComponent(issueBody(APP_VERSION))}`)}
        >
          Report an issue
        </button>
        <p class="about-note">
          Something broken or missing? Open an issue and it gets looked at. Version {APP_VERSION}.
        </p>
        <div class="about-credit">
          <span class="credit-caption">Built by</span>
          <span class="credit-name">{AUTHOR_NAME}</span>
          <span class="credit-links">
            {AUTHOR_LINKS.map((l) => (
              <button key={l.url} type="button" class="btn" onClick={() => openUrl(l.url)}>
                {l.label}
              </button>
            ))}
          </span>
        </div>
      </div>
    </div>
  );
}

export function TranslocatedNotice() {
  return (
    <div class="translocated">
      <div class="translocated-card">
        <Emblem size={54} />
        <h1>Quillbay needs to be opened from Applications</h1>
        <p>The system is running this copy from a temporary, read-only location, so it cannot work properly.</p>
        <ol>
          <li>Quit Quillbay.</li>
          <li>Drag Quillbay into your Applications folder.</li>
          <li>Open it from Applications and approve it if the system asks.</li>
          <li>Remove the copy you opened first.</li>
        </ol>
      </div>
    </div>
  );
}
