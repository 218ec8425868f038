import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/browser/**/*.test.ts'],
    // A real browser or window started on a busy machine can miss a start-up deadline once.
    retry: 1,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    globalSetup: ['e2e/browser/globalSetup.ts'],
  },
});
