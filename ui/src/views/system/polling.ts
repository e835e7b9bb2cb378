// A call repeated on a timer for as long as something is shown. A tick that finds the previous call
// still running is skipped, not queued, so a slow core never gets a backlog from the page.

/** Whether a call of one kind is running; outlives a stop, so a restart sees a call still out. */
export interface InFlight {
  busy: boolean;
}

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: unknown };

/** Runs `call` through `mark`: nothing when one is out already, else delivers its outcome. */
export function callOnce<T>(mark: InFlight, call: () => Promise<T>, deliver: (o: Outcome<T>) => void): void {
  if (mark.busy) return;
  mark.busy = true;
  call()
    .then(
      (value) => deliver({ ok: true, value }),
      (error: unknown) => deliver({ ok: false, error }),
    )
    .finally(() => (mark.busy = false));
}

/**
 * Calls at once and every `ms` until the returned stop runs. With `dropLate` an answer that comes
 * after the stop is not delivered; without it, a call already out still counts.
 */
export function startPolling<T>({
  ms,
  mark,
  call,
  deliver,
  dropLate = true,
}: {
  ms: number;
  mark: InFlight;
  call: () => Promise<T>;
  deliver: (o: Outcome<T>) => void;
  dropLate?: boolean;
}): () => void {
  let live = true;
  const tick = () =>
    callOnce(mark, call, (o) => {
      if (live || !dropLate) deliver(o);
    });
  tick();
  const timer = setInterval(tick, ms);
  return () => {
    live = false;
    clearInterval(timer);
  };
}
