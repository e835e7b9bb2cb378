// A list to choose from in the sidebar and, on the stage, the chosen entry's detail with a list of
// folders to tick, reveal and send to the trash. The Apps view (applications and the files they
// hold) and the Dev view (kinds of developer files and their folders) are both drawn with these.
import './listDetail.css';
import { toChildArray, type ComponentChildren, type VNode } from 'preact';
import { formatBytes, shortenHome } from '../format';
import { Icon } from './icons';
import { Spinner } from './Spinner';
import { TickBox } from './TickBox';

/** The sidebar's scrolling list; its rows are ChooserRows and, while there are none, a status. */
export function ChooserList({ label, children }: { label: string; children?: ComponentChildren }) {
  // A list only while it holds rows: a status line alone is no list item.
  const hasRows = toChildArray(children).some((c) => typeof c === 'object' && (c as VNode).type === ChooserRow);
  return (
    <div class="sidebar-scroll chooser-list" role={hasRows ? 'list' : undefined} aria-label={label}>
      {children}
    </div>
  );
}

/** A line in place of the rows: what is being read, or why there is nothing. */
export function ChooserStatus({ spinner, children }: { spinner?: boolean; children: ComponentChildren }) {
  return (
    <div class="chooser-status">
      {spinner && <Spinner small />}
      {children}
    </div>
  );
}

/**
 * One entry: a name over a line, its size at the end (none while it is not known), a picture
 * before them if it has one.
 */
export function ChooserRow({
  chosen,
  onChoose,
  leading,
  name,
  line,
  size,
  class: cls,
}: {
  chosen: boolean;
  onChoose: () => void;
  leading?: ComponentChildren;
  name: string;
  line: string;
  size: number | null;
  /** Another class beside chooser-row, for an entry drawn apart from the rest. */
  class?: string;
}) {
  const base = cls ? `chooser-row ${cls}` : 'chooser-row';
  return (
    <div role="listitem">
      <button type="button" class={chosen ? `${base} chosen` : base} aria-current={chosen ? 'true' : undefined} onClick={onChoose}>
        {leading}
        <span class="chooser-row-text">
          <span class="chooser-row-name">{name}</span>
          <span class="chooser-row-line">{line}</span>
        </span>
        <span class="chooser-row-size">{size === null ? '' : formatBytes(size)}</span>
      </button>
    </div>
  );
}

/** The sidebar footer's two lines about the list: a count, then a figure. */
export function ListSummary({ count, sub }: { count: string; sub: string }) {
  return (
    <div class="list-summary">
      <div class="list-summary-count">{count}</div>
      <div class="list-summary-sub">{sub}</div>
    </div>
  );
}

/** The chosen entry's detail, a column of blocks of a readable width in the stage. */
export function DetailColumn({ class: cls, children }: { class?: string; children?: ComponentChildren }) {
  return <div class={cls ? `detail-column ${cls}` : 'detail-column'}>{children}</div>;
}

/** The detail's folders under a title, with links (Select all, None) at its end. */
export function TickList({
  title,
  links,
  empty,
  children,
}: {
  title: string;
  links?: ComponentChildren;
  /** Shown in place of the rows when there are none. */
  empty?: string;
  children?: ComponentChildren[];
}) {
  return (
    <section class="tick-list" aria-label={title}>
      <div class="tick-list-title">
        <span>{title}</span>
        {links && <span class="tick-list-links">{links}</span>}
      </div>
      {children && children.length > 0 ? children : empty && <div class="tick-list-empty">{empty}</div>}
    </section>
  );
}

/**
 * A folder to tick, with its size and a button that shows it in the file manager. A `disabled`
 * one can never go and is faded; a `locked` one could, but not now (its application is protected).
 */
export function TickRow({
  path,
  name,
  size,
  checked,
  disabled,
  locked,
  label,
  facts,
  note,
  factsTitle,
  home,
  revealLabel,
  onToggle,
  onReveal,
}: {
  path: string;
  name: string;
  size: number;
  checked: boolean;
  disabled?: boolean;
  locked?: boolean;
  /** The tick box's accessible name. */
  label: string;
  /** A short line of facts shown before the size (how many files, when last changed). */
  facts?: string;
  /** Why the row may not be ticked, or starts unticked. */
  note?: string;
  /** The facts' hover text (the full date behind "8 months ago"). */
  factsTitle?: string;
  home: string;
  revealLabel: string;
  onToggle: () => void;
  onReveal: (path: string) => void;
}) {
  return (
    <TickBox
      class={locked && !disabled ? 'tick-row locked' : 'tick-row'}
      checked={checked}
      disabled={disabled || locked}
      label={label}
      onChange={onToggle}
    >
      <span class="tick-row-text">
        <span class="tick-row-name">{name}</span>
        <span class="tick-row-path" title={path}>
          {shortenHome(path, home)}
        </span>
        {note && <span class="tick-row-note">{note}</span>}
      </span>
      {facts && (
        <span class="tick-row-facts" title={factsTitle}>
          {facts}
        </span>
      )}
      <span class="tick-row-size">{formatBytes(size)}</span>
      <button
        type="button"
        class="icon-btn"
        title={revealLabel}
        aria-label={revealLabel}
        onClick={(e) => {
          // Inside the row's label: a click here must not reach the tick box.
          e.preventDefault();
          e.stopPropagation();
          onReveal(path);
        }}
      >
        <Icon name="reveal" />
      </button>
    </TickBox>
  );
}
