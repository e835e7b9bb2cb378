// A call repeated on a timer for as long as something is shown. A tick that finds the previous call
// still running is skipped, not queued, so a slow core never gets a backlog from the page. While the
// window or tab is hidden the timer stops; on showing again it reads at once (when a tick is due)
// and goes on from there, without making up the readings it missed.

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

/** Whether the page is hidden, and word when that changes; the document's by default. */
export interface Visibility {
  hidden(): boolean;
  /** Calls `changed` on every change until the returned function runs. */
  watch(changed: () => void): () => void;
}

const ALWAYS_SHOWN: Visibility = { hidden: () => false, watch: () => () => {} };

export function documentVisibility(): Visibility {
  if (typeof document === 'undefined') return ALWAYS_SHOWN;
  return {
    hidden: () => document.visibilityState === 'hidden',
    watch: (changed) => {
      document.addEventListener('visibilitychange', changed);
      return () => document.removeEventListener('visibilitychange', changed);
    },
  };
}

/**
 * Calls at once and every `ms` until the returned stop runs, only while the page is shown. With
 * `dropLate` an answer that comes after the stop is not delivered; without it, a call already out
 * still counts.
 */
export function startPolling<T>({
  ms,
  mark,
  call,
  deliver,
  dropLate = true,
  visibility = documentVisibility(),
  now = () => Date.now(),
}: {
  ms: number;
  mark: InFlight;
  call: () => Promise<T>;
  deliver: (o: Outcome<T>) => void;
  dropLate?: boolean;
  visibility?: Visibility;
  now?: () => number;
}): () => void {
  let live = true;
  let running = false;
  let delay: ReturnType<typeof setTimeout> | undefined;
  let every: ReturnType<typeof setInterval> | undefined;
  let last = -Infinity;
  const tick = () => {
    last = now();
    callOnce(mark, call, (o) => {
      if (live || !dropLate) deliver(o);
    });
  };
  const pause = () => {
    running = false;
    clearTimeout(delay);
    clearInterval(every);
    delay = every = undefined;
  };
  const resume = () => {
    if (running) return;
    running = true;
    // Shown and hidden many times a second still reads at most once per period.
    const wait = Math.max(0, last + ms - now());
    const go = () => {
      delay = undefined;
      tick();
      every = setInterval(tick, ms);
    };
    if (wait === 0) go();
    else delay = setTimeout(go, wait);
  };
  const follow = () => (visibility.hidden() ? pause() : resume());
  const unwatch = visibility.watch(follow);
  follow();
  return () => {
    live = false;
    unwatch();
    pause();
  };
}
