import { beforeEach, describe, expect, it, vi } from 'vitest';
import { platformWords } from '../platform';
import type { TrashMove } from '../types';

const confirmDialog = vi.fn<(message: string, title: string, kind?: string) => Promise<boolean>>();
const moveToTrash = vi.fn<(paths: readonly string[]) => Promise<TrashMove>>();
vi.mock('../commands', () => ({
  confirmDialog: (...a: [string, string, string?]) => confirmDialog(...a),
  moveToTrash: (p: readonly string[]) => moveToTrash(p),
  errorText: (e: unknown) => String(e),
}));

const { confirmAndTrash, emptiedMessage, emptyTrashQuestion, freedMessage, undoableMessage, undoneMessage } = await import('./trash');

describe('confirmAndTrash', () => {
  beforeEach(() => {
    confirmDialog.mockReset();
    moveToTrash.mockReset();
  });

  const yes = () => Promise.resolve(true);
  const entry = { path: '/r/a', trash: '/t', name: 'a' };
  it.each<[string, () => Promise<boolean>, (() => Promise<TrashMove>) | null, string[]]>([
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
    ['a move reports the bytes freed', yes, () => Promise.resolve({ freed: 2048, moved: [] }), ['moved: 2048 (0 entries)']],
    ['a move reports the entries it made', yes, () => Promise.resolve({ freed: 5, moved: [entry] }), ['moved: 5 (1 entries)']],
  ])('%s', async (_, answer, move, expected) => {
    confirmDialog.mockImplementation(answer);
    if (move) moveToTrash.mockImplementation(move);
    const seen: string[] = [];
    await confirmAndTrash({
      question: 'Move it?',
      paths: ['/r/a', '/r/b'],
      onMoved: (freed, moved) => seen.push(`moved: ${freed} (${moved.length} entries)`),
      onFailed: (text) => seen.push(`failed: ${text}`),
    });
    expect(seen).toEqual(expected);
    expect(confirmDialog).toHaveBeenCalledWith('Move it?', 'Confirm delete', 'warning');
    expect(moveToTrash.mock.calls).toEqual(move ? [[['/r/a', '/r/b']]] : []);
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
    expect(moveToTrash).not.toHaveBeenCalled();
  });

  it('words the banner for the platform', () => {
    expect(freedMessage(3 * 1024 * 1024, platformWords('windows'))).toEqual({
      kind: 'info',
      text: 'Freed 3.0 MB. Moved to the Recycle Bin.',
    });
  });
});

describe('the trash banners', () => {
  const words = platformWords('linux');
  const a = { path: '/h/a', trash: '/h/.local/share/Trash', name: 'a' };
  const b = { path: '/h/b', trash: '/h/.local/share/Trash', name: 'b' };

  it('offers Undo only when the move named its entries, handing those back', () => {
    const freed = freedMessage(10, words);
    expect(undoableMessage(freed, [], () => {})).toBe(freed);
    const undone: unknown[] = [];
    const message = undoableMessage(freed, [a, b], (m) => undone.push(m));
    expect(message.text).toBe(freed.text);
    expect(message.action?.label).toBe('Undo');
    message.action?.run();
    expect(undone).toEqual([[a, b]]);
  });

  it.each([
    ['everything went back', { restored: ['/h/a', '/h/b'], failed: [] }, 2, 'info', 'Put back 2 items.'],
    [
      'some could not go back, each with its reason',
      { restored: ['/h/a'], failed: [{ path: '/h/b', reason: 'something else now has its name there' }] },
      2,
      'error',
      'Put back 1 of 2 items. Could not put back /h/b: something else now has its name there.',
    ],
    [
      'nothing went back',
      { restored: [], failed: [{ path: '/h/a', reason: 'it is no longer in the trash' }] },
      1,
      'error',
      'Nothing could be put back. Could not put back /h/a: it is no longer in the trash.',
    ],
  ])('after an undo: %s', (_, undone, asked, kind, text) => {
    expect(undoneMessage(undone, asked)).toEqual({ kind, text });
  });

  it('asks before emptying with the count and size, and reports what it could not delete', () => {
    expect(emptyTrashQuestion({ items: 1, bytes: 5 * 1024 * 1024, folders: [], passed_over: [] })).toBe(
      'Permanently delete 1 item (5.0 MB)? This cannot be undone.',
    );
    expect(emptiedMessage(3, 2048, [], words)).toEqual({ kind: 'info', text: 'Deleted 3 items (2.0 KB) from the Trash for good.' });
    expect(emptiedMessage(2, 0, [{ path: '/t/files/x', reason: 'Permission denied' }], platformWords('windows')).text).toBe(
      'Deleted 2 items (0 B) from the Recycle Bin for good. Could not delete /t/files/x: Permission denied.',
    );
  });
});
