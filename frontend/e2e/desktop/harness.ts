// Drives the real desktop window through WebKitWebDriver (Debian's webkit2gtk-driver), under Xvfb.
// Every application gets a temporary HOME and XDG folders, so the real user's data is never
// touched; `restart()` starts the executable again on the same data.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const REPOSITORY = resolve(__dirname, '../../..');
const IDENTIFIER = 'com.tivoro.zemal.quorel';

/** The release executable: $QUOREL_EXE, else build/src/app/tivoro-quorel. */
export function executablePath(): string {
  return process.env.QUOREL_EXE ?? join(REPOSITORY, 'build/src/app/tivoro-quorel');
}

/** The test executable (test hooks, loopback update endpoints): $QUOREL_TEST_EXE, else beside
 *  the release one. */
export function testExecutablePath(): string {
  return process.env.QUOREL_TEST_EXE ?? `${executablePath()}-test`;
}

/** A HOME with its own XDG folders, removed by `remove()`. */
export interface TemporaryHome {
  path: string;
  env: Record<string, string>;
  /** The web view's data folder of the application (local storage, IndexedDB). */
  dataFolder: string;
  remove(): void;
}

export function temporaryHome(): TemporaryHome {
  const path = mkdtempSync(join(tmpdir(), 'quorel-desktop-'));
  const env = {
    HOME: path,
    XDG_DATA_HOME: join(path, '.local/share'),
    XDG_CACHE_HOME: join(path, '.cache'),
    XDG_CONFIG_HOME: join(path, '.config'),
  };
  return {
    path,
    env,
    dataFolder: join(env.XDG_DATA_HOME, IDENTIFIER),
    remove: () => {
      try {
        rmSync(path, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        // The web view's helper processes may outlive the window for a moment and still write
        // their caches: a temporary folder left behind is harmless.
      }
    },
  };
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

// Drivers still running when the test process ends (a failed test, an interrupted run) would keep
// their application windows open: stop them all on the way out.
const drivers = new Set<ChildProcess>();
process.on('exit', () => {
  for (const driver of drivers) driver.kill('SIGTERM');
});

const delay = (ms: number) => new Promise((done) => setTimeout(done, ms));

interface WebDriverReply {
  value: unknown;
}

/** A WebDriver error (the page's script threw, a timeout, …), with the driver's message. */
export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

async function request(method: string, url: string, body?: unknown): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as WebDriverReply;
  if (!response.ok) {
    const value = reply.value as { error?: string; message?: string } | null;
    throw new WebDriverError(value?.error ?? String(response.status), value?.message ?? '');
  }
  return reply.value;
}

export interface DesktopOptions {
  /** The executable to drive; the test one by default: only it accepts WebDriver control. */
  executable?: string;
  /** More environment for the application (its HOME and XDG folders are set already). */
  env?: Record<string, string>;
  /** Reuse this home instead of a fresh one (kept when the application is closed). */
  home?: TemporaryHome;
}

/** What a bridge call gave: its value, or the bare text it was refused with. */
export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: unknown };

/** One running application window, driven through one WebDriver session. */
export class DesktopApp {
  private constructor(
    readonly home: TemporaryHome,
    private readonly ownsHome: boolean,
    private readonly options: DesktopOptions,
    private driver: ChildProcess,
    private base: string,
    private session: string,
  ) {}

  /** Starts WebKitWebDriver and the executable, and waits for the page to be loaded. */
  static async start(options: DesktopOptions = {}): Promise<DesktopApp> {
    const home = options.home ?? temporaryHome();
    const { driver, base, session } = await DesktopApp.open(home, options);
    const app = new DesktopApp(home, options.home === undefined, options, driver, base, session);
    try {
      await app.waitForPage();
    } catch (error) {
      await app.close();
      throw error;
    }
    return app;
  }

  private static async open(home: TemporaryHome, options: DesktopOptions) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env: { ...process.env, ...home.env, ...options.env },
      stdio: ['ignore', 'ignore', 'ignore'],
    });
    drivers.add(driver);
    driver.once('exit', () => drivers.delete(driver));
    const base = `http://127.0.0.1:${port}`;
    const started = Date.now();
    while (true) {
      try {
        await request('GET', `${base}/status`);
        break;
      } catch (error) {
        if (Date.now() - started > 15_000) {
          driver.kill('SIGTERM');
          throw new Error(`WebKitWebDriver did not answer on ${base}: ${String(error)}`);
        }
        await delay(100);
      }
    }
    try {
      const created = (await request('POST', `${base}/session`, {
        capabilities: {
          alwaysMatch: {
            // The browser binary is started with these arguments; "--automation" lets the driver in.
            'webkitgtk:browserOptions': {
              binary: options.executable ?? testExecutablePath(),
              args: ['--automation'],
            },
          },
        },
      })) as { sessionId: string };
      return { driver, base, session: created.sessionId };
    } catch (error) {
      driver.kill('SIGTERM');
      throw error;
    }
  }

  private url(path: string): string {
    return `${this.base}/session/${this.session}${path}`;
  }

  /** Runs `script` (a function body) in the page; `arguments` holds `args`. */
  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return request('POST', this.url('/execute/sync'), { script, args }) as Promise<T>;
  }

  /** Runs `script` in the page; it ends by calling `arguments[arguments.length - 1](value)`. */
  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return request('POST', this.url('/execute/async'), { script, args }) as Promise<T>;
  }

  /** Calls the host through the page's bridge object, as the front end does. */
  invoke(name: string, args: Record<string, unknown> = {}): Promise<InvokeOutcome> {
    return this.executeAsync<InvokeOutcome>(
      `const done = arguments[arguments.length - 1];
       window.__TIVORO_QUOREL__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === 'string' ? error : { notAString: String(error) } }));`,
      name,
      args,
    );
  }

  /** WebDriver input actions (keys, pointer), e.g. a key chord:
   *  [{ type: 'key', id: 'clavier', actions: [{ type: 'keyDown', value: '\uE009' }, …] }]. */
  async perform(actions: unknown[]): Promise<void> {
    await request('POST', this.url('/actions'), { actions });
    await request('DELETE', this.url('/actions'));
  }

  title(): Promise<string> {
    return request('GET', this.url('/title')) as Promise<string>;
  }

  /** The window's position and outer size, in pixels. */
  windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return request('GET', this.url('/window/rect')) as Promise<{
      x: number;
      y: number;
      width: number;
      height: number;
    }>;
  }

  /** Polls `script` (a function body returning a value) until it gives a truthy value. */
  async waitFor<T = unknown>(script: string, timeoutMs = 15_000): Promise<T> {
    const started = Date.now();
    while (true) {
      const value = await this.execute<T>(script).catch(() => undefined);
      if (value) return value;
      if (Date.now() - started > timeoutMs) throw new Error(`Timed out waiting for: ${script}`);
      await delay(100);
    }
  }

  private waitForPage(): Promise<unknown> {
    return this.waitFor("return document.readyState === 'complete' && location.origin === 'tivoro://localhost';");
  }

  /** Ends the session (the window closes and the application ends) and stops the driver. */
  async end(): Promise<void> {
    await request('DELETE', this.url('')).catch(() => undefined);
    // The window closes and the application writes its storage out as it ends; it leaves its
    // lock only when its process is gone.
    await waitForUnlock(this.home);
    const exited = new Promise<void>((done) => {
      if (this.driver.exitCode !== null || this.driver.signalCode !== null) done();
      else this.driver.once('exit', () => done());
    });
    this.driver.kill('SIGTERM');
    await exited;
  }

  /** Ends this run and starts the executable again on the same HOME and data. */
  async restart(): Promise<void> {
    await this.end();
    const { driver, base, session } = await DesktopApp.open(this.home, this.options);
    this.driver = driver;
    this.base = base;
    this.session = session;
    await this.waitForPage();
  }

  /** Ends the run and removes the temporary HOME (unless it was given). */
  async close(): Promise<void> {
    await this.end();
    if (this.ownsHome) this.home.remove();
  }
}

// The running instance holds a lock in its data folder until its process has ended.
async function waitForUnlock(home: TemporaryHome, timeoutMs = 10_000): Promise<void> {
  const started = Date.now();
  while (Date.now() - started < timeoutMs) {
    const result = await runProcess('flock', ['-n', join(home.dataFolder, 'instance.lock'), 'true'], {}, 5_000);
    if (result.code === 0 || result.code === 127) return;
    await delay(100);
  }
}

export interface ProcessOutcome {
  code: number | null;
  signal: string | null;
  stdout: string;
  stderr: string;
}

/** Runs a program to its end (killed after `timeoutMs`), with `env` added to this environment. */
export function runProcess(
  program: string,
  args: string[],
  env: Record<string, string>,
  timeoutMs = 30_000,
): Promise<ProcessOutcome> {
  return new Promise((done) => {
    const child = spawn(program, args, { env: { ...process.env, ...env } });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk: Buffer) => (stdout += chunk.toString()));
    child.stderr.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.on('error', () => {
      clearTimeout(timer);
      done({ code: 127, signal: null, stdout, stderr });
    });
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      done({ code, signal, stdout, stderr });
    });
  });
}
