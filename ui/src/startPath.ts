// A folder given on the command line (`quillbay PATH`, `quillbay serve PATH`) arrives in the
// address's fragment as `path=…`, next to the loopback token. The Storage view scans it once, as
// if it had been chosen with Choose Folder.

/** The start folder in a fragment such as `#token=…&path=%2Fhome%2Fa`, or null. */
export function startPathIn(hash: string): string | null {
  const m = /(?:^#|&)path=([^&]*)/.exec(hash);
  if (!m || m[1] === '') return null;
  try {
    return decodeURIComponent(m[1]);
  } catch {
    return null; // not valid percent-encoded UTF-8: nothing the scan could be asked for
  }
}

let taken = false;

/** The start folder the first time it is asked for, null afterwards (a view mounted again, or a
 *  second reader, never scans it twice). */
export function takeStartPath(): string | null {
  if (taken || typeof location === 'undefined') return null;
  taken = true;
  return startPathIn(location.hash);
}
