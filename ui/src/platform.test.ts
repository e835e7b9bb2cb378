import { describe, expect, it } from 'vitest';
import { platformWords } from './platform';

describe('platformWords', () => {
  it.each([
    ['windows', 'Recycle Bin', 'File Explorer', 'PC', 'Ctrl+F', true],
    ['linux', 'Trash', 'File Manager', 'Computer', 'Ctrl+F', false],
    ['darwin', 'Trash', 'Finder', 'Mac', '⌘F', false],
    // A failed `platform` call reaches here as null and must still draw a page.
    [null, 'Trash', 'Finder', 'Mac', '⌘F', false],
    ['Windows', 'Trash', 'Finder', 'Mac', '⌘F', false],
  ])('%s names the bin %s and the file manager %s', (answer, trash, fileManager, machine, findKey, isWindows) => {
    expect(platformWords(answer)).toMatchObject({ trash, fileManager, machine, findKey, isWindows });
  });
});
