// The page's imports go one way: the frame → the views and the search → the kit, the treemap and
// the plain modules (commands, format, platform, types…). A view never imports another view or the
// list of views, and only commands.ts reaches the doors in bridge.ts. `npm test` runs this first.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import importPlugin from 'eslint-plugin-import';
import tseslint from 'typescript-eslint';

const here = path.dirname(fileURLToPath(import.meta.url));

// Every folder under src/views/ is a view; a new one is held to the same rule without a change here.
const viewFolders = fs
  .readdirSync(path.join(here, 'src/views'), { withFileTypes: true })
  .filter((e) => e.isDirectory())
  .map((e) => e.name);

const shared = ['./src/kit', './src/treemap', './src/*.ts'];

const zones = [
  {
    target: shared,
    from: ['./src/frame', './src/views', './src/search', './src/main.tsx'],
    message: 'The kit, the treemap and the plain modules sit below the frame, the views and the search.',
  },
  {
    target: ['./src/views', './src/search'],
    from: ['./src/frame', './src/main.tsx'],
    message: 'The views and the search are drawn by the frame; they never import it.',
  },
  { target: './src/search', from: './src/views', message: 'The search stands beside the views, not on them.' },
  { target: './src/views', from: './src/search', message: 'The views stand beside the search, not on it.' },
  {
    target: './src/views/viewProps.ts',
    from: './src/views/index.ts',
    message: 'What the frame hands a view cannot depend on the list of views, which imports every view.',
  },
  ...viewFolders.map((view) => ({
    target: `./src/views/${view}`,
    from: './src/views',
    except: [`./${view}`, './viewProps.ts'],
    message: 'A view imports only its own folder and viewProps, never another view or the list of views.',
  })),
  {
    target: ['./src/frame', './src/views', './src/search', './src/kit', './src/treemap', './src/main.tsx'],
    from: './src/bridge.ts',
    message: 'Only commands.ts reaches the doors; call the core through commands.ts.',
  },
];

export default [
  { ignores: ['dist/**', 'node_modules/**', 'test-results/**'] },
  {
    files: ['src/**/*.ts', 'src/**/*.tsx'],
    languageOptions: {
      parser: tseslint.parser,
      parserOptions: { ecmaVersion: 'latest', sourceType: 'module', ecmaFeatures: { jsx: true } },
    },
    plugins: { import: importPlugin },
    settings: {
      'import/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import/resolver': { node: { extensions: ['.ts', '.tsx', '.js', '.json'] } },
    },
    rules: {
      'import/no-restricted-paths': ['error', { zones }],
      // An import the rule cannot resolve is one it cannot check: every import must resolve.
      'import/no-unresolved': 'error',
    },
  },
];
