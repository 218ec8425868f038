// The root view as a new user meets it, in headless Chromium against the built front end.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  browserSuite,
  messageAfter,
  openModule,
  readFirstRender,
  readJournal,
  readStorage,
  shownTexts,
} from './harness';

const suite = browserSuite();

async function creerProducteur(page: Page, prenom: string, nom: string): Promise<void> {
  await openModule(page, 'Tableau de bord');
  const ajouter = page.getByRole('button', { name: 'Ajouter un producteur' });
  if (await ajouter.count()) await ajouter.click();
  else {
    await openModule(page, 'Producteurs');
    await page.getByRole('button', { name: '+ Ajouter un producteur' }).click();
  }
  const dialogue = page.getByRole('dialog', { name: 'Nouveau producteur' });
  await dialogue.getByLabel('Prénom').fill(prenom);
  await dialogue.getByLabel('Nom', { exact: true }).fill(nom);
  await messageAfter(
    page,
    () => dialogue.getByRole('button', { name: 'Créer le producteur' }).click(),
    '✓ Producteur enregistré',
  );
}

describe('root view in a browser', () => {
  it('shows the splash for 900 ms, then the sidebar of 25 modules in catalogue order', async () => {
    const { page } = await suite.open();
    // The page's journal saw the splash from the first frame on: read it once the splash is gone.
    await page.waitForFunction(() => document.querySelector('.splash') === null);
    const splash = (await readJournal(page)).filter((e) => e.type === 'splash');
    expect(splash).toEqual([
      {
        type: 'splash',
        visible: true,
        role: 'status',
        etiquette: 'Chargement de TIVORO Quorel',
        t: expect.any(Number),
      },
      { type: 'splash', visible: false, t: expect.any(Number) },
    ]);
    const retireA = splash[1].t;
    expect(retireA).toBeGreaterThanOrEqual(900);
    expect(retireA - (await readFirstRender(page))).toBeGreaterThanOrEqual(900);

    const libelles = await page
      .getByRole('navigation', { name: 'Modules TIVORO' })
      .getByRole('button')
      .evaluateAll((boutons) => boutons.map((b) => b.querySelector('strong')?.textContent));
    expect(libelles).toEqual([
      'Tableau de bord',
      'Producteurs',
      'Exploitations',
      'Parcelles',
      'Carte SIG',
      'Cultures',
      'Récoltes',
      'Stocks',
      'Commercialisation',
      'Finances',
      'Rapports',
      'Intrants',
      'Équipements',
      'Ressources humaines',
      'Logistique',
      'Formations',
      'Qualité',
      'Météo',
      'Transformation',
      'Business Intelligence',
      'Conseiller Intelligent',
      'Prévisions',
      'Tableau national',
      'Utilisateurs',
      'Paramètres',
    ]);
    expect(await readStorage(page)).toEqual({});
  });

  it('draws the splash before its script has run, then the root view takes it over', async () => {
    // Every script is held back until the page has been drawn without one.
    let liberer = () => {};
    const retenus = new Promise<void>((fini) => (liberer = fini));
    const { page } = await suite.open(
      {},
      {
        beforeLoad: (_page, context) =>
          context.route(/\/assets\/index-[^/]+\.js$/, async (route) => {
            await retenus;
            await route.continue();
          }),
        waitUntil: 'commit',
      },
    );
    // On a busy machine the page's splash may already have faded out (its second is up) by now.
    const splash = page.getByRole('status', { name: 'Chargement de TIVORO Quorel', includeHidden: true });
    await splash.waitFor({ state: 'attached' });
    await page.waitForFunction(() =>
      performance.getEntriesByType('paint').some((e) => e.name === 'first-contentful-paint'),
    );
    expect(await splash.locator('strong').textContent()).toBe('TIVORO Quorel');
    expect(await page.locator('.shell').count()).toBe(0);

    liberer();
    await page.waitForFunction(() => document.querySelector('.shell') && !document.querySelector('.splash'));
    // One splash from the first frame until it leaves: the root view's took the page's place at once.
    const passages = (await readJournal(page)).filter((e) => e.type === 'splash');
    expect(passages.map((e) => e.visible)).toEqual([true, false]);
    expect(passages[1].t - (await readFirstRender(page))).toBeGreaterThanOrEqual(900);
  });

  it.each([
    {
      cas: 'throws before its first render',
      reponse: { contentType: 'text/javascript', body: 'throw new Error("x");' },
    },
    { cas: 'cannot be loaded', reponse: { status: 404, body: '' } },
  ])('leaves the empty page on its background when the main script $cas', async ({ reponse }) => {
    const { page } = await suite.open(
      {},
      {
        beforeLoad: (_page, context) => context.route(/\/assets\/index-[^/]+\.js$/, (route) => route.fulfill(reponse)),
      },
    );
    // The page's own splash was drawn, then faded out as the root view's does, a second after it came.
    const passages = (await readJournal(page)).filter((e) => e.type === 'splash');
    expect(passages.map((e) => e.visible)).toEqual([true]);
    const parti = await page.waitForFunction(() => {
      const splash = document.querySelector('.splash');
      return splash !== null && getComputedStyle(splash).visibility === 'hidden' && performance.now();
    });
    expect(await parti.jsonValue()).toBeGreaterThanOrEqual(passages[0].t + 1000);
    expect(await page.getByRole('status', { name: 'Chargement de TIVORO Quorel' }).isVisible()).toBe(false);
    expect(await page.locator('#root :visible').count()).toBe(0);
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor)).toBe(
      'rgb(237, 243, 239)',
    );
    expect(await readStorage(page)).toEqual({});
  });

  it('never writes over a register whose stored text is not JSON', async () => {
    const illisible = '[{"id":"s1","produit":"Mil"'; // cut short: not JSON
    const { page } = await suite.open({ 'tivoro-stocks-v1': illisible });
    await creerProducteur(page, 'Aïcha', 'Moussa');
    await creerProducteur(page, 'Ibrahim', 'Garba');
    await openModule(page, 'Stocks');
    await openModule(page, 'Intrants');
    await page.reload();
    await creerProducteur(page, 'Mariama', 'Issa');

    const apres = await readStorage(page);
    expect(apres['tivoro-stocks-v1']).toBe(illisible);
    const producteurs = JSON.parse(apres['tivoro-producteurs-v1']) as { prenom: string; code: string }[];
    expect(producteurs.map((p) => `${p.code} ${p.prenom}`)).toEqual([
      'PRO-0003 Mariama',
      'PRO-0002 Ibrahim',
      'PRO-0001 Aïcha',
    ]);
  });

  it('tells the user when local storage is full and keeps the stored register whole', async () => {
    const existant = JSON.stringify([
      {
        id: 'p1',
        code: 'PRO-0001',
        nom: 'Moussa',
        prenom: 'Aïcha',
        sexe: 'Femme',
        categorieAge: '',
        telephone: '',
        region: '',
        commune: '',
        village: '',
        production: 'Céréales',
        statut: 'Actif',
        createdAt: '2026-01-01T00:00:00.000Z',
      },
    ]);
    const { page } = await suite.open({ 'tivoro-producteurs-v1': existant });
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    // Fill what is left of the quota, to within a few characters.
    await page.evaluate(() => {
      const remplir = (cle: string, haut: number, pas: number) => {
        let bas = 0;
        while (haut - bas > pas) {
          const milieu = Math.floor((bas + haut) / 2);
          try {
            localStorage.setItem(cle, 'x'.repeat(milieu));
            bas = milieu;
          } catch {
            haut = milieu;
          }
        }
        localStorage.setItem(cle, 'x'.repeat(bas));
      };
      // Coarse steps with one large value, then the remainder with a small one.
      remplir('remplissage', 6_000_000, 65_536);
      remplir('remplissage-fin', 70_000, 8);
    });
    await openModule(page, 'Producteurs');
    await page.getByRole('button', { name: '+ Ajouter un producteur' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouveau producteur' });
    await dialogue.getByLabel('Prénom').fill('Ibrahim');
    await dialogue.getByLabel('Nom', { exact: true }).fill('Garba');
    await messageAfter(
      page,
      () => dialogue.getByRole('button', { name: 'Créer le producteur' }).click(),
      /Sauvegarde locale impossible\. Vérifiez l'espace disponible\./,
    );
    expect((await shownTexts(page)).filter((t) => t.includes('Producteur enregistré'))).toEqual([]);
    expect(await dialogue.count()).toBe(1);
    expect((await readStorage(page))['tivoro-producteurs-v1']).toBe(existant);

    await page.evaluate(() => localStorage.removeItem('remplissage'));
    await page.evaluate(() => localStorage.removeItem('remplissage-fin'));
    await messageAfter(
      page,
      () => dialogue.getByRole('button', { name: 'Créer le producteur' }).click(),
      '✓ Producteur enregistré',
    );
    const codes = (JSON.parse((await readStorage(page))['tivoro-producteurs-v1']) as { code: string }[]).map(
      (p) => p.code,
    );
    expect(codes).toEqual(['PRO-0002', 'PRO-0001']);
  });

  it('replays a pending stock entry once at start-up; a second load changes nothing', async () => {
    const lot = {
      id: 'lot-1',
      code: 'STK-0002',
      createdAt: '2026-03-01T10:00:00.000Z',
      produit: 'Mil',
      categorie: 'Récolte',
      quantite: 250,
      unite: 'kg',
      emplacement: 'Magasin principal',
      seuilAlerte: 0,
      observations: 'Lot issu de REC-0001 — Ferme',
    };
    const mouvement = {
      id: 'mvt-1',
      stockId: 'lot-1',
      stockCode: 'STK-0002',
      produit: 'Mil',
      type: 'Entrée',
      quantite: 250,
      avant: 0,
      apres: 250,
      motif: 'Récolte REC-0001 — entrée initiale du lot',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    const posting = {
      recolteId: 'rec-1',
      recolteCode: 'REC-0001',
      stockId: 'lot-1',
      stockCode: 'STK-0002',
      movementId: 'mvt-1',
      quantity: 250,
      unite: 'kg',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    const ancien = {
      id: 'lot-0',
      code: 'STK-0001',
      produit: 'Sorgho',
      categorie: 'Récolte',
      quantite: 10,
      unite: 'kg',
      seuilAlerte: 0,
    };
    const { page } = await suite.open({
      'tivoro-recoltes-journal-stock-v1': JSON.stringify({ posting, stock: lot, movement: mouvement }),
      // The entry had written the lot before it stopped.
      'tivoro-stocks-v1': JSON.stringify([lot, ancien]),
    });
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    const premier = await readStorage(page);
    expect(premier['tivoro-recoltes-journal-stock-v1']).toBeUndefined();
    expect(JSON.parse(premier['tivoro-stocks-v1'])).toEqual([lot, ancien]);
    expect(JSON.parse(premier['tivoro-stock-movements-v1'])).toEqual([mouvement]);
    expect(JSON.parse(premier['tivoro-recoltes-entrees-stock-v1'])).toEqual([posting]);

    await page.reload();
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    expect(await readStorage(page)).toEqual(premier);
  });

  it('replays a pending payment once at start-up; a second load changes nothing', async () => {
    const paiement = {
      id: 'pay-1',
      code: 'REC-0001',
      venteId: 'v1',
      venteCode: 'VTE-0001',
      montant: 25000,
      mode: 'Espèces',
      date: '2026-03-02',
      createdAt: '2026-03-02T09:00:00.000Z',
      financeId: 'fin-1',
      financeCode: 'FIN-0002',
    };
    const operation = {
      id: 'fin-1',
      code: 'FIN-0002',
      type: 'Recette',
      dateOperation: '2026-03-02',
      libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha',
      categorie: 'Vente',
      montant: 25000,
      modePaiement: 'Espèces',
      observations: 'Versement confirmé REC-0001 pour VTE-0001 — écriture protégée',
      createdAt: '2026-03-02T09:00:00.000Z',
    };
    const ancienne = {
      id: 'fin-0',
      code: 'FIN-0001',
      type: 'Dépense',
      dateOperation: '2026-03-01',
      libelle: 'Semences',
      categorie: 'Intrants',
      montant: 4000,
      modePaiement: 'Espèces',
      observations: '',
      createdAt: '2026-03-01T09:00:00.000Z',
    };
    const { page } = await suite.open({
      'tivoro-encaissement-journal-16f1': JSON.stringify({ paiement, operation }),
      // The payment had been stored before the finance write failed.
      'tivoro-commercialisation-encaissements-v1': JSON.stringify([paiement]),
      'tivoro-finances-v1': JSON.stringify([ancienne]),
    });
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    const premier = await readStorage(page);
    expect(premier['tivoro-encaissement-journal-16f1']).toBeUndefined();
    expect(JSON.parse(premier['tivoro-commercialisation-encaissements-v1'])).toEqual([paiement]);
    expect(JSON.parse(premier['tivoro-finances-v1'])).toEqual([operation, ancienne]);
    const recettes = page.getByLabel('Indicateurs économiques').locator('article').first();
    expect((await recettes.locator('strong').textContent())?.replace(/\s/g, ' ')).toBe('25 000 FCFA');

    await page.reload();
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    expect(await readStorage(page)).toEqual(premier);
  });

  it('stops start-up on a conflicting stock entry and leaves every key as it was', async () => {
    const posting = { recolteId: 'rec-1', stockId: 'lot-1', movementId: 'mvt-1' };
    const cles = {
      'tivoro-recoltes-journal-stock-v1': JSON.stringify({
        posting,
        stock: { id: 'lot-1' },
        movement: { id: 'mvt-1' },
      }),
      'tivoro-recoltes-entrees-stock-v1': JSON.stringify([{ ...posting, movementId: 'mvt-autre' }]),
    };
    const { page } = await suite.open(cles);
    await expect(page.getByRole('alert').textContent()).resolves.toContain("Conflit d'entrée en stock");
    expect(await page.getByRole('navigation').count()).toBe(0);
    expect(await readStorage(page)).toEqual(cles);
  });
});
