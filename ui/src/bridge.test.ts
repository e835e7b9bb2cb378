import { afterEach, describe, expect, it, vi } from 'vitest';

type Bridge = typeof import('./bridge');
type Commands = typeof import('./commands');

/**
 * Loads the bridge, and the commands over it, in a fake page: a location fragment, session storage,
 * and optionally the window's handler.
 */
async function loadBridge(opts: { hash?: string; stored?: string; handler?: (m: unknown) => void } = {}): Promise<{
  bridge: Bridge;
  commands: Commands;
  win: Record<string, unknown>;
  storage: Map<string, string>;
}> {
  vi.resetModules();
  const storage = new Map<string, string>(opts.stored ? [['quillbay.token', opts.stored]] : []);
  const win: Record<string, unknown> = {
    confirm: vi.fn(() => true),
    prompt: vi.fn(() => '  /tmp/x  '),
    open: vi.fn(),
  };
  if (opts.handler) win.webkit = { messageHandlers: { quillbay: { postMessage: opts.handler } } };
  vi.stubGlobal('window', win);
  vi.stubGlobal('location', { hash: opts.hash ?? '' });
  vi.stubGlobal('sessionStorage', {
    getItem: (k: string) => storage.get(k) ?? null,
    setItem: (k: string, v: string) => storage.set(k, v),
  });
  return { bridge: await import('./bridge'), commands: await import('./commands'), win, storage };
}

function reply(status: number, body: string) {
  return vi.fn(async (_url: string, _init: RequestInit) => new Response(body, { status }));
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('the loopback door', () => {
  it('posts the command with the token from the fragment and keeps the token for reloads', async () => {
    const { bridge, storage } = await loadBridge({ hash: '#token=abc123' });
    const fetch = reply(200, '{"a":1}');
    vi.stubGlobal('fetch', fetch);
    await expect(bridge.callCommand('scan_directory', { path: '/x' })).resolves.toEqual({ a: 1 });
    const [url, init] = fetch.mock.calls[0];
    expect(url).toBe('/call');
    expect(init.method).toBe('POST');
    expect((init.headers as Record<string, string>)['X-Quillbay-Token']).toBe('abc123');
    expect(JSON.parse(init.body as string)).toEqual({ cmd: 'scan_directory', args: { path: '/x' } });
    expect(storage.get('quillbay.token')).toBe('abc123');
  });

  it('falls back to the stored token when the fragment is gone', async () => {
    const { bridge } = await loadBridge({ stored: 'kept' });
    const fetch = reply(200, 'null');
    vi.stubGlobal('fetch', fetch);
    await expect(bridge.callCommand('platform')).resolves.toBeNull();
    expect((fetch.mock.calls[0][1].headers as Record<string, string>)['X-Quillbay-Token']).toBe('kept');
    expect(JSON.parse(fetch.mock.calls[0][1].body as string).args).toEqual({});
  });

  it.each([
    [422, '{"error":"Path does not exist: /nope"}', 'Path does not exist: /nope'],
    [401, '{"error":"Missing or wrong token"}', 'Missing or wrong token'],
    [403, '', 'Request refused (HTTP 403)'],
    [413, 'Body too large', 'Body too large'],
  ])('rejects an answer of status %d with its text', async (status, body, text) => {
    const { bridge } = await loadBridge({ hash: '#token=t' });
    vi.stubGlobal('fetch', reply(status, body));
    await expect(bridge.callCommand('scan_directory', { path: '/nope' })).rejects.toBe(text);
  });

  it('answers dialogs and links in the page itself', async () => {
    const { commands, win } = await loadBridge({ hash: '#token=t' });
    const fetch = reply(200, 'null');
    vi.stubGlobal('fetch', fetch);
    await expect(commands.confirmDialog('Move it?', 'Confirm delete')).resolves.toBe(true);
    expect(win.confirm).toHaveBeenCalledWith('Move it?');
    await expect(commands.pickFolder()).resolves.toBe('/tmp/x');
    (win.prompt as ReturnType<typeof vi.fn>).mockReturnValueOnce(null);
    await expect(commands.pickFolder()).resolves.toBeNull();
    commands.openUrl('https://example.org/');
    expect(win.open).toHaveBeenCalledWith('https://example.org/', '_blank', 'noopener');
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('the window door', () => {
  it('settles each call by its id, whatever order the answers come in', async () => {
    const posted: { id: number; cmd: string; args: unknown }[] = [];
    const { bridge, win } = await loadBridge({ handler: (m) => posted.push(m as (typeof posted)[0]) });
    const first = bridge.callCommand('home_dir');
    const second = bridge.callCommand('scan_directory', { path: '/x' });
    expect(posted.map((p) => p.cmd)).toEqual(['home_dir', 'scan_directory']);
    expect(posted[0].id).not.toBe(posted[1].id);
    const settle = win.__quillbay as { resolve(id: number, v: unknown): void; reject(id: number, t: unknown): void };
    settle.reject(posted[1].id, 'Failed to scan: /x');
    settle.resolve(posted[0].id, '/home/ann');
    await expect(first).resolves.toBe('/home/ann');
    await expect(second).rejects.toBe('Failed to scan: /x');
  });

  it('uses the native dialog and confirms only on "Ok"', async () => {
    const posted: { id: number; cmd: string; args: Record<string, unknown> }[] = [];
    const { commands, win } = await loadBridge({ handler: (m) => posted.push(m as (typeof posted)[0]) });
    const settle = win.__quillbay as { resolve(id: number, v: unknown): void };
    const yes = commands.confirmDialog('Move it?', 'Confirm delete');
    expect(posted[0]).toMatchObject({
      cmd: 'plugin:dialog|message',
      args: { message: 'Move it?', title: 'Confirm delete', kind: 'warning', buttons: 'OkCancel' },
    });
    settle.resolve(posted[0].id, 'Ok');
    await expect(yes).resolves.toBe(true);
    const no = commands.confirmDialog('Move it?', 'Confirm delete');
    settle.resolve(posted[1].id, 'Cancel');
    await expect(no).resolves.toBe(false);

    const folder = commands.pickFolder();
    expect(posted[2]).toMatchObject({ cmd: 'plugin:dialog|open', args: { options: { directory: true, multiple: false } } });
    settle.resolve(posted[2].id, null);
    await expect(folder).resolves.toBeNull();
    expect(win.confirm).not.toHaveBeenCalled();
  });
});
