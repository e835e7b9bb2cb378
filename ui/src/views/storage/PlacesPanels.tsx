// Before a scan (or when asked for): where to start, and a few tips.
import { useEffect, useState } from 'preact/hooks';
import { userFolders } from '../../commands';
import { Icon, type IconName } from '../../kit/icons';
import { KeyCap } from '../../kit/KeyCap';
import { Panel } from '../../kit/Panel';
import type { PlatformWords } from '../../platform';
import type { ViewId } from '../viewProps';
import type { UserFolders } from '../../types';
import { placesFor, placeTargets } from './storageModel';

export function PlacesPanels({
  words,
  home,
  scanning,
  hasScan,
  onScan,
  onBack,
  onOpenSearch,
  setView,
}: {
  words: PlatformWords;
  home: string;
  scanning: boolean;
  /** A scan is there to go back to. */
  hasScan: boolean;
  onScan: (path: string) => void;
  onBack: () => void;
  onOpenSearch: () => void;
  setView: (view: ViewId) => void;
}) {
  const disabled = home === '' || scanning;
  // Asked each time the list shows, so a folder made meanwhile (the Trash, say) is offered. The
  // desktop's user folders are a Linux notion; elsewhere the places stay below the home.
  const [folders, setFolders] = useState<UserFolders | null>(null);
  useEffect(() => {
    if (words.id !== 'linux') return;
    let live = true;
    userFolders().then(
      (f) => live && setFolders(f),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [words.id]);
  return (
    <>
      {hasScan && (
        <button type="button" class="strip-btn" onClick={onBack}>
          <Icon name="back" size={13} />
          Back to this scan
        </button>
      )}
      <Panel title="Start somewhere">
        <div class="places">
          <PlaceRow icon="home" label="Home folder" hint="everything you own" disabled={disabled} onClick={() => onScan(home)} />
          {placeTargets(placesFor(words.id), home, folders).map((p) => (
            <PlaceRow
              key={p.rel}
              icon={p.icon}
              label={p.label}
              hint={p.hint}
              title={p.missing ? `${p.path} is not there` : p.path}
              disabled={disabled || p.missing}
              onClick={() => onScan(p.path)}
            />
          ))}
        </div>
      </Panel>
      <Panel title="Good to know">
        <ul class="tips">
          <li>
            <KeyCap>Double-click</KeyCap> a tile to zoom into that folder.
          </li>
          <li>
            <KeyCap>Esc</KeyCap> goes back up a level.
          </li>
          <li>
            <KeyCap>{words.findKey}</KeyCap> searches every file on the {words.machineInText}.{' '}
            <button type="button" class="link-btn" onClick={onOpenSearch}>
              Try it
            </button>
          </li>
          <li>
            Chasing build caches?{' '}
            <button type="button" class="link-btn" onClick={() => setView('dev')}>
              Dev finds them
            </button>
          </li>
          <li>
            Removing an app?{' '}
            <button type="button" class="link-btn" onClick={() => setView('apps')}>
              Apps takes the leftovers too
            </button>
          </li>
        </ul>
      </Panel>
    </>
  );
}

function PlaceRow({
  icon,
  label,
  hint,
  title,
  disabled,
  onClick,
}: {
  icon: IconName;
  label: string;
  hint?: string;
  title?: string;
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <button type="button" class="place" title={title} disabled={disabled} onClick={onClick}>
      <Icon name={icon} size={15} class="place-icon" />
      <span class="place-text">
        <span class="place-label">{label}</span>
        {hint && <span class="place-hint">{hint}</span>}
      </span>
      <span class="place-chevron" aria-hidden="true">
        ›
      </span>
    </button>
  );
}
