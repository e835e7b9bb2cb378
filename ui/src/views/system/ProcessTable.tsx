// A table of processes with a figure each, and Quit, Force or "protected" at the end of each row.
import { Icon } from '../../kit/icons';
import type { PlatformWords } from '../../platform';
import { protectedTitle, rowAction, type TableRow } from './systemModel';

export function ProcessTable({
  rows,
  metricLabel,
  secondaryLabel,
  wideSecondary,
  color,
  empty,
  asked,
  words,
  onQuit,
}: {
  rows: readonly TableRow[];
  metricLabel: string;
  secondaryLabel?: string;
  /** The secondary figure is a long one (two totals), and its column is made wide enough. */
  wideSecondary?: boolean;
  color: string;
  empty: string;
  asked: ReadonlySet<number>;
  words: PlatformWords;
  onQuit: (row: TableRow, force: boolean) => void;
}) {
  if (rows.length === 0) return <div class="sys-table-empty">{empty}</div>;
  return (
    <table class={wideSecondary ? 'sys-table wide-secondary' : 'sys-table'}>
      <thead>
        <tr>
          <th>Process</th>
          <th class="sys-col-pid">PID</th>
          <th class="sys-col-metric">{metricLabel}</th>
          {secondaryLabel && <th class="sys-col-secondary">{secondaryLabel}</th>}
          <th class="sys-col-action">
            <span class="sr-only">Action</span>
          </th>
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => {
          const action = rowAction(r, asked);
          return (
            <tr key={r.pid}>
              <td class="sys-proc-name" title={r.user ? `Owner: ${r.user}` : undefined}>
                {r.name}
              </td>
              <td class="sys-proc-pid">{r.pid}</td>
              <td class="sys-proc-metric">
                <span>{r.metric}</span>
                <span class="sys-proc-bar" style={{ width: `${Math.min(100, Math.max(0, r.share * 100))}%`, background: color }} />
              </td>
              {secondaryLabel && <td class="sys-proc-secondary">{r.secondary}</td>}
              <td class="sys-proc-action">
                {action === 'protected' ? (
                  <span class="sys-protected" title={protectedTitle(r.name, words, r.helper)}>
                    protected
                  </span>
                ) : action === 'force' ? (
                  <button type="button" class="sys-quit force" title="It ignored the request to quit. Force it to stop" aria-label={`Force ${r.name} to stop`} onClick={() => onQuit(r, true)}>
                    Force
                  </button>
                ) : (
                  <button type="button" class="sys-quit" title="Ask this process to quit" aria-label={`Quit ${r.name}`} onClick={() => onQuit(r, false)}>
                    <Icon name="trash" size={11} />
                    Quit
                  </button>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
