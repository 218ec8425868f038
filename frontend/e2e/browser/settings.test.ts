// The users screen, the settings screen and the organisation dialog, clicked through as a user
// would in a plain browser (outside the desktop host: no update check, no banner).
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  browserSuite,
  messageAfter,
  openModule,
  readFirstRender,
  readStored,
  shownTexts,
  waitForMessage,
} from './harness';

const suite = browserSuite();

async function ouvrir(stockage: Record<string, string> = {}): Promise<Page> {
  return (await suite.open(stockage)).page;
}

const ligne = (page: Page, nom: string) => page.getByRole('row', { name: new RegExp(nom) });

/** Fills local storage until it refuses even one more character, as a full disk of the web view would. */
async function remplirStockage(page: Page) {
  await page.evaluate(() => {
    let taille = 1 << 20;
    let n = 0;
    while (taille >= 1) {
      try {
        window.localStorage.setItem(`remplissage-${n}`, 'x'.repeat(taille));
        n += 1;
      } catch {
        taille = Math.floor(taille / 2);
      }
    }
  });
}

async function creerUtilisateur(page: Page, nom: string, prenom: string, identifiant: string) {
  await page.getByRole('button', { name: '+ Nouvel utilisateur' }).click();
  await page.getByLabel('Nom *', { exact: true }).fill(nom);
  await page.getByLabel('Prénom *', { exact: true }).fill(prenom);
  await page.getByLabel('Identifiant *', { exact: true }).fill(identifiant);
  await page.getByRole('button', { name: 'Enregistrer' }).click();
}

describe('users screen', () => {
  it('adds, edits, suspends and reactivates a user, and keeps it across a restart', async () => {
    const page = await ouvrir();
    await openModule(page, 'Utilisateurs');
    await page.getByRole('heading', { name: 'Utilisateurs et permissions' }).waitFor();
    expect(await readStored(page, 'tivoro-utilisateurs-v1')).toBe('[]');

    await creerUtilisateur(page, 'Issoufou', 'Aïcha', ' aissoufou ');
    await ligne(page, 'Aïcha Issoufou').waitFor();
    await creerUtilisateur(page, 'Garba', 'Hawa', 'AISSOUFOU');
    await page.getByText('Cet identifiant existe déjà.').waitFor();
    await page.getByRole('button', { name: 'Annuler' }).click();

    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Modifier' }).click();
    await page.getByLabel('Fonction', { exact: true }).fill('Agronome');
    await page.getByLabel('Rôle administratif').selectOption('Administrateur');
    await page.getByRole('button', { name: 'Enregistrer' }).click();
    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Suspendre' }).click();
    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Réactiver' }).waitFor();

    const stocke = JSON.parse((await readStored(page, 'tivoro-utilisateurs-v1')) ?? '[]');
    expect(stocke).toEqual([
      expect.objectContaining({
        nom: 'Issoufou',
        identifiant: 'aissoufou',
        fonction: 'Agronome',
        role: 'Administrateur',
        statut: 'Suspendu',
      }),
    ]);

    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Réactiver' }).click();
    await page.reload();
    await openModule(page, 'Utilisateurs');
    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Suspendre' }).waitFor();
  });

  it('keeps a change on screen when storage is full, and shows the stored list next time', async () => {
    const page = await ouvrir();
    await openModule(page, 'Utilisateurs');
    await page.getByRole('heading', { name: 'Utilisateurs et permissions' }).waitFor();
    await remplirStockage(page);

    await creerUtilisateur(page, 'Sani', 'Idé', 'isani');
    await ligne(page, 'Idé Sani').waitFor();
    expect(await page.getByRole('alert').textContent()).toBe(
      "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
    );
    expect(await readStored(page, 'tivoro-utilisateurs-v1')).toBe('[]');

    await openModule(page, 'Paramètres');
    await openModule(page, 'Utilisateurs');
    await page.getByText('0 résultat(s)').waitFor();
  });

  it('never writes over an unreadable register', async () => {
    const page = await ouvrir({ 'tivoro-utilisateurs-v1': '{"nom":"Garba"}' });
    await openModule(page, 'Utilisateurs');
    await page.getByText(/Registre des utilisateurs illisible/).waitFor();
    await creerUtilisateur(page, 'Sani', 'Idé', 'isani');
    await page
      .getByText('Registre des utilisateurs illisible : enregistrement refusé pour protéger les données enregistrées.')
      .waitFor();
    expect(await readStored(page, 'tivoro-utilisateurs-v1')).toBe('{"nom":"Garba"}');
  });
});

describe('organisation dialog', () => {
  const espace = (page: Page) => page.locator('.workspace strong');

  it('edits live, stores only on "Enregistrer", keeps the saved record across a restart; no update check', async () => {
    const page = await ouvrir({ 'tivoro-structure': '{"nom":' });
    await openModule(page, 'Paramètres');
    await page.getByRole('heading', { name: 'Paramètres' }).waitFor();
    expect(await espace(page).textContent()).toBe('Coopérative pilote');

    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    await page.getByLabel('Nom de la structure').fill('Union Kokari');
    expect(await espace(page).textContent()).toBe('Union Kokari');
    await page.getByRole('button', { name: 'Annuler' }).click();
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(await espace(page).textContent()).toBe('Union Kokari');
    expect(await readStored(page, 'tivoro-structure')).toBe('{"nom":');

    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    await page.getByLabel('Nom de la structure').fill('');
    await page.getByRole('button', { name: 'Enregistrer' }).click();
    expect(await page.getByRole('dialog').count()).toBe(1);
    expect(await readStored(page, 'tivoro-structure')).toBe('{"nom":');

    await page.getByLabel('Nom de la structure').fill('Union Kokari');
    await page.getByLabel('Type').selectOption('ONG');
    await page.getByLabel('Région').fill('Maradi');
    await page.getByLabel('Responsable principal').fill('Mme Hadiza');
    await messageAfter(
      page,
      () => page.getByRole('button', { name: 'Enregistrer' }).click(),
      '✓ Configuration de la structure enregistrée',
    );
    expect(JSON.parse((await readStored(page, 'tivoro-structure')) ?? '')).toEqual({
      nom: 'Union Kokari',
      type: 'ONG',
      region: 'Maradi',
      commune: '',
      responsable: 'Mme Hadiza',
    });

    await page.reload();
    expect(await espace(page).textContent()).toBe('Union Kokari');
    await page.getByText('Bonjour, Mme Hadiza').waitFor();

    // In a plain browser the update panel shows only the version, and no banner ever appears.
    await openModule(page, 'Paramètres');
    const panneau = page
      .locator('div')
      .filter({ has: page.getByText('Version installée', { exact: true }) })
      .last();
    await panneau.getByText('v2.1.5', { exact: true }).waitFor();
    expect(await page.getByRole('button', { name: /Rechercher les mises à jour/ }).count()).toBe(0);
    // Well past the moment of the check (4 s after the first frame): no offer was ever shown.
    await page.waitForFunction((fin) => performance.now() > fin, (await readFirstRender(page)) + 6000);
    expect((await shownTexts(page)).filter((t) => /Nouvelle version/.test(t))).toEqual([]);
    expect(await page.getByText(/Nouvelle version/).count()).toBe(0);
  });
});

describe('update flow with a stand-in for the host bridge', () => {
  /** A bridge that offers 2.1.6, streams a 1,000-byte download in chunks of 250 and records calls. */
  function pontDeSubstitution() {
    const appels: string[] = [];
    const rappels = new Map<number, (charge: unknown) => void>();
    let suivant = 1;
    const envoyer = (id: number, charge: unknown) => rappels.get(id)?.(charge);
    Reflect.set(window, '__quorel_appels__', appels);
    Reflect.set(
      window,
      '__TIVORO_QUOREL__',
      Object.freeze({
        invoke(name: string, args: { onEvent?: { id: number } } = {}) {
          appels.push(name);
          if (name === 'plugin:updater|check') {
            return Promise.resolve({ rid: 7, currentVersion: '2.1.5', version: '2.1.6', body: null });
          }
          if (name === 'plugin:updater|download_and_install') {
            const canal = args.onEvent?.id ?? -1;
            return new Promise((resolve) => {
              envoyer(canal, { event: 'Started', data: { contentLength: 1000 } });
              let envoye = 0;
              const minuteur = setInterval(() => {
                envoye += 250;
                envoyer(canal, { event: 'Progress', data: { chunkLength: 250 } });
                if (envoye >= 1000) {
                  clearInterval(minuteur);
                  envoyer(canal, { event: 'Finished' });
                  setTimeout(() => resolve(null), 300);
                }
              }, 300);
            });
          }
          return Promise.resolve(null);
        },
        registerCallback(rappel: (charge: unknown) => void) {
          rappels.set(suivant, rappel);
          return suivant++;
        },
        unregisterCallback(id: number) {
          rappels.delete(id);
        },
      }),
    );
  }

  /**
   * The update and restart clients the page has fetched as scripts, each with when its fetch began;
   * the other scripts (the main one, the separate screens) are not clients.
   */
  const clientsCharges = (page: Page) =>
    page.evaluate(() =>
      Promise.all(
        performance
          .getEntriesByType('resource')
          .filter((e) => new URL(e.name).pathname.endsWith('.js'))
          .filter((e) => (e as PerformanceResourceTiming).initiatorType !== 'fetch')
          .map(async (e) => {
            const texte = await (await fetch(e.name)).text();
            const client = texte.includes('plugin:updater|check')
              ? 'mise à jour'
              : texte.includes('plugin:process|restart')
                ? 'redémarrage'
                : null;
            return { client, debut: e.startTime };
          }),
      ).then((scripts) => scripts.filter((script) => script.client !== null)),
    );

  it('checks after 4 s, loads each client only when needed, shows the progress and restarts', async () => {
    const page = await ouvrir();
    await page.addInitScript(pontDeSubstitution);
    await page.reload();
    // Read from the page's journal: when the offer first showed, and when each client was fetched.
    const offre = await waitForMessage(page, /Nouvelle version 2\.1\.6 disponible/);
    const premier = await readFirstRender(page);
    expect(offre.t - premier).toBeGreaterThanOrEqual(4000);
    const avant = await clientsCharges(page);
    expect(avant.map((script) => script.client)).toEqual(['mise à jour']);
    expect(avant[0].debut).toBeGreaterThanOrEqual(premier + 4000);

    const bandeau = page.getByRole('status').filter({ hasText: 'Nouvelle version 2.1.6 disponible' });
    expect(await bandeau.textContent()).toContain('Améliorations et corrections.');

    await bandeau.getByRole('button', { name: 'Installer maintenant' }).click();
    await page.waitForFunction(() =>
      (Reflect.get(window, '__quorel_appels__') as string[]).includes('plugin:process|restart'),
    );
    expect(await page.evaluate(() => Reflect.get(window, '__quorel_appels__'))).toEqual([
      'plugin:updater|check',
      'save_backup',
      'plugin:updater|download_and_install',
      'plugin:process|restart',
    ]);
    expect((await clientsCharges(page)).map((script) => script.client)).toEqual(['mise à jour', 'redémarrage']);
    const vus = new Set(
      (await shownTexts(page)).flatMap((texte) => {
        const m = /Téléchargement… (\d+) %|Installation… le logiciel va redémarrer\./.exec(texte);
        return m ? [m[1] ?? 'fin'] : [];
      }),
    );
    expect(
      [...vus]
        .filter((v) => v !== 'fin')
        .map(Number)
        .every((p) => p <= 99),
    ).toBe(true);
    expect(vus.has('75')).toBe(true);
    expect(vus.has('fin')).toBe(true);
  });
});
