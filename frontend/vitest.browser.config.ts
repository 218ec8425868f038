import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/browser/**/*.test.ts'],
    // A real browser or window started on a busy machine can miss a start-up deadline once; a
    // retried test is printed ("RETRY …") by the reporter. On a busy machine a test of many clicks
    // can take a minute or two.
    retry: 1,
    reporters: ['default', './e2e/retryReporter.ts'],
    testTimeout: 180_000,
    hookTimeout: 120_000,
    globalSetup: ['e2e/browser/globalSetup.ts'],
    // QUOREL_E2E_RECORD=DIR records what each test leaves in local storage (e2e/browser/recording.ts).
    setupFiles: ['e2e/browser/recordingSetup.ts'],
  },
});
