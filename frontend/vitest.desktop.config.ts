import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/desktop/**/*.test.ts'],
    // A real browser or window started on a busy machine can miss a start-up deadline once; a
    // retried test is printed ("RETRY …") by the reporter.
    retry: 1,
    reporters: ['default', './e2e/retryReporter.ts'],
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // One real window at a time: the tests share the host's data folders.
    fileParallelism: false,
  },
});
