// Backups in the real window: the automatic backup of the day at start-up, the panel's manual
// backup and folder button, and a restore from a backup file of the folder. The opener is a
// stand-in, so the folder button starts no program of the machine.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { empreinteDonnees, FORMAT_SAUVEGARDE, produitCourant } from '../../backup/sauvegarde.rules';
import { DesktopApp, temporaryHome, type TemporaryHome } from './harness';
import { openedPaths, standInOpener } from './opener';

const PRODUCTEURS = JSON.stringify([{ id: 'p1', code: 'PRO-0001', nom: 'Issa', prenom: 'Awa' }]);

let app: DesktopApp | undefined;
let home: TemporaryHome | undefined;
afterEach(async () => {
  await app?.close();
  await home?.remove();
  app = undefined;
  home = undefined;
});

const dossierDe = (home: TemporaryHome) => join(home.path, 'TIVORO Sauvegardes', 'Agriculture');

/** The files of the backup folder, sorted (none while it does not exist). */
function fichiers(home: TemporaryHome): string[] {
  try {
    return readdirSync(dossierDe(home)).sort();
  } catch {
    return [];
  }
}

function aujourdhui(): string {
  const d = new Date();
  return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
}

async function demarrer(stocke: Record<string, string> = {}): Promise<{ app: DesktopApp; home: TemporaryHome }> {
  const nouveau = temporaryHome();
  home = nouveau;
  const lance = await DesktopApp.startWith(stocke, { home: nouveau, env: standInOpener(nouveau) });
  app = lance;
  return { app: lance, home: nouveau };
}

/** Clicks a button of the page by its text; fails when there is none. */
async function cliquer(lance: DesktopApp, texte: string): Promise<void> {
  const clique = await lance.execute<boolean>(
    `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === arguments[0]);
     if (b) b.click();
     return !!b;`,
    texte,
  );
  expect(clique).toBe(true);
}

async function ouvrirParametres(lance: DesktopApp): Promise<void> {
  await lance.openModule('Paramètres');
  await lance.waitFor("return document.body.textContent.includes('💾 Données et sauvegardes');");
}

/** The panel's message line once it holds `debut`, else null. */
const message = (debut: string) =>
  `const m = document.querySelector('.messageSauvegarde');
   return m && m.textContent.startsWith(${JSON.stringify(debut)}) ? m.textContent : null;`;

/** Waits until the backup folder holds a file matching `motif`, and gives its name (the host writes
 *  a backup under its name + ".tmp" first, then renames it). */
async function attendreFichier(home: TemporaryHome, motif: RegExp, timeoutMs = 15_000): Promise<string> {
  const debut = Date.now();
  while (Date.now() - debut < timeoutMs) {
    const trouve = fichiers(home).find((nom) => motif.test(nom));
    if (trouve) return trouve;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error(`No file ${motif} in ${dossierDe(home)}: ${fichiers(home).join(', ')}`);
}

const lireSauvegarde = (home: TemporaryHome, nom: string) =>
  JSON.parse(readFileSync(join(dossierDe(home), nom), 'utf8')) as { creeLe: string; donnees: Record<string, string> };

const MANUELLE = /^sauvegarde-\d{4}-\d\d-\d\d-\d{6}\.json$/;

describe('backups in the desktop window', () => {
  it('makes the automatic backup on the first start of the day with a record, once; a manual one on request', async () => {
    const { app: lance, home } = await demarrer();
    // No record: no automatic backup. The folder button's call comes after the start-up's decision.
    await ouvrirParametres(lance);
    await cliquer(lance, '📂 Ouvrir le dossier des sauvegardes');
    await expect.poll(() => openedPaths(home)).toEqual([dossierDe(home)]);
    expect(fichiers(home)).toEqual([]);

    await lance.restartWith({ 'tivoro-producteurs-v1': PRODUCTEURS });
    const auto = await attendreFichier(home, /^sauvegarde-auto-\d{4}-\d\d-\d\d\.json$/);
    expect(auto).toBe(`sauvegarde-auto-${aujourdhui()}.json`);
    expect(lireSauvegarde(home, auto).donnees).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });
    await lance.waitFor(`return localStorage.getItem('tivoro-sauvegarde-derniere-auto') === '${aujourdhui()}';`);
    const ecrite = statSync(join(dossierDe(home), auto)).mtimeMs;

    // A second start the same day: the manual backup made afterwards is the only new file.
    await lance.restart();
    await ouvrirParametres(lance);
    await cliquer(lance, '💾 Sauvegarder maintenant');
    const texte = await lance.waitFor<string>(message('Sauvegarde terminée'));
    const manuelle = await attendreFichier(home, MANUELLE);
    expect(texte).toBe(`Sauvegarde terminée : 1 enregistrement(s) dans « ${join(dossierDe(home), manuelle)} ».`);
    expect(fichiers(home)).toEqual([manuelle, auto].sort());
    expect(statSync(join(dossierDe(home), auto)).mtimeMs).toBe(ecrite);
    const derniere = await lance.execute<string>("return localStorage.getItem('tivoro-sauvegarde-derniere');");
    expect(lireSauvegarde(home, manuelle).creeLe).toBe(derniere);
  });

  it('makes no automatic backup with the switch stored as "non"', async () => {
    const { app: lance, home } = await demarrer({
      'tivoro-producteurs-v1': PRODUCTEURS,
      'tivoro-sauvegarde-auto-active': 'non',
    });
    await ouvrirParametres(lance);
    await cliquer(lance, '💾 Sauvegarder maintenant');
    await lance.waitFor(message('Sauvegarde terminée'));
    expect(fichiers(home)).toEqual([expect.stringMatching(MANUELLE)]);
  });

  it('restores a backup of the folder: the data is back, and the safety copy holds the changed data', async () => {
    const { app: lance, home } = await demarrer({ 'tivoro-producteurs-v1': PRODUCTEURS });
    await ouvrirParametres(lance);
    await cliquer(lance, '💾 Sauvegarder maintenant');
    await lance.waitFor(message('Sauvegarde terminée'));
    const manuelle = await attendreFichier(home, MANUELLE);

    const change = {
      'tivoro-producteurs-v1': JSON.stringify([{ id: 'p2', code: 'PRO-0001', nom: 'Sani', prenom: 'Idé' }]),
      'tivoro-stocks-v1': '[{"id":"s1","produit":"Mil"}]',
    };
    await lance.restartWith(change);
    await ouvrirParametres(lance);
    // The file as the user picks it, handed to the panel's picker.
    await lance.execute(
      `const input = document.querySelector('input[type="file"]');
       const transfert = new DataTransfer();
       transfert.items.add(new File([arguments[0]], arguments[1], { type: 'application/json' }));
       input.files = transfert.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      readFileSync(join(dossierDe(home), manuelle), 'utf8'),
      manuelle,
    );
    await lance.waitFor("return document.body.textContent.includes('Restaurer cette sauvegarde ?');");
    await lance.execute('window.__e2eAvantRestauration = true;');
    await cliquer(lance, 'Remplacer mes données par cette sauvegarde');

    // The reloaded page: the marker is gone and the registers are those of the backup.
    await lance.waitFor(
      `return !window.__e2eAvantRestauration && document.querySelector('nav') !== null &&
         localStorage.getItem('tivoro-producteurs-v1') === ${JSON.stringify(PRODUCTEURS)};`,
    );
    expect(await lance.execute("return localStorage.getItem('tivoro-stocks-v1');")).toBeNull();
    const securite = fichiers(home).find((nom) => /^avant-restauration-\d{4}-\d\d-\d\d-\d{6}\.json$/.test(nom));
    expect(securite).toBeDefined();
    expect(lireSauvegarde(home, securite ?? '').donnees).toEqual(change);
  });

  it.each([
    { largeur: 1440, hauteur: 900 },
    { largeur: 1000, hauteur: 700 },
  ])(
    'at $largeur × $hauteur, shows the question a picked file asks, then the answer of the restore',
    async ({ largeur, hauteur }) => {
      const { app: lance, home } = await demarrer({
        'tivoro-producteurs-v1': PRODUCTEURS,
        'tivoro-sauvegarde-auto-active': 'non',
      });
      await lance.setWindowSize(largeur, hauteur);
      await lance.waitFor(`return innerWidth === ${largeur} && innerHeight === ${hauteur};`);
      await ouvrirParametres(lance);
      // The safety copy of the restore cannot be written: a file stands where its folder goes.
      writeFileSync(join(home.path, 'TIVORO Sauvegardes'), '');
      const donnees = { 'tivoro-producteurs-v1': PRODUCTEURS };
      const fichier = JSON.stringify({
        format: FORMAT_SAUVEGARDE,
        versionFormat: 1,
        produit: { ...produitCourant },
        creeLe: '2026-03-10T08:15:02.123Z',
        enregistrements: 1,
        controle: await empreinteDonnees(donnees),
        donnees,
      });

      // The panel as the user sees it before the pick: the page at its top.
      await lance.execute('window.scrollTo(0, 0);');
      await lance.execute(
        `const input = document.querySelector('input[type="file"]');
         const transfert = new DataTransfer();
         transfert.items.add(new File([arguments[0]], 'sauvegarde.json', { type: 'application/json' }));
         input.files = transfert.files;
         input.dispatchEvent(new Event('change', { bubbles: true }));`,
        fichier,
      );
      const enVue = (selecteur: string) =>
        `const e = document.querySelector(${JSON.stringify(selecteur)});
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return { haut: Math.round(r.top), bas: Math.round(r.bottom), texte: e.textContent };`;
      type Place = { haut: number; bas: number; texte: string };
      // Its title and both its buttons lie within the window once the box is there.
      const boite = await lance.waitFor<Place>(enVue('.confirmationRestauration'));
      expect(boite.texte).toContain('Restaurer cette sauvegarde ?');
      expect(boite.haut).toBeGreaterThanOrEqual(0);
      expect(boite.bas).toBeLessThanOrEqual(hauteur);

      // The answer comes in the line above the box, which is brought into view too.
      await lance.click(
        await lance.element(
          `return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]);`,
          'Remplacer mes données par cette sauvegarde',
        ),
      );
      const ligne = await lance.waitFor<Place>(enVue('.messageSauvegarde.erreur'));
      expect(ligne.haut).toBeGreaterThanOrEqual(0);
      expect(ligne.bas).toBeLessThanOrEqual(hauteur);
      expect(await lance.execute("return localStorage.getItem('tivoro-producteurs-v1');")).toBe(PRODUCTEURS);
    },
  );
});
