// Drives the real desktop window through WebKitWebDriver (Debian's webkit2gtk-driver), under Xvfb.
// Every application gets a temporary HOME and XDG folders, so the real user's data is never
// touched; `restart()` starts the executable again on the same data. Every page keeps a journal of
// what it showed (../journal.ts) from the moment the harness first reaches it.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  chercherMessage,
  lireEvenements,
  premierRendu,
  tenirJournal,
  versAttendu,
  type Evenement,
  type Message,
} from '../journal';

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
  /** Waits for every process started on this HOME to end, then removes it. */
  remove(): Promise<void>;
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
    remove: async () => {
      await waitForProcessesToEnd(path);
      removeFolder(path);
    },
  };
}

/** Removes a temporary folder; one that cannot be removed is reported, never a test failure. */
export function removeFolder(path: string): void {
  try {
    rmSync(path, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  } catch (error) {
    console.warn(`Temporary folder left behind: ${path} (${String(error)})`);
  }
}

/** The processes whose environment names `home` as HOME: the driver, the executable and its web
 *  view's processes (which outlive the window for a moment), and anything they started. */
function processesOf(home: string): number[] {
  const entry = `HOME=${home}`;
  let names: string[] = [];
  try {
    names = readdirSync('/proc');
  } catch {
    return [];
  }
  return names
    .filter((name) => {
      if (!/^\d+$/.test(name)) return false;
      try {
        // An ended process that is not yet reaped has an empty environment.
        return readFileSync(`/proc/${name}/environ`, 'latin1').split('\0').includes(entry);
      } catch {
        return false; // gone meanwhile, or not ours
      }
    })
    .map(Number);
}

/** The environment of each process named `name` (the kernel keeps 15 characters of it) that runs
 *  on `home`, as "NAME=value" entries. */
export function environmentsOf(home: string, name: string): string[][] {
  return processesOf(home).flatMap((pid) => {
    try {
      if (readFileSync(`/proc/${pid}/comm`, 'utf8').trim() !== name) return [];
      return [readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0')];
    } catch {
      return []; // gone meanwhile
    }
  });
}

function processName(pid: number): string {
  try {
    return `${pid} ${readFileSync(`/proc/${pid}/comm`, 'utf8').trim()}`;
  } catch {
    return String(pid);
  }
}

/** Waits (at most `timeoutMs`) until no process but `except` runs on `home`; those still there
 *  then are reported and killed, so that nothing writes into a folder about to be removed. */
async function waitForProcessesToEnd(home: string, except?: number, timeoutMs = 20_000): Promise<void> {
  const running = () => processesOf(home).filter((pid) => pid !== except);
  const started = Date.now();
  while (running().length > 0 && Date.now() - started < timeoutMs) await delay(100);
  const left = running();
  if (left.length === 0) return;
  console.warn(`Still running on ${home} after ${timeoutMs} ms, killed: ${left.map(processName).join(', ')}`);
  for (const pid of left) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
  const killed = Date.now();
  while (running().length > 0 && Date.now() - killed < 5_000) await delay(100);
}

/** A loopback port that nothing listens on at the moment. */
export function freePort(): Promise<number> {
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
    const { driver, base } = await DesktopApp.startDriver(home, options);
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

  // The port is free when picked, but another program may take it before the driver listens: the
  // driver then ends at once, and is started again on another port.
  private static async startDriver(home: TemporaryHome, options: DesktopOptions) {
    for (let attempt = 1; ; attempt++) {
      const port = await freePort();
      const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
        env: { ...process.env, ...home.env, ...options.env },
        stdio: ['ignore', 'ignore', 'ignore'],
      });
      drivers.add(driver);
      driver.once('exit', () => drivers.delete(driver));
      const base = `http://127.0.0.1:${port}`;
      const started = Date.now();
      while (driver.exitCode === null && driver.signalCode === null) {
        try {
          await request('GET', `${base}/status`);
          return { driver, base };
        } catch (error) {
          if (Date.now() - started > 30_000) {
            driver.kill('SIGTERM');
            throw new Error(`WebKitWebDriver did not answer on ${base}: ${String(error)}`);
          }
          await delay(100);
        }
      }
      if (attempt === 3) throw new Error(`WebKitWebDriver ended as it started (port ${port}), three times`);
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

  /** The element that `script` (a function body) returns, as WebDriver names it. */
  async element(script: string, ...args: unknown[]): Promise<string> {
    const reference = await this.execute<Record<string, string> | null>(script, ...args);
    if (!reference) throw new Error(`No element for: ${script}`);
    return Object.values(reference)[0];
  }

  /** Clicks an element with the window's pointer, as a user does. */
  async click(element: string): Promise<void> {
    await request('POST', this.url(`/element/${element}/click`), {});
  }

  /** Empties a field, then types `text` into it with the window's keyboard, key after key. */
  async type(element: string, text: string): Promise<void> {
    await request('POST', this.url(`/element/${element}/clear`), {});
    await request('POST', this.url(`/element/${element}/value`), { text });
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

  /** Resizes the window (outer size, in pixels), as the user would by dragging its edge. */
  async setWindowSize(width: number, height: number): Promise<void> {
    await request('POST', this.url('/window/rect'), { width, height });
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

  // The start-up deadline is generous: a first start on a fresh HOME on a busy machine is slow.
  private async waitForPage(): Promise<void> {
    await this.waitFor(
      "return document.readyState === 'complete' && location.origin === 'tivoro://localhost';",
      60_000,
    );
    await this.execute(`(${tenirJournal.toString()})(); return null;`);
  }

  /** What the page has recorded since the harness reached it (this run of the executable). */
  journal(): Promise<Evenement[]> {
    return this.execute<Evenement[]>(`return (${lireEvenements.toString()})();`);
  }

  /** When the root view's first frame was in place, on the page's clock (its own performance mark). */
  async firstRender(): Promise<number> {
    const first = await this.execute<number | null>(`return (${premierRendu.toString()})();`);
    if (first === null) throw new Error('The root view has not marked its first frame');
    return first;
  }

  /** Waits until the page has shown a toast or status text that is `text` (or matches it), since
   *  the harness reached it, and gives that message, whether or not it is still on screen. */
  waitForMessage(text: string | RegExp, timeoutMs = 30_000): Promise<Message> {
    return this.waitForMessageFrom(0, text, timeoutMs);
  }

  /** Runs `action`, then waits for the first message since it began that is `text` (or matches it). */
  async messageAfter(action: () => Promise<unknown>, text: string | RegExp, timeoutMs = 30_000): Promise<Message> {
    const from = (await this.journal()).length;
    await action();
    return this.waitForMessageFrom(from, text, timeoutMs);
  }

  private waitForMessageFrom(depuis: number, text: string | RegExp, timeoutMs: number): Promise<Message> {
    return this.waitFor<Message>(
      `return (${chercherMessage.toString()})(${JSON.stringify({ depuis, attendu: versAttendu(text) })});`,
      timeoutMs,
    );
  }

  /** Ends the session (the window closes and the application ends), waits for every process of
   *  this run to end, and stops the driver. */
  async end(): Promise<void> {
    await request('DELETE', this.url('')).catch(() => undefined);
    // The application writes its storage out as it ends: the driver stays until it has.
    await waitForProcessesToEnd(this.home.path, this.driver.pid);
    const exited = new Promise<void>((done) => {
      if (this.driver.exitCode !== null || this.driver.signalCode !== null) done();
      else this.driver.once('exit', () => done());
    });
    this.driver.kill('SIGTERM');
    await exited;
    await waitForProcessesToEnd(this.home.path);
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
    if (this.ownsHome) await this.home.remove();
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
