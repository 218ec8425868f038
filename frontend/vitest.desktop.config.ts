import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/desktop/**/*.test.ts'],
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // One real window at a time: the tests share the host's data folders.
    fileParallelism: false,
  },
});
