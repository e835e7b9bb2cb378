// The About panel: what Quillbay is, its version, and where to report a problem.
import { openUrl } from '../commands';
import { Emblem } from '../kit/icons';
import { Modal } from '../kit/Modal';
import type { PlatformWords } from '../platform';
import { APP_VERSION } from '../version';

// Build settings, so a fork can point them elsewhere without touching the code.
const env = import.meta.env as Record<string, string | undefined>;
const ISSUES_URL = (env.VITE_QUILLBAY_ISSUES_URL || 'https://github.com/quillbay/quillbay/issues').replace(/\/+$/, '');
const AUTHOR_NAME = env.VITE_QUILLBAY_AUTHOR || 'The Quillbay developers';
const AUTHOR_LINKS: { label: string; url: string }[] = (
  env.VITE_QUILLBAY_AUTHOR_LINKS || 'GitHub|https://github.com/quillbay'
)
  .split(',')
  .map((pair) => pair.split('|'))
  .filter((p) => p.length === 2 && p[1])
  .map(([label, url]) => ({ label: label.trim(), url: url.trim() }));

function issueBody(version: string): string {
  return ['**What happened**', '', '', '**What you expected**', '', '', '---', `App version: ${version}`].join('\n');
}

export function AboutPanel({ words, onClose }: { words: PlatformWords; onClose: () => void }) {
  return (
    <Modal backdropClass="overlay about-backdrop" cardClass="about-card" label="About Quillbay" onClose={onClose}>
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
        Four views in one window: a map of everything on disk, an inventory of what your applications really cost,
        the caches and build output that developer tools leave behind, and live readings from the machine itself.
      </p>
      <ul class="about-list">
        <li>
          <b>Storage</b>: a fast scan of every file, exact totals per file type, zoom and filter, reveal or trash
        </li>
        <li>
          <b>Apps</b>: every {words.appFolder.own} plus the support files it left behind, removed together and only ever to the{' '}
          {words.trash}
        </li>
        <li>
          <b>Dev</b>: the package caches, toolchains and build output of your projects, cleaned only ever to the{' '}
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
    </Modal>
  );
}
