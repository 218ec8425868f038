// A stand-in for the opener (xdg-open) on PATH: it records its arguments and exits with the code
// kept beside it, so no program of the machine is started.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { TemporaryHome } from './harness';

/** Installs the stand-in in `home`; returns the environment that puts it first on PATH. */
export function standInOpener(home: TemporaryHome): Record<string, string> {
  const bin = join(home.path, 'bin');
  mkdirSync(bin, { recursive: true });
  setOpenerExitCode(home, 0);
  const script = join(bin, 'xdg-open');
  writeFileSync(
    script,
    `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a"; done >> '${bin}/calls'\nexit $(cat '${bin}/exit-code')\n`,
  );
  chmodSync(script, 0o755);
  return { PATH: `${bin}:${process.env.PATH ?? '/usr/bin:/bin'}` };
}

/** The code the stand-in exits with from now on. */
export function setOpenerExitCode(home: TemporaryHome, code: number): void {
  writeFileSync(join(home.path, 'bin', 'exit-code'), `${code}\n`);
}

/** Every argument the stand-in was given, in order. */
export function openedPaths(home: TemporaryHome): string[] {
  const calls = join(home.path, 'bin', 'calls');
  return existsSync(calls) ? readFileSync(calls, 'utf8').split('\n').filter(Boolean) : [];
}
