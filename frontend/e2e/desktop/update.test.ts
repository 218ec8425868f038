// The real update, end to end: the test executable checks its loopback endpoints, downloads a
// package signed by the build's test key, installs it over itself and restarts.
import { spawn, spawnSync } from 'node:child_process';
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DesktopApp, freePort, removeFolder, temporaryHome, testExecutablePath, type TemporaryHome } from './harness';

// The paths of the test executable's two endpoints (see src/updater/testing/make_test_material.sh);
// each run points them at its own loopback ports.
const MANIFEST_PATHS = [
  '/TIVORO-TELECHARGEMENTS/mises-a-jour/agriculture.json',
  '/Tivoro/TIVORO-TELECHARGEMENTS/main/mises-a-jour/agriculture.json',
];
const REPOSITORY = resolve(__dirname, '../../..');
const SERVER_SCRIPT = join(REPOSITORY, 'src/updater/testing/serve_updates.py');
const TEST_EXE = testExecutablePath();
// The build's test material: the CA, the server certificate and the key the test executable trusts.
const MATERIAL = process.env.QUOREL_UPDATER_TEST_DIR ?? resolve(dirname(TEST_EXE), '../../updater-test');

const delay = (ms: number) => new Promise((done) => setTimeout(done, ms));

interface Endpoint {
  port: number;
  stop(): Promise<void>;
}

/** An HTTPS server of `root` on a free loopback port, with the certificate the test build trusts. */
async function serve(root: string): Promise<Endpoint> {
  const certificate = ['--cert', join(MATERIAL, 'server.pem'), '--key', join(MATERIAL, 'server.key')];
  const child = spawn('python3', [SERVER_SCRIPT, '--port', '0', '--root', root, ...certificate], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: child.stdout });
  const port = await new Promise<number>((ready, fail) => {
    child.once('exit', (code) => fail(new Error(`update server ended (${code})`)));
    lines.once('line', (line) => {
      const m = /^READY (\d+)$/.exec(line);
      if (m) ready(Number(m[1]));
      else fail(new Error(line));
    });
  });
  return {
    port,
    stop: () =>
      new Promise<void>((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      }),
  };
}

/** Base64 of the .minisig file that the test key makes for `file`, with this trusted comment. */
function sign(file: string, trustedComment = 'TIVORO Quorel 2.1.6 linux-x86_64'): string {
  const signature = `${file}.minisig`;
  const key = join(MATERIAL, 'release-test.minisign.key');
  const run = spawnSync('minisign', ['-S', '-s', key, '-t', trustedComment, '-x', signature, '-m', file]);
  if (run.status !== 0) throw new Error(`minisign: ${run.stderr.toString()}`);
  return readFileSync(signature).toString('base64');
}

function manifest(url: string, signature: string, notes = 'Rapports plus rapides.'): string {
  return JSON.stringify({
    version: '2.1.6',
    notes,
    pub_date: '2026-12-01T08:00:00Z',
    platforms: {
      'linux-x86_64': { url, signature },
      'windows-x86_64': { url: `${url}.msi`, signature },
    },
  });
}

/** The test executable's update settings with its two endpoints on `ports`. */
function updaterOn(ports: [number, number]): Record<string, string> {
  const entry: unknown = JSON.parse(readFileSync(join(MATERIAL, 'updater-entry.json'), 'utf8'));
  const endpoints = MANIFEST_PATHS.map((path, i) => `https://127.0.0.1:${ports[i]}${path}`);
  return { QUOREL_TEST_UPDATER: JSON.stringify({ ...(entry as object), endpoints }) };
}

function writeAt(root: string, path: string, content: string | Buffer): void {
  mkdirSync(dirname(join(root, path)), { recursive: true });
  writeFileSync(join(root, path), content);
}

/** One run's copy of the program, the files its endpoints serve, and its HOME. */
interface Scene {
  folder: string;
  programFolder: string;
  program: string;
  originalBytes: Buffer;
  served: string;
  home: TemporaryHome;
  remove(): Promise<void>;
}

function scene(): Scene {
  const folder = mkdtempSync(join(tmpdir(), 'quorel-update-'));
  const programFolder = join(folder, 'programme');
  mkdirSync(programFolder);
  const program = join(programFolder, 'tivoro-quorel-test');
  copyFileSync(TEST_EXE, program);
  const served = join(folder, 'servi');
  mkdirSync(served);
  const home = temporaryHome();
  return {
    folder,
    programFolder,
    program,
    originalBytes: readFileSync(program),
    served,
    home,
    remove: async () => {
      await home.remove();
      removeFolder(folder);
    },
  };
}

/** A script for `waitFor`: the update banner (role "status" holding the heading) once its text
 *  contains `part`, with the page's age in milliseconds; null before. */
const banner = (part: string) =>
  `const b = [...document.querySelectorAll('[role="status"]')]
     .find((e) => e.textContent.includes('Nouvelle version'));
   return b && b.textContent.includes(${JSON.stringify(part)})
     ? { text: b.textContent, age: performance.now() } : null;`;

async function clickInBanner(app: DesktopApp, label: string): Promise<void> {
  const clicked = await app.execute<boolean>(
    `const b = [...document.querySelectorAll('[role="status"] button')]
       .find((e) => e.textContent.trim() === arguments[0]);
     if (b) b.click();
     return !!b;`,
    label,
  );
  expect(clicked).toBe(true);
}

// Every percentage the banner shows, kept in local storage where the next run can read it: the
// application ends itself once the update is installed.
const RECORD_PERCENTAGES = `const seen = [];
  new MutationObserver(() => {
    const text = document.body.textContent;
    const m = text.match(/Téléchargement… (\\d+) %/);
    const value = text.includes('Installation… le logiciel va redémarrer.') ? 'fin' : m ? Number(m[1]) : null;
    if (value !== null && seen[seen.length - 1] !== value) {
      seen.push(value);
      localStorage.setItem('e2e-pourcentages', JSON.stringify(seen));
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true });`;

// When the first downloaded bytes were shown: the backup before the install must be older.
const RECORD_FIRST_BYTES = `new MutationObserver((_, observer) => {
    const m = document.body.textContent.match(/Téléchargement… (\\d+) %/);
    if (!m || Number(m[1]) === 0) return;
    localStorage.setItem('e2e-premiers-octets', String(Date.now()));
    observer.disconnect();
  }).observe(document.body, { subtree: true, childList: true, characterData: true });`;

const PRODUCTEURS = [{ id: 'p1', code: 'PRO-0001', nom: 'Issa', prenom: 'Awa' }];

describe('updating the application', () => {
  const endpoints: Endpoint[] = [];
  const scenes: Scene[] = [];
  let app: DesktopApp | undefined;

  beforeAll(() => {
    expect(existsSync(join(MATERIAL, 'release-test.minisign.key'))).toBe(true);
  });
  afterEach(async () => {
    await app?.end().catch(() => undefined);
    app = undefined;
    await Promise.all(endpoints.splice(0).map((e) => e.stop()));
  });
  afterAll(async () => {
    for (const s of scenes) await s.remove();
  });

  it('installs the release of the second endpoint, restarts, and keeps the registers', async () => {
    const s = scene();
    scenes.push(s);
    // The new program: a script that notes a start without arguments (the restart) and otherwise
    // runs a pristine copy of the test executable; padded so that the download takes a while.
    const pristine = join(s.folder, 'tivoro-quorel-test-2.1.6');
    copyFileSync(TEST_EXE, pristine);
    const marker = join(s.folder, 'redemarre');
    const script =
      '#!/bin/sh\n' + `if [ "$#" -eq 0 ]; then echo "$0" > '${marker}'; exit 0; fi\n` + `exec '${pristine}' "$@"\n`;
    const nouveau = Buffer.from(`${script}#${'x'.repeat(1_048_576)}\n`);
    writeAt(s.served, '/paquets/tivoro-quorel', nouveau);
    const signature = sign(join(s.served, 'paquets/tivoro-quorel'));
    const second = await serve(s.served);
    endpoints.push(second);
    const url = `https://127.0.0.1:${second.port}/paquets/tivoro-quorel?slow`;
    writeAt(s.served, MANIFEST_PATHS[1], manifest(url, signature));
    // Nothing listens on the first endpoint's port.
    const env = updaterOn([await freePort(), second.port]);

    app = await DesktopApp.start({ executable: s.program, home: s.home, env });
    await app.execute(
      `localStorage.setItem('tivoro-producteurs-v1', arguments[0]); ${RECORD_PERCENTAGES} ${RECORD_FIRST_BYTES}`,
      JSON.stringify(PRODUCTEURS),
    );
    const shown = await app.waitForMessage(/Nouvelle version 2\.1\.6 disponible/, 20_000);
    expect(shown.texte).toContain('Rapports plus rapides.');
    // Never before the check 4 s after the first frame (the page's clock when the banner appeared).
    expect(shown.t).toBeGreaterThanOrEqual(4_000);
    expect(shown.t - (await app.firstRender())).toBeGreaterThanOrEqual(4_000);

    await clickInBanner(app, 'Installer maintenant');
    const started = Date.now();
    while (!existsSync(marker) && Date.now() - started < 60_000) await delay(200);
    expect(readFileSync(marker, 'utf8').trim()).toBe(s.program);
    expect(readFileSync(s.program).equals(nouveau)).toBe(true);
    expect(readdirSync(s.programFolder)).toEqual(['tivoro-quorel-test']);

    // The next run, the installed program on the same data, still has the registers.
    await app.restart();
    const stored = await app.execute<{ producteurs: string | null; pourcentages: string | null }>(
      `return { producteurs: localStorage.getItem('tivoro-producteurs-v1'),
                pourcentages: localStorage.getItem('e2e-pourcentages') };`,
    );
    expect(JSON.parse(stored.producteurs ?? '[]')).toEqual(PRODUCTEURS);
    const shownPercentages: unknown = JSON.parse(stored.pourcentages ?? '[]');
    expect(Array.isArray(shownPercentages)).toBe(true);
    const seen = Array.isArray(shownPercentages) ? shownPercentages : [];
    const numbers = seen.filter((p): p is number => typeof p === 'number');
    expect(numbers.length).toBeGreaterThan(3);
    expect(numbers).toEqual([...numbers].sort((a, b) => a - b));
    // Never 100 before the end. The last report, 99, can share one render with the end when the
    // page is busy, so whether 99 itself was drawn is not the product's to promise.
    expect(Math.max(...numbers)).toBeLessThanOrEqual(99);
    expect(seen[seen.length - 1]).toBe('fin');

    // A manual backup of the registers was written before the download began.
    const backups = join(s.home.path, 'TIVORO Sauvegardes', 'Agriculture');
    const manual = readdirSync(backups).filter((name) => /^sauvegarde-\d{4}-\d\d-\d\d-\d{6}\.json$/.test(name));
    expect(manual).toHaveLength(1);
    const backup = JSON.parse(readFileSync(join(backups, manual[0]), 'utf8'));
    expect(JSON.parse(backup.donnees['tivoro-producteurs-v1'])).toEqual(PRODUCTEURS);
    const firstBytes = Number(await app.execute<string | null>("return localStorage.getItem('e2e-premiers-octets');"));
    expect(statSync(join(backups, manual[0])).mtimeMs).toBeLessThan(firstBytes);
  });

  it('refuses a bad signature, an unreadable manifest and dead endpoints, changing nothing', async () => {
    const s = scene();
    scenes.push(s);
    writeAt(s.served, '/paquets/tivoro-quorel', 'programme piégé');
    writeAt(s.served, '/paquets/autre', 'programme signé');
    const first = await serve(s.served);
    endpoints.push(first);
    const url = `https://127.0.0.1:${first.port}/paquets/tivoro-quorel`;
    writeAt(s.served, MANIFEST_PATHS[0], manifest(url, sign(join(s.served, 'paquets/autre'))));
    const env = updaterOn([first.port, await freePort()]);
    const expectUnchanged = () => {
      expect(readdirSync(s.programFolder)).toEqual(['tivoro-quorel-test']);
      expect(readFileSync(s.program).equals(s.originalBytes)).toBe(true);
    };

    app = await DesktopApp.start({ executable: s.program, home: s.home, env });
    await app.waitFor(banner('Nouvelle version 2.1.6 disponible'), 20_000);
    await clickInBanner(app, 'Installer maintenant');
    const refused = await app.waitFor<{ text: string }>(banner('Installation impossible'), 30_000);
    expect(refused.text).toContain(
      'Installation impossible : Signature de la mise à jour invalide : installation annulée. ' +
        'Vérifiez la connexion Internet et réessayez.',
    );
    expectUnchanged();

    // The same window checks again, through the bridge as the settings panel does.
    writeAt(s.served, MANIFEST_PATHS[0], '<html><body>Page introuvable</body></html>');
    expect(await app.invoke('plugin:updater|check')).toEqual({
      ok: false,
      error: 'Manifeste de mise à jour illisible',
    });
    await Promise.all(endpoints.splice(0).map((e) => e.stop()));
    expect(await app.invoke('plugin:updater|check')).toEqual({
      ok: false,
      error: 'Serveur de mises à jour injoignable',
    });
    expectUnchanged();
  });

  it('keeps notes of any length inside a banner of bounded height, their markup as text', async () => {
    const s = scene();
    scenes.push(s);
    writeAt(s.served, '/paquets/tivoro-quorel', 'programme');
    const first = await serve(s.served);
    endpoints.push(first);
    const url = `https://127.0.0.1:${first.port}/paquets/tivoro-quorel`;
    // Some 100 kB, markup first, and a last sentence reached only by scrolling.
    const notes =
      `<b>Notes</b><img src="x" onerror="document.title='piégé'"> ` +
      'Corrections du module stocks et des rapports de campagne. '.repeat(1_700) +
      'Fin des notes.';
    writeAt(s.served, MANIFEST_PATHS[0], manifest(url, sign(join(s.served, 'paquets/tivoro-quorel')), notes));
    const env = updaterOn([first.port, await freePort()]);

    app = await DesktopApp.start({ executable: s.program, home: s.home, env });
    await app.waitFor(banner('Fin des notes.'), 20_000);
    const shown = await app.execute<{
      banner: { top: number; bottom: number };
      topBar: number;
      viewport: number;
      buttons: boolean;
      text: string;
      elements: number;
      scrolled: boolean;
      title: string;
    }>(
      `const b = [...document.querySelectorAll('[role="status"]')]
         .find((e) => e.textContent.includes('Nouvelle version'));
       const notes = b.querySelector('p');
       const scrolls = notes.scrollHeight > notes.clientHeight;
       notes.scrollTop = notes.scrollHeight;
       const { top, bottom } = b.getBoundingClientRect();
       return {
         banner: { top, bottom },
         topBar: b.nextElementSibling.getBoundingClientRect().top,
         viewport: innerHeight,
         buttons: [...b.querySelectorAll('button')].every((x) => x.getBoundingClientRect().bottom <= innerHeight),
         text: notes.textContent,
         elements: b.querySelectorAll('b, img').length,
         scrolled: scrolls && notes.scrollTop > 0,
         title: document.title,
       };`,
    );
    expect(shown.text).toBe(notes);
    expect(shown.elements).toBe(0);
    expect(shown.title).not.toBe('piégé');
    // A few lines high, the application right below it and its buttons in the window.
    expect(shown.banner.bottom - shown.banner.top).toBeLessThan(250);
    expect(shown.topBar).toBeLessThan(shown.viewport / 2);
    expect(shown.buttons).toBe(true);
    expect(shown.scrolled).toBe(true);
  });

  it('refuses an older release and the Windows package offered as 2.1.6, changing nothing', async () => {
    const s = scene();
    scenes.push(s);
    writeAt(s.served, '/paquets/tivoro-quorel', 'programme signé pour une autre version');
    const first = await serve(s.served);
    endpoints.push(first);
    const url = `https://127.0.0.1:${first.port}/paquets/tivoro-quorel`;
    const env = updaterOn([first.port, await freePort()]);
    const cases = [
      {
        trustedComment: 'TIVORO Quorel 2.1.4 linux-x86_64',
        refusal:
          'Paquet de mise à jour refusé : il est signé pour la version 2.1.4, non pour la version 2.1.6 annoncée ; ' +
          'installation annulée',
      },
      {
        trustedComment: 'TIVORO Quorel 2.1.6 windows-x86_64',
        refusal:
          'Paquet de mise à jour refusé : il est signé pour windows-x86_64, non pour linux-x86_64 ; installation annulée',
      },
    ];

    app = await DesktopApp.start({ executable: s.program, home: s.home, env });
    for (const c of cases) {
      writeAt(
        s.served,
        MANIFEST_PATHS[0],
        manifest(url, sign(join(s.served, 'paquets/tivoro-quorel'), c.trustedComment)),
      );
      // A fresh page checks again 4 s after it starts; the mark tells it from the page before.
      await app.execute('window.e2ePageAvant = true; location.reload(); return null;');
      await app.waitFor(
        `return !window.e2ePageAvant && (() => { ${banner('Nouvelle version 2.1.6 disponible')} })();`,
        20_000,
      );
      await clickInBanner(app, 'Installer maintenant');
      const refused = await app.waitFor<{ text: string }>(banner('Installation impossible'), 30_000);
      expect(refused.text).toContain(
        `Installation impossible : ${c.refusal}. Vérifiez la connexion Internet et réessayez.`,
      );
      expect(readdirSync(s.programFolder)).toEqual(['tivoro-quorel-test']);
      expect(readFileSync(s.program).equals(s.originalBytes)).toBe(true);
    }
  });
});
