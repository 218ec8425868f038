// Runs around every browser end-to-end test: the storage record of ./recording.ts, opt-in.
import { afterEach, beforeEach, expect } from 'vitest';
import { startTestRecord, writeTestRecord } from './recording';

beforeEach(startTestRecord);
// A set-up file's hooks come last after a test, once the test file's own hooks have closed its pages.
afterEach(() => {
  const { testPath, currentTestName } = expect.getState();
  writeTestRecord(testPath ?? 'unknown', currentTestName ?? 'unknown');
});
