/**
 * Runs `read` each time it is called and hands only the newest call's answer to `apply` (null on a
 * failure): an older answer that arrives late must not undo a newer one.
 */
export function latestOnly<T>(read: () => Promise<T>, apply: (answer: T | null) => void): () => void {
  let seq = 0;
  return () => {
    const mine = ++seq;
    read().then(
      (answer) => mine === seq && apply(answer),
      () => mine === seq && apply(null),
    );
  };
}
