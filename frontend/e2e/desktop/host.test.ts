// The native host, seen from the page in the real window.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, realpathSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  DesktopApp,
  environmentsOf,
  executablePath,
  freePort,
  runProcess,
  temporaryHome,
  testExecutablePath,
} from './harness';

describe('the desktop window', () => {
  let app: DesktopApp;

  beforeAll(async () => {
    app = await DesktopApp.start();
  });
  afterAll(async () => {
    await app?.close();
  });

  it('opens "TIVORO Quorel" at 1440 × 900', async () => {
    expect(await app.title()).toBe('TIVORO Quorel');
    const rect = await app.windowRect();
    expect({ width: rect.width, height: rect.height }).toEqual({ width: 1440, height: 900 });
    expect(await app.execute('return [window.innerWidth, window.innerHeight];')).toEqual([1440, 900]);
  });

  it('serves the page from a secure origin that has crypto.randomUUID', async () => {
    const page = await app.execute<{ secure: boolean; origin: string; uuid: string }>(
      'return { secure: isSecureContext, origin: location.origin, uuid: crypto.randomUUID() };',
    );
    expect(page.secure).toBe(true);
    expect(page.origin).toBe('tivoro://localhost');
    expect(page.uuid).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('gives the page one frozen bridge object', async () => {
    const bridge = await app.execute<{ keys: string[]; frozen: boolean; types: string[] }>(
      `const b = window.__TIVORO_QUOREL__;
       return { keys: Object.keys(b).sort(), frozen: Object.isFrozen(b),
                types: Object.values(b).map((v) => typeof v) };`,
    );
    expect(bridge).toEqual({
      keys: ['invoke', 'registerCallback', 'unregisterCallback'],
      frozen: true,
      types: ['function', 'function', 'function'],
    });
  });

  it.each([
    { name: 'inconnue', error: 'Command inconnue not found' },
    { name: 'plugin:process|exit', error: 'Command plugin:process|exit not allowed by the permission grant' },
    { name: 'plugin:window|set_title', error: 'Command plugin:window|set_title not allowed by the permission grant' },
  ])('refuses $name with a plain string', async ({ name, error }) => {
    expect(await app.invoke(name)).toEqual({ ok: false, error });
  });

  it('has the web view paint on processor threads when the machine has no GPU', () => {
    const gpu = existsSync('/dev/dri') && readdirSync('/dev/dri').some((nom) => nom.startsWith('renderD'));
    const web = environmentsOf(app.home.path, 'WebKitWebProces');
    expect(web.length).toBeGreaterThan(0);
    for (const environment of web) expect(environment.includes('WEBKIT_SKIA_ENABLE_CPU_RENDERING=1')).toBe(!gpu);
  });

  it('serves only its embedded files, and the page for any other path', async () => {
    const served = await app.executeAsync<{ page: string; files: [string, number, string][]; others: string[] }>(
      `const done = arguments[arguments.length - 1];
       (async () => {
         const page = await (await fetch('/index.html')).text();
         const linked = [...page.matchAll(/(?:src|href)="(\\/assets\\/[^"]+)"/g)].map((m) => m[1]);
         const scripts = performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
           .filter((p) => p.endsWith('.js'));
         const paths = [...new Set(['/index.html', '/logo-tivoro.png', ...linked, ...scripts])];
         const files = [];
         for (const path of paths) {
           const response = await fetch(path);
           files.push([path, response.status, response.headers.get('content-type') || '']);
         }
         const others = [];
         for (const path of ['/', '/inconnu', '/assets/index-00000000.js', '/dossier/', '/../config/quorel.json']) {
           others.push(await (await fetch(path)).text() === page ? 'page' : path);
         }
         return { page, files, others };
       })().then(done, (e) => done(String(e)));`,
    );
    expect(served.page).toContain('<title>TIVORO Quorel</title>');
    const types = Object.fromEntries(
      served.files.map(([path, , type]) => [path.replace(/^\/assets\/index-[^.]+/, '/assets/index-*'), type]),
    );
    expect(served.files.every(([, status]) => status === 200)).toBe(true);
    expect(types['/index.html']).toMatch(/^text\/html/);
    expect(types['/logo-tivoro.png']).toBe('image/png');
    expect(types['/assets/index-*.css']).toMatch(/^text\/css/);
    expect(types['/assets/index-*.js']).toMatch(/^text\/javascript/);
    expect(served.others).toEqual(['page', 'page', 'page', 'page', 'page']);
  });

  it('refuses calls that do not come from its own bridge in the top frame', async () => {
    const refusal = "Call refused: only the application's own page may call the host";
    const direct = await app.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.quorel
         .postMessage(JSON.stringify({ name: 'inconnue', args: {}, token: 'devine' }))
         .then(done, (e) => done('rejected: ' + e));`,
    );
    expect(JSON.parse(direct)).toEqual({ err: refusal });

    const framed = await app.executeAsync<{ bridge: string; reply: string }>(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement('iframe');
       frame.src = '/index.html';
       frame.onload = () => {
         const inner = frame.contentWindow;
         inner.webkit.messageHandlers.quorel
           .postMessage(JSON.stringify({ name: 'inconnue', args: {} }))
           .then((reply) => done({ bridge: typeof inner.__TIVORO_QUOREL__, reply }),
                 (e) => done({ bridge: typeof inner.__TIVORO_QUOREL__, reply: 'rejected: ' + e }))
           .finally(() => frame.remove());
       };
       document.body.append(frame);`,
    );
    expect(framed.bridge).toBe('undefined');
    expect(JSON.parse(framed.reply)).toEqual({ err: refusal });
  });

  it.each([
    { what: 'a token that is a number', message: '{"name":"x","token":5}' },
    { what: 'a name that is a number', message: '{"name":5,"token":"devine"}' },
    { what: 'a token that is a huge number', message: '{"name":"x","token":1e999}' },
    { what: 'an array', message: '[{"name":"x"}]' },
    { what: 'a text that is not JSON', message: '{"name":' },
    { what: 'an object instead of a text', message: { name: 'x', token: 5 } },
  ])('refuses a message with $what and keeps running', async ({ message }) => {
    const reply = await app.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.quorel.postMessage(arguments[0]).then(done, (e) => done('rejected: ' + e));`,
      message,
    );
    expect(JSON.parse(reply)).toEqual({ err: "Call refused: only the application's own page may call the host" });
    expect(await app.invoke('inconnue')).toEqual({ ok: false, error: 'Command inconnue not found' });
  });

  it('ignores the zoom shortcuts', async () => {
    const before = await app.execute<number[]>('return [innerWidth, devicePixelRatio];');
    const control = '\uE009';
    const chord = (key: string) => [
      { type: 'keyDown', value: control },
      { type: 'keyDown', value: key },
      { type: 'keyUp', value: key },
      { type: 'keyUp', value: control },
    ];
    await app.perform([{ type: 'key', id: 'clavier', actions: [...chord('+'), ...chord('='), ...chord('-')] }]);
    expect(await app.execute<number[]>('return [innerWidth, devicePixelRatio];')).toEqual(before);
  });

  it('refuses navigations that leave its origin and new windows', async () => {
    await app.execute("location.href = 'https://example.org/'; return null;");
    await new Promise((done) => setTimeout(done, 500));
    expect(await app.execute('return location.origin;')).toBe('tivoro://localhost');
    expect(await app.execute("return window.open('tivoro://localhost/index.html') === null;")).toBe(true);
  });
});

describe('stored data', () => {
  it('keeps local storage and an IndexedDB record across a restart', async () => {
    const app = await DesktopApp.start();
    try {
      const written = await app.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         localStorage.setItem('tivoro-essai-redemarrage', 'conservé — œ');
         const open = indexedDB.open('tivoro-essai', 1);
         open.onupgradeneeded = () => open.result.createObjectStore('fonds');
         open.onsuccess = () => {
           const tx = open.result.transaction('fonds', 'readwrite');
           tx.objectStore('fonds').put({ name: 'pack' }, 'principal');
           tx.oncomplete = () => { open.result.close(); done('ok'); };
           tx.onerror = () => done('tx error');
         };
         open.onerror = () => done('open error');`,
      );
      expect(written).toBe('ok');

      await app.restart();

      const read = await app.executeAsync<{ stored: string | null; record: unknown }>(
        `const done = arguments[arguments.length - 1];
         const stored = localStorage.getItem('tivoro-essai-redemarrage');
         const open = indexedDB.open('tivoro-essai', 1);
         open.onsuccess = () => {
           const get = open.result.transaction('fonds').objectStore('fonds').get('principal');
           get.onsuccess = () => done({ stored, record: get.result ?? null });
           get.onerror = () => done({ stored, record: 'get error' });
         };
         open.onerror = () => done({ stored, record: 'open error' });`,
      );
      expect(read).toEqual({ stored: 'conservé — œ', record: { name: 'pack' } });
    } finally {
      await app.close();
    }
  });

  it('a second start on the same data brings the first window forward and opens nothing', async () => {
    const app = await DesktopApp.start();
    try {
      await app.execute("localStorage.setItem('tivoro-essai-instance', 'premier'); return null;");
      const second = await runProcess(testExecutablePath(), [], app.home.env, 40_000);
      expect(second.code).toBe(0);
      expect(second.stderr).toContain('TIVORO Quorel est déjà ouvert');
      // The first window is still there and still answers.
      expect(await app.execute("return localStorage.getItem('tivoro-essai-instance');")).toBe('premier');
    } finally {
      await app.close();
    }
  });
});

describe('start-up failures', () => {
  it('exits 101 with "panicked during creation" when the context cannot be built', async () => {
    const home = temporaryHome();
    try {
      const result = await runProcess(testExecutablePath(), [], {
        ...home.env,
        QUOREL_TEST_CONTEXT_FAILURE: '1',
      });
      expect(result.code).toBe(101);
      expect(result.stderr.trimEnd().split('\n').at(-1)).toMatch(/panicked during creation$/);
      // No window was made, so no web view data either.
      expect(result.stderr).not.toContain('Erreur pendant le démarrage');
    } finally {
      await home.remove();
    }
  });
});

describe('the release executable', () => {
  // WebKitWebDriver starts the program with "--automation"; only the test executable honours it.
  it('gives a WebDriver client no session of its window', async () => {
    const home = temporaryHome();
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env: { ...process.env, ...home.env },
      stdio: 'ignore',
    });
    const base = `http://127.0.0.1:${port}`;
    try {
      for (
        let tries = 0;
        !(await fetch(`${base}/status`).then(
          (r) => r.ok,
          () => false,
        ));
        tries++
      ) {
        expect(tries).toBeLessThan(150);
        await new Promise((done) => setTimeout(done, 100));
      }
      // The test executable is given its session within seconds; the release one never.
      const session = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({
          capabilities: {
            alwaysMatch: { 'webkitgtk:browserOptions': { binary: executablePath(), args: ['--automation'] } },
          },
        }),
        signal: AbortSignal.timeout(20_000),
      }).then(
        (response) => `answered ${response.status}`,
        () => 'no session',
      );
      // Meanwhile the program runs as the driver's child, its window open as a user would see it.
      const children = readdirSync(`/proc/${driver.pid}/task`).flatMap((task) =>
        readFileSync(`/proc/${driver.pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean).map(Number),
      );
      const programs = children.filter((pid) => realpathSync(`/proc/${pid}/exe`) === realpathSync(executablePath()));
      for (const pid of children) process.kill(pid, 'SIGTERM');
      expect(session).toBe('no session');
      expect(programs).toHaveLength(1);
    } finally {
      if (driver.exitCode === null && driver.signalCode === null) {
        const exited = new Promise((done) => driver.once('exit', done));
        driver.kill('SIGTERM');
        await exited;
      }
      await home.remove();
    }
  });
});
