// The list of views. The frame draws one per entry, in this order; the view switch shows their
// labels; the active one is chosen by `id`. Adding a view touches one line here:
//
//   1. Make ui/src/views/<id>/ with <Name>View.tsx (a component taking ViewProps from ./viewProps and
//      drawing `<div class="view view-<id>" hidden={!active}>` with `{head}` at the top of its
//      sidebar, as views/storage/StorageView.tsx does), its hook (use<Name>.ts), its model of pure
//      rules (<id>Model.ts with <id>Model.test.ts) and its stylesheet (<id>.css, imported by the
//      view). Share what the kit has (ui/src/kit/) and call the core only through ../commands.ts,
//      adding a typed function and a reader there for each new command.
//   2. Point the view's line below at the new component, in place of EmptyView.
import type { ComponentType } from 'preact';
import type { IconName } from '../kit/icons';
import { EmptyView } from './EmptyView';
import { StorageView } from './storage/StorageView';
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
  { id: 'apps', label: 'Apps', icon: 'app', component: EmptyView },
  { id: 'dev', label: 'Dev', icon: 'developer', component: EmptyView },
  { id: 'system', label: 'System', icon: 'pulse', component: EmptyView },
] as const satisfies readonly ViewEntry[];

export type ViewId = (typeof VIEWS)[number]['id'];

/** The view shown at start. */
export const FIRST_VIEW: ViewId = VIEWS[0].id;

export type { ViewProps };
