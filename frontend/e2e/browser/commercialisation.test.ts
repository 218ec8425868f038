// Sales, payments and the finance journal, clicked through as a user would in headless Chromium.
// Toasts are short-lived: the tests read the page's own record of the texts it showed, or the
// stored registers, never a toast after the action that shows it; alerts are recorded likewise.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browserSuite, openModule, readStorage, readStoredJson, refuseWrites, shownTexts } from './harness';
import { articleDeTest as article } from '../../data/articleDeTest';

const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';
const VENTES = 'tivoro-commercialisation-ventes-v1';
const CLIENTS = 'tivoro-commercialisation-clients-v1';
const PAIEMENTS = 'tivoro-commercialisation-encaissements-v1';
const FINANCES = 'tivoro-finances-v1';
const FISCALITE = 'tivoro-commercialisation-fiscalite-v1';
const JOURNAL = 'tivoro-encaissement-journal-16f1';

const suite = browserSuite();

const vente = (champs: Record<string, unknown> = {}) => ({
  id: 'v1',
  code: 'VTE-0001',
  date: '2026-03-02',
  client: 'Alpha',
  stockId: 'a1',
  stockCode: 'STK-0001',
  produit: 'Mil',
  quantite: 25,
  unite: 'kg',
  prixUnitaire: 1000,
  total: 25000,
  paiement: 'Espèces',
  createdAt: '2026-03-02T09:00:00.000Z',
  fiscal: { pays: 'Niger', identifiantFiscal: '', ht: 25000, taxes: [], ttc: 25000 },
  ...champs,
});

/** Opens the application on these registers (texts as given, anything else as JSON), with every
 *  alert recorded from the first script on. */
async function ouvrir(registres: Record<string, unknown> = {}): Promise<Page> {
  const { page } = await suite.open(registres, {
    beforeLoad: (page) =>
      page.addInitScript(() => {
        const alertes: string[] = [];
        Object.defineProperty(window, '__alertes', { value: alertes });
        window.alert = (message?: unknown) => void alertes.push(String(message));
      }),
  });
  return page;
}

const alertes = (page: Page) => page.evaluate(() => (window as unknown as { __alertes: string[] }).__alertes);
const toasts = async (page: Page) => (await shownTexts(page)).map((texte) => texte.replace(/\s/g, ' '));

async function vendre(page: Page, quantite: string, prix = '100') {
  await page.getByRole('button', { name: '+ Nouvelle vente' }).click();
  const dialogue = page.getByRole('dialog', { name: 'Nouvelle vente' });
  await dialogue.getByLabel('Client').fill('Alpha');
  await dialogue.getByLabel('Quantité').fill(quantite);
  await dialogue.getByLabel('Prix unitaire (FCFA)').fill(prix);
  await dialogue.getByRole('button', { name: 'Valider la vente et sortir du stock' }).click();
}

const quantiteStockee = async (page: Page) =>
  ((await readStoredJson(page, STOCKS)) as { quantite: number }[])[0].quantite;
const venteEnregistree = (page: Page, code: string) =>
  expect.poll(() => toasts(page)).toContain(`✓ Vente ${code} enregistrée`);

describe('sales out of stock', () => {
  it('refuses 10.01 kg out of 10, then sells the whole 10 leaving 0 and one "Sortie"', async () => {
    const page = await ouvrir({ [STOCKS]: [article()] });
    await openModule(page, 'Commercialisation');
    await vendre(page, '10.01');
    await expect.poll(() => toasts(page)).toContain('Vente refusée : client, quantité, prix ou stock invalide');
    await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
    expect(await readStoredJson(page, VENTES)).toBeNull();

    await vendre(page, '10');
    await page.getByRole('row', { name: /^VTE-0001/ }).waitFor();
    expect(await quantiteStockee(page)).toBe(0);
    expect(await readStoredJson(page, MOUVEMENTS)).toMatchObject([
      { type: 'Sortie', quantite: 10, avant: 10, apres: 0, motif: 'Vente VTE-0001 · Alpha' },
    ]);
    await openModule(page, 'Stocks');
    await page.getByRole('cell', { name: 'Vente VTE-0001 · Alpha' }).waitFor();
    await openModule(page, 'Commercialisation');
    await page.getByRole('button', { name: '+ Nouvelle vente' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle vente' });
    expect(await dialogue.getByRole('button', { name: 'Valider la vente et sortir du stock' }).isDisabled()).toBe(true);
  });

  it('refused on the sales key, shows why and leaves every key byte for byte', async () => {
    const page = await ouvrir({
      [STOCKS]: '[ {"id":"a1","code":"STK-0001","produit":"Mil","quantite":10,"unite":"kg"} ]',
      [MOUVEMENTS]: '[ ]',
    });
    await openModule(page, 'Commercialisation');
    const avant = await readStorage(page);
    await refuseWrites(page, VENTES);
    await vendre(page, '4');
    await expect.poll(() => toasts(page)).toContain('Enregistrement impossible : aucune vente validée');
    expect(await readStorage(page)).toEqual(avant);
    expect((await toasts(page)).some((texte) => texte.startsWith('✓'))).toBe(false);
  });

  it('sells 0.1 then 0.2 out of 0.3 down to 0', async () => {
    const page = await ouvrir({ [STOCKS]: [article({ quantite: 0.3 })] });
    await openModule(page, 'Commercialisation');
    await vendre(page, '0.1');
    await venteEnregistree(page, 'VTE-0001');
    expect(await quantiteStockee(page)).toBe(0.2);
    await vendre(page, '0.2');
    await venteEnregistree(page, 'VTE-0002');
    expect(await quantiteStockee(page)).toBe(0);
    expect(await readStoredJson(page, MOUVEMENTS)).toMatchObject([
      { avant: 0.2, apres: 0 },
      { avant: 0.3, apres: 0.2 },
    ]);
  });

  it('keeps the breakdown of a sale with TVA 18 % after the tax is removed', async () => {
    const page = await ouvrir({
      [STOCKS]: [article()],
      [FISCALITE]: { pays: 'Niger', identifiantFiscal: 'NIF-1', taxes: [{ id: 'tva', nom: 'TVA', taux: 18 }] },
    });
    await openModule(page, 'Commercialisation');
    await page.getByRole('button', { name: '+ Nouvelle vente' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle vente' });
    await dialogue.getByLabel('Client').fill('Alpha');
    await dialogue.getByLabel('Quantité').fill('2.5');
    await dialogue.getByLabel('Prix unitaire (FCFA)').fill('1001');
    await dialogue.getByLabel('TVA — 18 %').check();
    expect((await dialogue.getByLabel('Total TTC calculé').inputValue()).replace(/\s/g, ' ')).toBe('2 954 FCFA');
    await dialogue.getByRole('button', { name: 'Valider la vente et sortir du stock' }).click();
    await page.getByRole('row', { name: /^VTE-0001/ }).waitFor();
    const fiscal = {
      pays: 'Niger',
      identifiantFiscal: 'NIF-1',
      ht: 2503,
      taxes: [{ nom: 'TVA', taux: 18, montant: 451 }],
      ttc: 2954,
    };
    expect(await readStoredJson(page, VENTES)).toMatchObject([{ total: 2954, fiscal }]);

    await page.getByRole('button', { name: '⚙ Fiscalité' }).click();
    await page.getByRole('dialog', { name: 'Paramètres fiscaux' }).getByRole('button', { name: 'Retirer' }).click();
    await expect.poll(() => readStoredJson(page, FISCALITE)).toMatchObject({ taxes: [] });
    await page.reload();
    expect(await readStoredJson(page, VENTES)).toMatchObject([{ total: 2954, fiscal }]);
  });
});

describe('payments', () => {
  async function encaisser(page: Page, montant?: string) {
    await page
      .getByRole('row', { name: /^VTE-0001/ })
      .getByRole('button', { name: '+ Encaisser' })
      .click();
    const dialogue = page.getByRole('dialog', { name: 'Confirmer un versement' });
    if (montant) await dialogue.getByLabel('Montant réellement reçu (FCFA)').fill(montant);
    await dialogue.getByRole('button', { name: 'Confirmer l’encaissement réel' }).click();
  }

  it('numbers the first receipt REC-0001 beside harvest REC-0040, protects its income entry, and settles in two', async () => {
    const page = await ouvrir({ [VENTES]: [vente()], 'tivoro-recoltes-v1': [{ id: 'r', code: 'REC-0040' }] });
    await openModule(page, 'Commercialisation');
    await encaisser(page, '10000');
    const ligne = page.getByRole('row', { name: /^VTE-0001/ });
    await ligne.getByText('Partiellement payée').waitFor();
    expect((await ligne.getByText(/^Reste :/).textContent())?.replace(/\s/g, ' ')).toBe('Reste : 15 000 FCFA');
    expect(await readStoredJson(page, PAIEMENTS)).toMatchObject([{ code: 'REC-0001', montant: 10000 }]);

    await openModule(page, 'Finances');
    const recette = page.getByRole('row', { name: /Encaissement REC-0001 · VTE-0001 · Alpha/ });
    await recette.getByText('Recette').waitFor();
    expect(await recette.getByRole('button', { name: 'Modifier' }).isDisabled()).toBe(true);
    expect(await recette.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);

    await openModule(page, 'Commercialisation');
    await encaisser(page);
    await ligne.getByText('Soldée').waitFor();
    expect(await ligne.getByRole('button', { name: '+ Encaisser' }).isDisabled()).toBe(true);
    expect(await readStoredJson(page, PAIEMENTS)).toMatchObject([
      { code: 'REC-0002', montant: 15000 },
      { code: 'REC-0001' },
    ]);
  });

  it('with the finance write refused, leaves a journal that the next start completes once', async () => {
    const page = await ouvrir({ [VENTES]: [vente()] });
    await openModule(page, 'Commercialisation');
    await refuseWrites(page, FINANCES);
    await encaisser(page);
    await expect
      .poll(() => toasts(page))
      .toContain('Enregistrement incomplet : fermez puis rouvrez TIVORO pour reprise, sans revalider');
    await page.getByRole('dialog').getByRole('button', { name: 'Confirmer l’encaissement réel' }).click();
    await expect.poll(() => toasts(page)).toContain('Reprise en attente : redémarrez avant un autre paiement');
    expect(await readStoredJson(page, JOURNAL)).toMatchObject({
      paiement: { code: 'REC-0001' },
      operation: { code: 'FIN-0001' },
    });

    await page.reload();
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    expect(await readStoredJson(page, JOURNAL)).toBeNull();
    expect(await readStoredJson(page, PAIEMENTS)).toMatchObject([{ code: 'REC-0001' }]);
    expect(await readStoredJson(page, FINANCES)).toMatchObject([
      { code: 'FIN-0001', libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha' },
    ]);
    await openModule(page, 'Commercialisation');
    await page
      .getByRole('row', { name: /^VTE-0001/ })
      .getByText('Soldée')
      .waitFor();
  });
});

describe('clients', () => {
  async function creer(page: Page, nom: string, adresse = '') {
    await page.getByRole('button', { name: '+ Nouveau client' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouveau client' });
    await dialogue.getByLabel('Nom / raison sociale').fill(nom);
    await dialogue.getByLabel('Adresse').fill(adresse);
    await dialogue.getByRole('button', { name: 'Enregistrer le client' }).click();
  }

  it('numbers CLI-0042 after CLI-0041, refuses a name in another case, finds by code and address, counts sales by name', async () => {
    const page = await ouvrir({
      [CLIENTS]: [
        { id: 'c41', code: 'CLI-0041', nom: 'Coopérative Alpha', telephone: '', adresse: '', observations: '' },
      ],
      [VENTES]: [
        vente({ client: 'cooperative alpha' }),
        vente({ id: 'v2', code: 'VTE-0002', client: 'COOPERATIVE ALPHA' }),
      ],
    });
    await openModule(page, 'Commercialisation');
    await creer(page, 'COOPÉRATIVE ALPHA');
    await expect.poll(() => toasts(page)).toContain('Ce nom de client existe déjà');
    await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
    await creer(page, 'Cooperative Alpha', 'Niamey');
    await page.getByRole('row', { name: /^CLI-0042/ }).waitFor();
    expect(await readStoredJson(page, CLIENTS)).toMatchObject([
      { code: 'CLI-0042', nom: 'Cooperative Alpha' },
      { code: 'CLI-0041' },
    ]);
    expect(
      await page
        .getByRole('row', { name: /^CLI-0042/ })
        .getByRole('cell')
        .nth(4)
        .textContent(),
    ).toBe('2');
    expect(
      await page
        .getByRole('row', { name: /^CLI-0041/ })
        .getByRole('cell')
        .nth(4)
        .textContent(),
    ).toBe('0');

    const recherche = page.getByLabel('Rechercher un client');
    await recherche.fill('0041');
    await page.getByRole('row', { name: /^CLI-0042/ }).waitFor({ state: 'detached' });
    await recherche.fill('niamey');
    await page.getByRole('row', { name: /^CLI-0041/ }).waitFor({ state: 'detached' });
    await page.getByRole('row', { name: /^CLI-0042/ }).waitFor();
    await page.getByRole('heading', { name: 'Registre des clients (2)' }).waitFor();
  });
});

describe('finance journal', () => {
  const operation = (champs: Record<string, unknown>) => ({
    id: 'o',
    code: 'FIN-0001',
    createdAt: '2026-01-01T00:00:00.000Z',
    type: 'Dépense',
    dateOperation: '2026-01-15',
    libelle: 'Achat',
    categorie: 'Intrants',
    montant: 1000,
    modePaiement: 'Espèces',
    observations: '',
    ...champs,
  });

  it('numbers, searches (not the amount), filters by type, resets, and edits an entry in its place', async () => {
    const engrais = operation({ id: 'f1', code: 'FIN-0001', libelle: 'Engrais', montant: 4000 });
    const transport = operation({ id: 'f5', code: 'FIN-0005', libelle: 'Transport', categorie: 'Transport' });
    const page = await ouvrir({ [FINANCES]: [transport, engrais] });
    await openModule(page, 'Finances');
    await page.getByRole('button', { name: '+ Nouvelle opération' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle opération' });
    await dialogue.getByLabel('Type').selectOption('Recette');
    await dialogue.getByLabel('Libellé').fill('Vente de mil');
    await dialogue.getByLabel('Catégorie').selectOption('Vente');
    await dialogue.getByLabel('Montant (FCFA)').fill('45000');
    await dialogue.getByRole('button', { name: 'Créer l’opération' }).click();
    await page.getByRole('row', { name: /^FIN-0006/ }).waitFor();

    const codes = () => page.getByRole('row').locator('td:first-child strong').allTextContents();
    const recherche = page.getByLabel('Rechercher une opération');
    await recherche.fill('vente');
    await expect.poll(codes).toEqual(['FIN-0006']);
    await recherche.fill('45000');
    await page.getByRole('heading', { name: 'Aucun résultat' }).waitFor();
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await page.getByLabel('Type').selectOption('Dépense');
    await expect.poll(codes).toEqual(['FIN-0005', 'FIN-0001']);
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await expect.poll(codes).toEqual(['FIN-0006', 'FIN-0005', 'FIN-0001']);

    await page
      .getByRole('row', { name: /^FIN-0005/ })
      .getByRole('button', { name: 'Modifier' })
      .click();
    const edition = page.getByRole('dialog', { name: 'Modifier l’opération' });
    await edition.getByLabel('Libellé').fill('Transport de sacs');
    await edition.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await page.getByRole('row', { name: /Transport de sacs/ }).waitFor();
    const apres = (await readStoredJson(page, FINANCES)) as Record<string, unknown>[];
    expect(apres.map((o) => o.code)).toEqual(['FIN-0006', 'FIN-0005', 'FIN-0001']);
    expect(apres[1]).toEqual({ ...transport, libelle: 'Transport de sacs' });
  });
});

it('in a plain browser, "Imprimer facture" alerts that the document cannot be opened, with the bridge’s text', async () => {
  const page = await ouvrir({ [VENTES]: [vente()] });
  await openModule(page, 'Commercialisation');
  await page.getByRole('button', { name: 'Imprimer facture' }).click();
  await expect
    .poll(() => alertes(page))
    .toEqual(['Impossible d’ouvrir le document imprimable : Application desktop requise']);
});
