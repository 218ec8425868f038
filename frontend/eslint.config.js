// Static analysis of the front end and the benchmarks: faults only, never layout (Prettier formats).
// `npm run lint` runs it from the top of the repository, so that `bench/` lies under its base
// path: the patterns below hold from there and from `frontend/` alike.
import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig([
  globalIgnores(['**/dist/', '**/node_modules/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    rules: {
      // A match of control characters is what the CSV writer's formula guard is for.
      'no-control-regex': 'off',
      // An initial value kept for the reader, a count bumped at its last use: dead stores, no faults.
      'no-useless-assignment': 'off',
      // Errors rethrown with a text of their own already say what went wrong.
      'preserve-caught-error': 'off',
      // A catch left empty on purpose: a process that has gone, a file that is not there.
      'no-empty': ['error', { allowEmptyCatch: true }],
      // `{ id: _id, ...reste }` drops a field from a copy, as the compiler's own check allows.
      '@typescript-eslint/no-unused-vars': ['error', { ignoreRestSiblings: true }],
    },
  },
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      // The plugin's checks of what a render may do; those about the React Compiler's own
      // optimisations stay out, since the build does not use it.
      'react-hooks/static-components': 'error',
      'react-hooks/use-memo': 'error',
      'react-hooks/void-use-memo': 'error',
      'react-hooks/immutability': 'error',
      'react-hooks/globals': 'error',
      'react-hooks/set-state-in-render': 'error',
      'react-hooks/error-boundaries': 'error',
      'react-hooks/purity': 'error',
    },
  },
  {
    files: ['**/*.js'],
    languageOptions: { globals: globals.node },
  },
  {
    // The benchmarks run in Node and hand some of their functions to the page they drive.
    files: ['**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
]);
