// The native commands, called from the page in the real window as the front end calls them.
// The opener (xdg-open) is a stand-in on PATH that records its arguments and exits with a code
// kept beside it, so no program of the machine is started.
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DesktopApp, temporaryHome, type InvokeOutcome, type TemporaryHome } from './harness';
import { openedPaths, setOpenerExitCode, standInOpener } from './opener';

const CONTENU = '{"format":"tivoro-sauvegarde","version":1,"donnees":{}}';

// The member order of a result, as the page itself sees it.
function memberOrder(app: DesktopApp, name: string, args: Record<string, unknown>): Promise<string[]> {
  return app.executeAsync<string[]>(
    `const done = arguments[arguments.length - 1];
     window.__TIVORO_QUOREL__.invoke(arguments[0], arguments[1]).then(
       (value) => done(Object.keys(value)), (error) => done(['refused: ' + String(error)]));`,
    name,
    args,
  );
}

describe('the native commands from the page', () => {
  let app: DesktopApp;
  let home: TemporaryHome;
  let backups: string;

  beforeAll(async () => {
    home = temporaryHome();
    app = await DesktopApp.start({ home, env: standInOpener(home) });
    backups = join(home.path, 'TIVORO Sauvegardes', 'Agriculture');
  });
  afterAll(async () => {
    await app?.close();
    await home?.remove();
  });

  // First, while nothing has been written yet.
  it('refuses a time stamp sent as a number, naming it, and writes nothing', async () => {
    const outcome = await app.invoke('save_backup', { contenu: CONTENU, horodatage: 20260314, motif: 'auto' });
    expect(outcome).toEqual({
      ok: false,
      error: 'invalid args `horodatage` for command `save_backup`: invalid type: integer `20260314`, expected a string',
    });
    expect(existsSync(join(home.path, 'TIVORO Sauvegardes'))).toBe(false);
  });

  it('keeps 14 automatic backups out of 15, answering {path, dossier} in that order', async () => {
    const outcomes: InvokeOutcome[] = [];
    for (let day = 1; day <= 14; day++) {
      const horodatage = `2026-03-${String(day).padStart(2, '0')}`;
      outcomes.push(await app.invoke('save_backup', { contenu: CONTENU, horodatage, motif: 'auto' }));
    }
    expect(outcomes.every((o) => o.ok)).toBe(true);
    const fifteenth = { contenu: CONTENU, horodatage: '2026-03-15', motif: 'auto' };
    expect(await memberOrder(app, 'save_backup', fifteenth)).toEqual(['path', 'dossier']);
    // The same day again rewrites its file: the count stays.
    const last = await app.invoke('save_backup', fifteenth);
    expect(last.ok && last.value).toEqual({
      path: join(backups, 'sauvegarde-auto-2026-03-15.json'),
      dossier: backups,
    });
    const files = readdirSync(backups).sort();
    expect(files).toHaveLength(14);
    expect(files[0]).toBe('sauvegarde-auto-2026-03-02.json');
    expect(readFileSync(join(backups, files[13]), 'utf8')).toBe(CONTENU);
  });

  it('opens the backup folder when called without an arguments object, answering its path', async () => {
    const outcome = await app.executeAsync<InvokeOutcome>(
      `const done = arguments[arguments.length - 1];
       window.__TIVORO_QUOREL__.invoke('open_backup_folder').then(
         (value) => done({ ok: true, value }), (error) => done({ ok: false, error }));`,
    );
    expect(outcome).toEqual({ ok: true, value: backups });
    await expect.poll(() => openedPaths(home)).toEqual([backups]);
  });

  it('refuses a report payload that is not a PDF with its French text', async () => {
    const outcome = await app.invoke('save_report_pdf', {
      filename: 'stocks-tivoro.pdf',
      contentB64: Buffer.from('pas un PDF').toString('base64'),
    });
    expect(outcome).toEqual({ ok: false, error: 'Fichier PDF invalide' });
  });

  it('saves a PDF report in Downloads and says it was not opened when the opener fails', async () => {
    mkdirSync(join(home.path, 'Downloads'), { recursive: true });
    setOpenerExitCode(home, 3);
    const pdf = Buffer.concat([Buffer.from('%PDF-1.7\n'), Buffer.alloc(200, 0x25)]);
    const args = { filename: 'stocks-tivoro.pdf', contentB64: pdf.toString('base64') };
    expect(await memberOrder(app, 'save_report_pdf', args)).toEqual(['path', 'opened']);
    const outcome = await app.invoke('save_report_pdf', args);
    expect(outcome.ok).toBe(true);
    const saved = outcome.ok ? (outcome.value as { path: string; opened: boolean }) : { path: '', opened: true };
    expect(saved.opened).toBe(false);
    expect(saved.path).toMatch(new RegExp(`^${join(home.path, 'Downloads')}/stocks-tivoro-\\d{19}\\.pdf$`));
    expect(readFileSync(saved.path).equals(pdf)).toBe(true);
  });

  it.each(['save_backup ', 'Save_backup', 'open_backup', 'ouvrir_sauvegardes'])(
    'rejects the unknown name %j as not found',
    async (name) => {
      expect(await app.invoke(name, { contenu: CONTENU, horodatage: '1', motif: 'auto' })).toEqual({
        ok: false,
        error: `Command ${name} not found`,
      });
    },
  );
});
