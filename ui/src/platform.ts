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
  /** What keeps a system application in place, for the Apps view. */
  systemApps: SystemAppWords;
  /** What an application's own files are called: a hand-installed one's folder, and what a
   *  package manager installed. */
  appFolder: { folder: string; package: string };
}

export interface SystemAppWords {
  /** Hover text of the "System" chip. */
  include: string;
  /** Hover text of a system application's disabled "Uninstall". */
  cantRemove: string;
  /** Sub-line of "Frees on uninstall" for a system application. */
  protectedBy: string;
  /** The banner over a system application's detail: bold lead, the rest, then a folder in code style and ".". */
  bannerLead: string;
  bannerRest: string;
  bannerFolder: string;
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
      include: 'Include the applications that ship with Windows',
      cantRemove: "Applications that ship with Windows can't be removed",
      protectedBy: 'protected by Windows',
      bannerLead: 'This app ships with Windows.',
      bannerRest: " It's listed so you can see what it costs, but it can't be removed: Windows protects ",
      bannerFolder: 'C:\\Windows',
    },
    appFolder: { folder: 'install folder', package: 'install folder' },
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
    },
    appFolder: { folder: 'install folder', package: 'package' },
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
    },
    appFolder: { folder: 'bundle', package: 'bundle' },
  },
};

/** Words for the core's answer to `platform`; anything unexpected (or a failure) gets the default set. */
export function platformWords(answer: unknown): PlatformWords {
  const id: PlatformId = answer === 'windows' ? 'windows' : answer === 'linux' ? 'linux' : 'other';
  return { id, isWindows: id === 'windows', ...TABLE[id] };
}
