// The end-to-end toolkit of frontend/e2e/ for the benchmarks: the browser site (the built front end
// served on 127.0.0.1, Debian's headless Chromium), the desktop window driven through
// WebKitWebDriver, the screens' headings and the page's journal. It is TypeScript; Vite's module
// runner loads it here as Vitest does for the tests, so that both run the same code.
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const frontend = join(repository, 'frontend');
const require = createRequire(join(frontend, 'package.json'));
const { runnerImport } = await import(pathToFileURL(require.resolve('vite')).href);

async function load(path) {
  const { module } = await runnerImport(join(frontend, path), { configFile: false, root: frontend, logLevel: 'warn' });
  return module;
}

export const { distFolder, serveDist } = await load('e2e/browser/site.ts');
export const { DesktopApp, seedStorage, temporaryHome, testExecutablePath, freePort } =
  await load('e2e/desktop/harness.ts');
export const { SCREEN_HEADINGS } = await load('e2e/screens.ts');
export const { firstRenderMark } = await load('e2e/journal.ts');

/** What every benchmark's window start sets: a session that has not answered within a minute is
 *  taken as hung at start (it happens now and then on a busy machine) and started again; a
 *  measuring script may run for five minutes; and QUOREL_BENCH_TRACE=1 shows the driver's own
 *  output. */
export const windowOptions = {
  sessionTimeoutMs: 60_000,
  scriptTimeoutMs: 300_000,
  traceDriver: Boolean(process.env.QUOREL_BENCH_TRACE),
};

/** The test executable a benchmark opens its windows with; the run ends with a message when it is
 *  missing or there is no display. */
export function windowProgram() {
  const program = resolve(testExecutablePath());
  if (!existsSync(program)) {
    console.error(`No test executable at ${program} (build it, or set QUOREL_TEST_EXE)`);
    process.exit(1);
  }
  if (!process.env.DISPLAY) {
    console.error("No display: run under xvfb-run -a -s '-screen 0 1600x1000x24'");
    process.exit(1);
  }
  return program;
}
