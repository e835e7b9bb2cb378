import { beforeEach, describe, expect, it, vi } from 'vitest';
import { platformWords } from '../platform';

const confirmDialog = vi.fn<(message: string, title: string, kind?: string) => Promise<boolean>>();
const deleteToTrash = vi.fn<(paths: readonly string[]) => Promise<number>>();
vi.mock('../commands', () => ({
  confirmDialog: (...a: [string, string, string?]) => confirmDialog(...a),
  deleteToTrash: (p: readonly string[]) => deleteToTrash(p),
  errorText: (e: unknown) => String(e),
}));

const { confirmAndTrash, freedMessage } = await import('./trash');

describe('confirmAndTrash', () => {
  beforeEach(() => {
    confirmDialog.mockReset();
    deleteToTrash.mockReset();
  });

  const yes = () => Promise.resolve(true);
  it.each<[string, () => Promise<boolean>, (() => Promise<number>) | null, string[]]>([
    ['a cancelled question moves nothing and reports nothing', () => Promise.resolve(false), null, []],
    [
      'a question that fails is reported and moves nothing',
      () => Promise.reject('The dialog could not be shown'),
      null,
      ['failed: The dialog could not be shown'],
    ],
    [
      'a move that fails is reported',
      yes,
      () => Promise.reject('Could not move /r/a to the trash'),
      ['failed: Could not move /r/a to the trash'],
    ],
    ['a move reports the bytes freed', yes, () => Promise.resolve(2048), ['moved: 2048']],
  ])('%s', async (_, answer, move, expected) => {
    confirmDialog.mockImplementation(answer);
    if (move) deleteToTrash.mockImplementation(move);
    const seen: string[] = [];
    await confirmAndTrash({
      question: 'Move it?',
      paths: ['/r/a', '/r/b'],
      onMoved: (freed) => seen.push(`moved: ${freed}`),
      onFailed: (text) => seen.push(`failed: ${text}`),
    });
    expect(seen).toEqual(expected);
    expect(confirmDialog).toHaveBeenCalledWith('Move it?', 'Confirm delete', 'warning');
    expect(deleteToTrash.mock.calls).toEqual(move ? [[['/r/a', '/r/b']]] : []);
  });

  it('hands the paths to another remover under its own title, after saying it was confirmed', async () => {
    confirmDialog.mockImplementation(yes);
    const seen: string[] = [];
    await confirmAndTrash({
      question: 'Uninstall it?',
      title: 'Uninstall Zed',
      paths: ['/h/.config/zed'],
      move: async (paths) => {
        seen.push(`move: ${paths.join(',')}`);
        return 7;
      },
      onConfirmed: () => seen.push('confirmed'),
      onMoved: (freed) => seen.push(`moved: ${freed}`),
      onFailed: (text) => seen.push(`failed: ${text}`),
    });
    expect(seen).toEqual(['confirmed', 'move: /h/.config/zed', 'moved: 7']);
    expect(confirmDialog).toHaveBeenCalledWith('Uninstall it?', 'Uninstall Zed', 'warning');
    expect(deleteToTrash).not.toHaveBeenCalled();
  });

  it('words the banner for the platform', () => {
    expect(freedMessage(3 * 1024 * 1024, platformWords('windows'))).toEqual({
      kind: 'info',
      text: 'Freed 3.0 MB. Moved to the Recycle Bin.',
    });
  });
});
