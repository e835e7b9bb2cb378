// Words that differ by platform. The core names its platform once, before the first paint.

export type PlatformId = 'windows' | 'linux' | 'other';

export interface PlatformWords {
  id: PlatformId;
  isWindows: boolean;
  device: string;
  /** Starts labels ("Scan Full Computer"). */
  machine: string;
  /** Stands inside sentences ("every file on the computer"). */
  machineInText: string;
  os: string;
  trash: string;
  trashVerb: string;
  fileManager: string;
  processViewer: string;
  energyLabel: string;
  findKey: string;
  /** What keeps a system application in place, for the Apps view: the words for one that is
   *  part of the system, and for each other reason the core gives. */
  systemApps: SystemAppWords & { include: string; reasons: Partial<Record<SystemReason, SystemAppWords>> };
  /** What an application's own files are called: a hand-installed one's folder, and what a
   *  package manager installed. */
  appFolder: AppFolderWords;
}

/** Why the core lists an application as the system's (its `system_reason`). */
export type SystemReason = 'os' | 'update' | 'component' | 'hidden' | 'packaged';

export interface AppFolderWords {
  folder: string;
  package: string;
  /** Where the listed applications' sizes are, after "{size} in ". */
  many: string;
  /** The stage's sub-title for an application the system knows no identifier of. */
  noId: string;
  /** The sidebar's line while the first listing runs. */
  reading: string;
  /** What the detail shows besides the support files: "see its {this}". */
  own: string;
}

export interface SystemAppWords {
  /** Hover text of a system application's disabled "Uninstall". */
  cantRemove: string;
  /** Sub-line of "Frees on uninstall" for a system application. */
  protectedBy: string;
  /** The banner over a system application's detail: bold lead, the rest, then (when there is
   *  one) a folder in code style, and ".". */
  bannerLead: string;
  bannerRest: string;
  bannerFolder?: string;
}

const TABLE: Record<PlatformId, Omit<PlatformWords, 'id' | 'isWindows'>> = {
  windows: {
    device: 'This PC',
    machine: 'PC',
    machineInText: 'PC',
    os: 'Windows',
    trash: 'Recycle Bin',
    trashVerb: 'Move to Recycle Bin',
    fileManager: 'File Explorer',
    processViewer: 'Task Manager',
    energyLabel: 'Processor time',
    findKey: 'Ctrl+F',
    systemApps: {
      include: 'Include parts of Windows, updates, components of other programs and packaged apps',
      cantRemove: "Applications that ship with Windows can't be removed",
      protectedBy: 'protected by Windows',
      bannerLead: 'This app ships with Windows.',
      bannerRest: " It's listed so you can see what it costs, but it can't be removed: Windows protects ",
      bannerFolder: 'C:\\Windows',
      // What is true of each other kind of entry Windows keeps apart from the programs a user
      // removes; none of them is Windows' own.
      reasons: {
        update: {
          cantRemove: 'An update goes with the program it updates',
          protectedBy: 'goes with its program',
          bannerLead: 'This is an update to another program.',
          bannerRest: " It's listed so you can see what it costs; it goes when that program is updated or removed",
        },
        component: {
          cantRemove: 'A component goes with the program it belongs to',
          protectedBy: 'goes with its program',
          bannerLead: 'This is a component of another program.',
          bannerRest: " It's listed so you can see what it costs; it goes when the program it belongs to is removed",
        },
        hidden: {
          cantRemove: 'Windows keeps this off its list of installed apps',
          protectedBy: 'goes with what installed it',
          bannerLead: 'Its installer keeps this off Windows\' list of installed apps.',
          bannerRest: " It's listed so you can see what it costs; it came with another program or feature and goes when that one is removed",
        },
        packaged: {
          cantRemove: 'Windows installs and removes packaged apps as a whole',
          protectedBy: 'removed in Settings',
          bannerLead: 'This is a packaged app.',
          bannerRest: " It's listed so you can see what it costs; Windows installs and removes it as a whole, in Settings › Apps › Installed apps",
        },
      },
    },
    appFolder: {
      folder: 'install folder',
      package: 'install folder',
      many: 'install folders',
      noId: 'not registered with Windows',
      reading: 'Reading installed applications…',
      own: 'install folder',
    },
  },
  linux: {
    device: 'This Computer',
    machine: 'Computer',
    machineInText: 'computer',
    os: 'Linux',
    trash: 'Trash',
    trashVerb: 'Move to Trash',
    fileManager: 'File Manager',
    processViewer: 'System Monitor',
    energyLabel: 'Processor time',
    findKey: 'Ctrl+F',
    systemApps: {
      include: 'Include the applications that are part of the system',
      cantRemove: "Applications that are part of the system can't be removed here",
      protectedBy: 'protected by the package manager',
      bannerLead: 'This app is part of the system.',
      bannerRest: " It's listed so you can see what it costs, but it can't be removed here: the package manager protects ",
      bannerFolder: '/usr',
      reasons: {},
    },
    appFolder: {
      folder: 'install folder',
      package: 'package',
      many: 'packages and install folders',
      noId: 'installed by hand',
      reading: 'Reading installed applications…',
      own: 'package or install folder',
    },
  },
  other: {
    device: 'This Mac',
    machine: 'Mac',
    machineInText: 'Mac',
    os: 'macOS',
    trash: 'Trash',
    trashVerb: 'Move to Trash',
    fileManager: 'Finder',
    processViewer: 'Activity Monitor',
    energyLabel: 'Energy impact',
    findKey: '⌘F',
    systemApps: {
      include: 'Include the applications that ship with macOS',
      cantRemove: "Applications that ship with macOS can't be removed",
      protectedBy: 'protected by macOS',
      bannerLead: 'This app ships with macOS.',
      bannerRest: " It's listed so you can see what it costs, but it can't be removed: macOS protects ",
      bannerFolder: '/System',
      reasons: {},
    },
    appFolder: {
      folder: 'bundle',
      package: 'bundle',
      many: 'bundles',
      noId: 'no bundle id',
      reading: 'Reading application bundles…',
      own: 'bundle',
    },
  },
};

/** What the detail says of a system application: the words for its reason, or for one that is
 *  part of the system when the reason is missing or has no words of its own here. */
export function systemAppWords(words: PlatformWords, reason: SystemReason | null | undefined): SystemAppWords {
  return (reason && words.systemApps.reasons[reason]) || words.systemApps;
}

/** Words for the core's answer to `platform`; anything unexpected (or a failure) gets the default set. */
export function platformWords(answer: unknown): PlatformWords {
  const id: PlatformId = answer === 'windows' ? 'windows' : answer === 'linux' ? 'linux' : 'other';
  return { id, isWindows: id === 'windows', ...TABLE[id] };
}
