import { describe, expect, it } from 'vitest';
import { platformWords, systemAppWords } from './platform';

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
    expect(platformWords(answer).appFolder).toMatchObject({ folder, package: pkg });
  });

  // Only the other set speaks of bundles.
  it.each([
    ['windows', 'install folders', 'not registered with Windows', 'install folder'],
    ['linux', 'packages and install folders', 'installed by hand', 'package or install folder'],
    ['darwin', 'bundles', 'no bundle id', 'bundle'],
  ])('%s totals the list "in %s", names a missing id "%s" and shows an app\'s %s', (answer, many, noId, own) => {
    expect(platformWords(answer).appFolder).toMatchObject({ many, noId, own });
  });

  // Each reason says what is true of it; only a part of the system is protected by the system.
  it.each([
    ['windows', 'os', 'protected by Windows', 'This app ships with Windows.', 'C:\\Windows'],
    ['windows', null, 'protected by Windows', 'This app ships with Windows.', 'C:\\Windows'],
    ['windows', 'update', 'goes with its program', 'This is an update to another program.', undefined],
    ['windows', 'component', 'goes with its program', 'This is a component of another program.', undefined],
    ['windows', 'hidden', 'goes with what installed it', "Its installer keeps this off Windows' list of installed apps.", undefined],
    ['windows', 'packaged', 'removed in Settings', 'This is a packaged app.', undefined],
    ['linux', 'os', 'protected by the package manager', 'This app is part of the system.', '/usr'],
    ['linux', 'update', 'protected by the package manager', 'This app is part of the system.', '/usr'],
  ] as const)('%s says of a system app for reason %s: %s', (answer, reason, protectedBy, bannerLead, bannerFolder) => {
    const w = systemAppWords(platformWords(answer), reason);
    expect(w).toMatchObject({ protectedBy, bannerLead });
    expect(w.bannerFolder).toBe(bannerFolder);
    if (reason !== 'os' && reason !== null && answer === 'windows') {
      expect(`${w.bannerLead}${w.bannerRest}${w.cantRemove}`).not.toMatch(/ships with|protects/);
    }
  });
});
