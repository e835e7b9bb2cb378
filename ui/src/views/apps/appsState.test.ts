import { describe, expect, it } from 'vitest';
import type { AppDetail, AppInfo, RelatedPath } from '../../types';
import { appsReducer, iconKeys, INITIAL_APPS, type AppsAction, type AppsData } from './appsState';
import { LEFT_BEHIND } from './managedModel';

const app = (name: string, extra: Partial<AppInfo> = {}): AppInfo => ({
  name,
  path: `/opt/${name}`,
  bundle_id: '',
  version: '1.0',
  size: 100,
  file_count: 1,
  system: false,
  system_reason: null,
  modified: 0,
  source: '',
  ...extra,
});
const related = (path: string, removable = true): RelatedPath => ({ path, kind: 'Cache', size: 10, file_count: 1, removable });

const zed = app('zed');
const vim = app('vim', { path: '', bundle_id: 'vim' });
const detail: AppDetail = {
  app: zed,
  related: [related('/h/.config/zed'), related('/var/lib/zed', false), related('/h/.cache/zed')],
  total_size: 130,
  remove_with: null,
};

const run = (actions: AppsAction[], from: AppsData = INITIAL_APPS) => actions.reduce(appsReducer, from);
const listed = run([{ type: 'listStarted' }, { type: 'listed', apps: [zed, vim] }, { type: 'listEnded' }]);
const shown = run([{ type: 'chosen', key: '/opt/zed' }, { type: 'detail', detail }, { type: 'detailEnded' }], listed);

describe('the icons asked for', () => {
  it.each<[string, AppInfo[], string[]]>([
    ['every application by its key, in listing order', [zed, vim], ['/opt/zed', 'vim']],
    // The core cannot place one without path or id, and every such one would share the key "".
    ['none for an application with neither path nor id', [zed, app('ghost', { path: '', bundle_id: '' })], ['/opt/zed']],
    ['none for an empty listing', [], []],
  ])('%s', (_, apps, keys) => {
    expect(iconKeys(apps)).toEqual(keys);
  });
});

describe('the listing', () => {
  it.each<[string, AppsAction[], Partial<AppsData>]>([
    ['busy while it is read, clearing an old banner', [{ type: 'message', message: { kind: 'error', text: 'x' } }, { type: 'listStarted' }], { loading: true, message: null }],
    ['shown when it comes', [{ type: 'listStarted' }, { type: 'listed', apps: [zed] }, { type: 'listEnded' }], { loading: false, apps: [zed] }],
    ['a failure leaves no listing', [{ type: 'listStarted' }, { type: 'listEnded' }], { loading: false, apps: null }],
    ['System toggles', [{ type: 'toggleSystem' }, { type: 'toggleSystem' }, { type: 'toggleSystem' }], { includeSystem: true }],
  ])('%s', (_, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });
});

describe('the chosen application', () => {
  it.each<[string, AppsData, AppsAction[], Partial<AppsData>]>([
    ['a choice waits for its detail', listed, [{ type: 'chosen', key: '/opt/zed' }], { chosen: '/opt/zed', detail: null, detailLoading: true }],
    ['its detail ticks every removable location', listed, [{ type: 'chosen', key: '/opt/zed' }, { type: 'detail', detail }], { detail, ticked: new Set(['/h/.config/zed', '/h/.cache/zed']) }],
    ['an application without a key shows no detail and waits for none', shown, [{ type: 'chosen', key: '' }], { chosen: '', detail: null, detailLoading: false }],
    ['choosing the shown one again changes nothing', shown, [{ type: 'chosen', key: '/opt/zed' }], { detail, detailLoading: false }],
    ['another choice lets go of the shown detail', shown, [{ type: 'chosen', key: 'vim' }], { chosen: 'vim', detail: null, detailLoading: true }],
    ['a tick comes off and goes back on', shown, [{ type: 'toggleTick', path: '/h/.cache/zed' }], { ticked: new Set(['/h/.config/zed']) }],
    ['None unticks all', shown, [{ type: 'selectNone' }], { ticked: new Set() }],
    ['Select all ticks the removable ones only', shown, [{ type: 'selectNone' }, { type: 'selectAll' }], { ticked: new Set(['/h/.config/zed', '/h/.cache/zed']) }],
    ['Select all without a detail does nothing', listed, [{ type: 'selectAll' }], { ticked: new Set() }],
    // The "Left behind" entry has no application behind it.
    ['the Left behind entry shows no detail and waits for none', shown, [{ type: 'chosen', key: LEFT_BEHIND }], { chosen: LEFT_BEHIND, detail: null, detailLoading: false }],
    // Its leftovers went, the application stays: the same choice, read again.
    ['a detail asked for again lets go of the old one', shown, [{ type: 'detailAgain' }], { chosen: '/opt/zed', detail: null, detailLoading: true }],
    ['the detail read again ticks afresh', shown, [{ type: 'selectNone' }, { type: 'detailAgain' }, { type: 'detail', detail }, { type: 'detailEnded' }], { detail, detailLoading: false, ticked: new Set(['/h/.config/zed', '/h/.cache/zed']) }],
    ['the software manager, once told, stays through other choices', listed, [{ type: 'manager', manager: { id: 'org.gnome.Software', name: 'Software' } }, { type: 'chosen', key: 'vim' }], { manager: { id: 'org.gnome.Software', name: 'Software' } }],
  ])('%s', (_, from, actions, expected) => {
    expect(run(actions, from)).toMatchObject(expected);
  });
});

describe('the uninstall', () => {
  it('takes the application out of the listing and lets go of it, with the report', () => {
    const after = run([{ type: 'removeStarted' }, { type: 'removed', app: zed, text: 'Removed zed.' }, { type: 'removeEnded' }], shown);
    expect(after).toMatchObject({ removing: false, chosen: null, detail: null, detailLoading: false, message: { kind: 'info', text: 'Removed zed.' } });
    expect(after.apps).toEqual([vim]);
  });

  it('goes by the key, so a package without a folder leaves alone', () => {
    expect(run([{ type: 'removed', app: vim, text: '' }], listed).apps).toEqual([zed]);
  });

  it('is busy from the confirmation until the end', () => {
    expect(run([{ type: 'removeStarted' }], shown).removing).toBe(true);
  });
});
