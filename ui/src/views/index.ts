// The list of views. The frame draws one per entry, in this order, and shows the one whose `id` is
// chosen; the view switch shows their labels. Adding a view (see ui/README.md):
//
//   1. Make ui/src/views/<id>/ with <Name>View.tsx (takes ViewProps; draws
//      `<div class="view view-<id>" hidden={!active}>` with `{head}` at the top of its sidebar and
//      <AboutLink> at its foot, as storage/StorageView.tsx does), use<Name>.ts (its state and calls),
//      <id>Model.ts + <id>Model.test.ts (pure rules) and <id>.css (imported by the view). Call the
//      core only through ../commands.ts, adding a typed function and a reader per new command.
//   2. Add the view's line below. Nothing else in the frame changes.
import type { ComponentType } from 'preact';
import type { IconName } from '../kit/icons';
import { AppsView } from './apps/AppsView';
import { DevView } from './dev/DevView';
import { StorageView } from './storage/StorageView';
import { SystemView } from './system/SystemView';
import type { ViewProps } from './viewProps';

export interface ViewEntry {
  id: string;
  /** Shown in the view switch. */
  label: string;
  /** The picture that stands for the view wherever one is drawn (the switch shows labels only). */
  icon: IconName;
  component: ComponentType<ViewProps>;
}

export const VIEWS = [
  { id: 'storage', label: 'Storage', icon: 'disk', component: StorageView },
  { id: 'apps', label: 'Apps', icon: 'app', component: AppsView },
  { id: 'dev', label: 'Dev', icon: 'developer', component: DevView },
  { id: 'system', label: 'System', icon: 'pulse', component: SystemView },
] as const satisfies readonly ViewEntry[];

export type ViewId = (typeof VIEWS)[number]['id'];

/** The view shown at start. */
export const FIRST_VIEW: ViewId = VIEWS[0].id;

export type { ViewProps };
