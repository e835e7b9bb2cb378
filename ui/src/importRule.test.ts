// The linter holds the imports to one direction. Each case lints one import line as if it stood in
// a file of the page, so a zone that stops matching (a moved folder, a resolver that no longer finds
// .ts files) fails here instead of letting every import through.
/// <reference types="node" />
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const ui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const eslint = new ESLint({ cwd: ui });

async function problems(file: string, from: string): Promise<string[]> {
  const [result] = await eslint.lintText(`import * as probe from '${from}';\nexport { probe };\n`, {
    filePath: path.join(ui, file),
  });
  return result.messages.map((m) => m.ruleId ?? m.message);
}

describe('the one-way import rule', () => {
  it.each<[string, string, string, string[]]>([
    ['the frame reads a view', 'src/frame/Probe.tsx', '../views/apps/useApps', []],
    ['a view reads the kit and the commands', 'src/views/dev/Probe.tsx', '../../kit/Modal', []],
    ['a view reads its own folder', 'src/views/dev/Probe.tsx', './devModel', []],
    ['a view reads what the frame hands it', 'src/views/dev/Probe.tsx', '../viewProps', []],
    ['a view reads another view', 'src/views/dev/Probe.tsx', '../apps/appsModel', ['import/no-restricted-paths']],
    ['a view reads the list of views', 'src/views/dev/Probe.tsx', '../index', ['import/no-restricted-paths']],
    ['a view reads the frame', 'src/views/dev/Probe.tsx', '../../frame/App', ['import/no-restricted-paths']],
    ['a view reads the search', 'src/views/storage/Probe.tsx', '../../search/searchModel', ['import/no-restricted-paths']],
    ['the search reads a view', 'src/search/Probe.tsx', '../views/storage/storageModel', ['import/no-restricted-paths']],
    ['the kit reads a view', 'src/kit/Probe.tsx', '../views/system/polling', ['import/no-restricted-paths']],
    ['a plain module reads the frame', 'src/probe.ts', './frame/windowDrag', ['import/no-restricted-paths']],
    ['the treemap reads a view', 'src/treemap/probe.ts', '../views/storage/storageModel', ['import/no-restricted-paths']],
    ['what views receive reads the list of views', 'src/views/viewProps.ts', './index', ['import/no-restricted-paths']],
    ['a view reaches the doors past the commands', 'src/views/apps/Probe.tsx', '../../bridge', ['import/no-restricted-paths']],
    ['the commands reach the doors', 'src/commands.ts', './bridge', []],
    ['an import that resolves to nothing', 'src/kit/Probe.tsx', './nowhere', ['import/no-unresolved']],
  ])('%s', async (_, file, from, expected) => {
    expect(await problems(file, from)).toEqual(expected);
  }, 60_000);
});
