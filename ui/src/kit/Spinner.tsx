// The turning ring that says something is under way.
export function Spinner({ small }: { small?: boolean }) {
  return <span class={small ? 'spinner small' : 'spinner'} aria-hidden="true" />;
}
