// The list of views. The frame draws one per entry, in this order, and shows the one whose `id` is
// chosen; the view switch shows their labels. Adding a view (see ui/README.md):
//
//   1. Make ui/src/views/<id>/ with <Name>View.tsx (takes ViewProps; draws
//      `<div class="view view-<id>" hidden={!active}>` with `{head}` at the top of its sidebar and
//      <AboutLink> at its foot, as storage/StorageView.tsx does), <id>State.ts + its test (the
//      state as a pure reducer), use<Name>.ts (the calls, dispatching to it), <id>Model.ts +
//      <id>Model.test.ts (pure rules) and <id>.css (imported by the view). Call the core only
//      through ../commands.ts, adding a typed function and a reader per new command.
//   2. Add its id to VIEW_IDS in viewProps.ts, where it takes its place in the switch, and its line
//      below (the build fails until both are there). Nothing else in the frame changes.
import type { ComponentType } from 'preact';
import type { IconName } from '../kit/icons';
import { AppsView } from './apps/AppsView';
import { DevView } from './dev/DevView';
import { StorageView } from './storage/StorageView';
import { SystemView } from './system/SystemView';
import { VIEW_IDS, type ViewId, type ViewProps } from './viewProps';

export interface ViewEntry {
  id: ViewId;
  /** Shown in the view switch. */
  label: string;
  /** The picture that stands for the view wherever one is drawn (the switch shows labels only). */
  icon: IconName;
  component: ComponentType<ViewProps>;
}

const ENTRIES: Record<ViewId, Omit<ViewEntry, 'id'>> = {
  storage: { label: 'Storage', icon: 'disk', component: StorageView },
  apps: { label: 'Apps', icon: 'app', component: AppsView },
  dev: { label: 'Dev', icon: 'developer', component: DevView },
  system: { label: 'System', icon: 'pulse', component: SystemView },
};

export const VIEWS: readonly ViewEntry[] = VIEW_IDS.map((id) => ({ id, ...ENTRIES[id] }));

/** The view shown at start. */
export const FIRST_VIEW: ViewId = VIEW_IDS[0];

export type { ViewId, ViewProps };
