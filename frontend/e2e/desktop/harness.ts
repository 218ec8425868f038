// The desktop half of the end-to-end toolkit: drives the real window through WebKitWebDriver
// (Debian's webkit2gtk-driver), under Xvfb. Every application gets a temporary HOME and XDG
// folders, so the real user's data is never touched; `restart()` starts the executable again on the
// same data, `restartWith()` with entries stored first. Every page keeps a journal of what it
// showed (../journal.ts) from the moment the harness first reaches it. The benchmarks of the real
// window (bench/) drive it through the same class.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  findMessage,
  firstRenderMark,
  keepJournal,
  readEvents,
  toExpected,
  type JournalEvent,
  type Message,
} from '../journal';
import { ERROR_PANEL_TEXT, isScreenShown, moduleButton, screenHeading } from '../screens';
import { readAllStorage, storedTexts, writeStorage } from '../stored';

const REPOSITORY = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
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

async function request(method: string, url: string, body?: unknown, timeoutMs?: number): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: timeoutMs === undefined ? undefined : AbortSignal.timeout(timeoutMs),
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
  /** The driver's own output on this process's standard error (the benchmarks' QUOREL_BENCH_TRACE). */
  traceDriver?: boolean;
  /** How long a start may wait for its WebDriver session before it is taken as hung, ended and
   *  tried again (three starts in all); by default it waits as long as the caller's own deadline.
   *  The benchmarks set it: a window that hangs at start now and then would stall a run of many. */
  sessionTimeoutMs?: number;
  /** How long a script run in the page may take; WebDriver's 30 s by default. */
  scriptTimeoutMs?: number;
  /** The origin of the page the program shows, waited for at each start; the application's by
   *  default (the benchmarks also drive a bare web view of their own). */
  origin?: string;
}

const SESSION_STARTS = 3;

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

  /** Starts the window, then, when `storage` has entries, stores them and starts it again on the
   *  same data (`restartWith`), so that they are read at start-up as registers are. Waits for the
   *  sidebar either way. */
  static async startWith(storage: Record<string, unknown>, options: DesktopOptions = {}): Promise<DesktopApp> {
    const app = await DesktopApp.start(options);
    try {
      await app.waitForSidebar();
      if (Object.keys(storage).length > 0) await app.restartWith(storage);
    } catch (error) {
      await app.close();
      throw error;
    }
    return app;
  }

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
    for (let start = 1; ; start++) {
      const { driver, base } = await DesktopApp.startDriver(home, options);
      try {
        const created = (await request(
          'POST',
          `${base}/session`,
          {
            capabilities: {
              alwaysMatch: {
                // The browser binary is started with these arguments; "--automation" lets the driver in.
                'webkitgtk:browserOptions': {
                  binary: options.executable ?? testExecutablePath(),
                  args: ['--automation'],
                },
              },
            },
          },
          options.sessionTimeoutMs,
        )) as { sessionId: string };
        if (options.scriptTimeoutMs !== undefined) {
          await request('POST', `${base}/session/${created.sessionId}/timeouts`, { script: options.scriptTimeoutMs });
        }
        return { driver, base, session: created.sessionId };
      } catch (error) {
        driver.kill('SIGTERM');
        const hung = error instanceof Error && error.name === 'TimeoutError';
        if (!hung) throw error;
        await waitForProcessesToEnd(home.path, undefined, 5_000);
        if (start === SESSION_STARTS) throw new Error(`The window did not start in ${start} tries (no session)`);
        console.warn(
          `Window start ${start} of ${SESSION_STARTS} got no session within ${options.sessionTimeoutMs} ms: again`,
        );
      }
    }
  }

  // The port is free when picked, but another program may take it before the driver listens: the
  // driver then ends at once, and is started again on another port.
  private static async startDriver(home: TemporaryHome, options: DesktopOptions) {
    for (let attempt = 1; ; attempt++) {
      const port = await freePort();
      const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
        env: { ...process.env, ...home.env, ...options.env },
        stdio: ['ignore', 'ignore', options.traceDriver ? 'inherit' : 'ignore'],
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

  /** The driver's process. */
  get driverPid(): number | undefined {
    return this.driver.pid;
  }

  /** The executable's own process (the window's host), which the driver started. */
  get hostPid(): number | undefined {
    const driver = this.driver.pid;
    return processesOf(this.home.path).find((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === driver;
      } catch {
        return false; // gone meanwhile
      }
    });
  }

  /** Runs `script` (a function body) in the page; `arguments` holds `args`. */
  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return request('POST', this.url('/execute/sync'), { script, args }) as Promise<T>;
  }

  /** Runs `script` in the page; it ends by calling `arguments[arguments.length - 1](value)`. */
  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return request('POST', this.url('/execute/async'), { script, args }) as Promise<T>;
  }

  /** Runs `fn` in the page (sent as source text, so it uses nothing from outside its body) with
   *  `args`, and gives what it returns or what its promise resolves with. */
  run<T, A extends unknown[]>(fn: (...args: A) => T | Promise<T>, ...args: A): Promise<T> {
    return this.executeAsync<T>(
      `const done = arguments[arguments.length - 1];
       Promise.resolve((${fn.toString()})(...Array.prototype.slice.call(arguments, 0, -1)))
         .then(done, (error) => done({ error: String(error) }));`,
      ...args,
    );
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

  /** WebDriver input actions (keys, pointer, wheel), e.g. a key chord:
   *  [{ type: 'key', id: 'clavier', actions: [{ type: 'keyDown', value: '\uE009' }, …] }]. The
   *  input state is released after them unless `release` is false: WebKitWebDriver keeps a wheel's
   *  scrolls as one running position until then, and releasing scrolls it back to where it began. */
  async perform(actions: unknown[], { release = true } = {}): Promise<void> {
    await request('POST', this.url('/actions'), { actions });
    if (release) await request('DELETE', this.url('/actions'));
  }

  /** Presses and releases one key in the window, as the keyboard would ('\uE003' is backspace). */
  pressKey(value: string): Promise<void> {
    return this.perform([
      {
        type: 'key',
        id: 'clavier',
        actions: [
          { type: 'keyDown', value },
          { type: 'keyUp', value },
        ],
      },
    ]);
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

  /** Clicks, with the window's pointer, the first element that matches a CSS selector. */
  async clickSelector(selector: string): Promise<void> {
    const element = (await request('POST', this.url('/element'), { using: 'css selector', value: selector })) as Record<
      string,
      string
    >;
    await this.click(Object.values(element)[0]);
  }

  /** A PNG of the window's page. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from((await request('GET', this.url('/screenshot'))) as string, 'base64');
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
    const origin = JSON.stringify(this.options.origin ?? 'tivoro://localhost');
    await this.waitFor(`return document.readyState === 'complete' && location.origin === ${origin};`, 60_000);
    await this.execute(`(${keepJournal.toString()})(); return null;`);
  }

  /** Waits until the root view has drawn its sidebar. */
  async waitForSidebar(): Promise<void> {
    await this.waitFor('return document.querySelector(\'nav[aria-label="Modules TIVORO"]\') !== null;');
  }

  /** Waits until the sidebar is drawn and the splash, which lies over the whole window, has gone:
   *  from then on the pointer reaches the page. */
  async waitUntilReady(): Promise<void> {
    await this.waitFor(
      'return document.querySelector(\'nav[aria-label="Modules TIVORO"]\') !== null && document.querySelector(".splash") === null;',
    );
  }

  /** Opens a module with the window's pointer, as a user does, and waits for its screen: the
   *  screen's own heading, or the panel that the module guard shows in place of a screen that failed
   *  to draw. */
  async openModule(label: string): Promise<void> {
    const heading = screenHeading(label);
    await this.waitUntilReady();
    await this.click(await this.element(`return (${moduleButton.toString()})(arguments[0]);`, label));
    await this.waitFor(
      `return (${isScreenShown.toString()})(${JSON.stringify({ ...heading, errorPanel: ERROR_PANEL_TEXT })});`,
    );
  }

  /** Every key of the page's local storage, as its stored text. */
  readStorage(): Promise<Record<string, string>> {
    return this.execute<Record<string, string>>(`return (${readAllStorage.toString()})();`);
  }

  /** Stores `storage` in the page's local storage (see `storedTexts`). */
  async writeStorage(storage: Record<string, unknown>): Promise<void> {
    await this.execute(`(${writeStorage.toString()})(arguments[0]); return null;`, storedTexts(storage));
  }

  /** Stores `storage` (see `storedTexts`), then starts the window again on the same data, so that it
   *  is read at start-up, and waits for the sidebar. */
  async restartWith(storage: Record<string, unknown>): Promise<void> {
    await this.writeStorage(storage);
    await this.restart();
    await this.waitForSidebar();
  }

  /** What the page has recorded since the harness reached it (this run of the executable). */
  journal(): Promise<JournalEvent[]> {
    return this.execute<JournalEvent[]>(`return (${readEvents.toString()})();`);
  }

  /** When the root view's first frame was in place, on the page's clock (its own performance mark). */
  async firstRender(): Promise<number> {
    const first = await this.execute<number | null>(`return (${firstRenderMark.toString()})();`);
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

  private waitForMessageFrom(from: number, text: string | RegExp, timeoutMs: number): Promise<Message> {
    return this.waitFor<Message>(
      `return (${findMessage.toString()})(${JSON.stringify({ from, expected: toExpected(text) })});`,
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

/**
 * Stores `storage` (see `storedTexts`) in the local storage of the window on `home`, for the starts
 * that follow, and checks that a new start finds every entry as stored: a write made just before the
 * window closes can be lost, so the window is left open a moment, and the whole is tried again (three
 * times in all) when an entry is missing.
 */
export async function seedStorage(
  home: TemporaryHome,
  storage: Record<string, unknown>,
  options: Omit<DesktopOptions, 'home'> = {},
): Promise<void> {
  const expected = storedTexts(storage);
  for (let attempt = 1; attempt <= 3; attempt++) {
    const writer = await DesktopApp.start({ ...options, home });
    await writer.writeStorage(expected);
    await delay(3000);
    await writer.close();
    const reader = await DesktopApp.start({ ...options, home });
    const found = await reader.readStorage();
    await reader.close();
    if (Object.entries(expected).every(([key, text]) => found[key] === text)) return;
  }
  throw new Error('The window did not keep the seeded entries in its local storage');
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
