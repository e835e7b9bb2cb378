// A reveal the program could not do is told, with its path, to whoever listens; one that worked
// is not.
import { describe, expect, it, vi } from 'vitest';

const call = vi.fn();
vi.mock('./bridge', () => ({
  callCommand: (...args: unknown[]) => call(...args),
  errorText: (e: unknown) => String(e),
  inNativeWindow: () => false,
}));

const { onRevealFailure, revealInFinder } = await import('./commands');

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('revealInFinder', () => {
  it('tells the listeners of a failure, with the path, until they stop listening', async () => {
    const heard: unknown[] = [];
    const stop = onRevealFailure((f) => heard.push(f));

    call.mockResolvedValueOnce(null);
    revealInFinder('/home/ana/ok.txt');
    await settle();
    expect(heard).toEqual([]);

    const reason = 'No file manager is installed to show /home/ana/Shared folder.';
    call.mockRejectedValueOnce(reason);
    revealInFinder('/home/ana/Shared folder/notes.txt');
    await settle();
    expect(call).toHaveBeenLastCalledWith('reveal_in_finder', { path: '/home/ana/Shared folder/notes.txt' });
    expect(heard).toEqual([{ path: '/home/ana/Shared folder/notes.txt', text: reason }]);

    stop();
    call.mockRejectedValueOnce('again');
    revealInFinder('/x');
    await settle();
    expect(heard).toHaveLength(1);
  });
});
