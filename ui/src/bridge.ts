// The page's only way to the core. Two doors lead to the same dispatcher:
// the window's script message handler, and the loopback HTTP bridge of `quillbay serve`.
// Views never call this directly: they use the typed commands in commands.ts.

interface Pending {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

interface WebkitHandler {
  postMessage(message: unknown): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebkitHandler | undefined> };
    __quillbay?: {
      resolve(id: number, value: unknown): void;
      reject(id: number, text: unknown): void;
    };
  }
}

const TOKEN_KEY = 'quillbay.token';
const pending = new Map<number, Pending>();
let nextId = 1;

function windowHandler(): WebkitHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.quillbay;
}

/** True inside the program's own window, where dialogs and the URL opener are native. */
export function inNativeWindow(): boolean {
  return windowHandler() !== undefined;
}

// The core settles window calls by evaluating these; they must exist before the first call.
if (typeof window !== 'undefined') {
  window.__quillbay = {
    resolve(id, value) {
      const p = pending.get(id);
      pending.delete(id);
      p?.resolve(value);
    },
    reject(id, text) {
      const p = pending.get(id);
      pending.delete(id);
      p?.reject(errorText(text));
    },
  };
}

function loopbackToken(): string {
  const m = /(?:^#|&)token=([^&]*)/.exec(location.hash);
  if (m) {
    const token = decodeURIComponent(m[1]);
    try {
      sessionStorage.setItem(TOKEN_KEY, token);
    } catch {
      // Storage may be off; the fragment still works for this load.
    }
    return token;
  }
  try {
    return sessionStorage.getItem(TOKEN_KEY) ?? '';
  } catch {
    return '';
  }
}

/** Any failure value as the text the page shows, unchanged when it already is text. */
export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && 'error' in e && typeof (e as { error: unknown }).error === 'string') {
    return (e as { error: string }).error;
  }
  try {
    return JSON.stringify(e) ?? String(e);
  } catch {
    return String(e);
  }
}

async function callLoopback(cmd: string, args: Record<string, unknown>): Promise<unknown> {
  let response: Response;
  try {
    response = await fetch('/call', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Quillbay-Token': loopbackToken() },
      body: JSON.stringify({ cmd, args }),
    });
  } catch (e) {
    throw `Could not reach Quillbay: ${errorText(e)}`;
  }
  const body = await response.text();
  if (response.ok) {
    try {
      return body === '' ? null : JSON.parse(body);
    } catch {
      throw `Unexpected answer to ${cmd}`;
    }
  }
  // 422 carries the command's own error text; the door's refusals may carry one too.
  let text = '';
  try {
    const parsed = JSON.parse(body) as unknown;
    if (parsed && typeof parsed === 'object' && typeof (parsed as { error?: unknown }).error === 'string') {
      text = (parsed as { error: string }).error;
    }
  } catch {
    text = body.trim();
  }
  throw text || `Request refused (HTTP ${response.status})`;
}

/** Runs one core command. Resolves with its JSON answer; rejects with its error text. */
export function callCommand(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const handler = windowHandler();
  if (!handler) return callLoopback(cmd, args);
  return new Promise<unknown>((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    try {
      handler.postMessage({ id, cmd, args });
    } catch (e) {
      pending.delete(id);
      reject(errorText(e));
    }
  });
}
