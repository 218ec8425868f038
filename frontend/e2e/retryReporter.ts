// Prints every test that needed its retry, with why its first attempt failed, and a count at the
// end, so that a run shows at a glance whether any test passed only on its second attempt.
import type { Reporter, TestCase } from 'vitest/node';

export default class RetryReporter implements Reporter {
  private retried: string[] = [];

  onTestCaseResult(testCase: TestCase): void {
    const retries = testCase.diagnostic()?.retryCount ?? 0;
    if (retries === 0) return;
    const name = `${testCase.module.relativeModuleId} > ${testCase.fullName}`;
    this.retried.push(name);
    const errors = testCase.result().errors ?? [];
    const why = errors.map((error) => error.message.split('\n')[0]).join(' | ');
    console.log(`RETRY ${name}: ${retries} retry, ${testCase.result().state}${why ? ` (${why})` : ''}`);
  }

  onTestRunEnd(): void {
    console.log(
      this.retried.length === 0
        ? 'RETRY none: no test needed its retry'
        : `RETRY ${this.retried.length} test(s) needed their retry`,
    );
  }
}
