// Words that differ by platform. The core names its platform once, before the first paint.

export type PlatformId = 'windows' | 'linux' | 'other';

export interface PlatformWords {
  id: PlatformId;
  isWindows: boolean;
  device: string;
  machine: string;
  os: string;
  trash: string;
  trashVerb: string;
  fileManager: string;
  processViewer: string;
  energyLabel: string;
  findKey: string;
}

const TABLE: Record<PlatformId, Omit<PlatformWords, 'id' | 'isWindows'>> = {
  windows: {
    device: 'This PC',
    machine: 'PC',
    os: 'Windows',
    trash: 'Recycle Bin',
    trashVerb: 'Move to Recycle Bin',
    fileManager: 'File Explorer',
    processViewer: 'Task Manager',
    energyLabel: 'Processor time',
    findKey: 'Ctrl+F',
  },
  linux: {
    device: 'This Computer',
    machine: 'Computer',
    os: 'Linux',
    trash: 'Trash',
    trashVerb: 'Move to Trash',
    fileManager: 'File Manager',
    processViewer: 'System Monitor',
    energyLabel: 'Processor time',
    findKey: 'Ctrl+F',
  },
  other: {
    device: 'This Mac',
    machine: 'Mac',
    os: 'macOS',
    trash: 'Trash',
    trashVerb: 'Move to Trash',
    fileManager: 'Finder',
    processViewer: 'Activity Monitor',
    energyLabel: 'Energy impact',
    findKey: '⌘F',
  },
};

/** Words for the core's answer to `platform`; anything unexpected (or a failure) gets the default set. */
export function platformWords(answer: unknown): PlatformWords {
  const id: PlatformId = answer === 'windows' ? 'windows' : answer === 'linux' ? 'linux' : 'other';
  return { id, isWindows: id === 'windows', ...TABLE[id] };
}
