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

  it.each([
    ['windows', 'PC', 'PC'],
    ['linux', 'Computer', 'computer'],
    ['darwin', 'Mac', 'Mac'],
  ])('%s starts labels with %s and says %s inside sentences', (answer, machine, machineInText) => {
    expect(platformWords(answer)).toMatchObject({ machine, machineInText });
  });

  it.each([
    ['windows', 'protected by Windows', 'C:\\Windows', "Applications that ship with Windows can't be removed"],
    ['linux', 'protected by the package manager', '/usr', "Applications that are part of the system can't be removed here"],
    ['darwin', 'protected by macOS', '/System', "Applications that ship with macOS can't be removed"],
  ])('%s names what protects a system application', (answer, protectedBy, bannerFolder, cantRemove) => {
    expect(platformWords(answer).systemApps).toMatchObject({ protectedBy, bannerFolder, cantRemove });
  });

  it.each([
    ['windows', 'install folder', 'install folder'],
    ['linux', 'install folder', 'package'],
    ['darwin', 'bundle', 'bundle'],
  ])("%s calls an app's own files its %s, or %s when a package manager installed it", (answer, folder, pkg) => {
    expect(platformWords(answer).appFolder).toEqual({ folder, package: pkg });
  });
});
