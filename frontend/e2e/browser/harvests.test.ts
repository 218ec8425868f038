// Harvests, their entry into stock, stock movements and inputs, clicked through as a user would in
// headless Chromium; storage failures are injected in the page itself.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browserSuite, messageAfter, openModule, readStoredJson, refuseWrites } from './harness';
import { articleDeTest as article } from '../../data/articleDeTest';

const RECOLTES = 'tivoro-recoltes-v1';
const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';
const ENTREES = 'tivoro-recoltes-entrees-stock-v1';
const JOURNAL = 'tivoro-recoltes-journal-stock-v1';

const suite = browserSuite();

const producteurs = [{ id: 'p1', code: 'PRO-0001', nom: 'Moussa', prenom: 'Abdou', statut: 'Actif' }];
const exploitations = [{ id: 'e1', code: 'EXP-0001', nom: 'Ferme de Kollo', producteurId: 'p1', statut: 'Active' }];
const recolte = {
  producteurId: 'p1',
  exploitationId: 'e1',
  culture: 'Mil',
  parcelleId: '',
  cultureId: '',
  dateRecolte: '2026-02-20',
  quantite: 2.5,
  unite: 'tonnes',
  prixVente: 150,
  observations: '',
  id: 'r1',
  code: 'REC-0001',
  createdAt: '2026-02-20T09:00:00.000Z',
};
async function ouvrir(registres: Record<string, unknown> = {}): Promise<Page> {
  return (await suite.open(registres, { acceptDialogs: true })).page;
}

describe('entry of a harvest into stock', () => {
  it('creates exactly one lot, one "Entrée" movement and one posting, and locks the harvest', async () => {
    const page = await ouvrir({
      'tivoro-producteurs-v1': producteurs,
      'tivoro-exploitations-v1': exploitations,
      [RECOLTES]: [recolte],
    });
    await openModule(page, 'Récoltes');
    await messageAfter(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      '✓ Entrée en stock STK-0001 enregistrée',
    );
    const ligne = page.getByRole('row', { name: /REC-0001/ });
    await ligne.getByText('✓ STK-0001').waitFor();
    expect(await ligne.getByRole('button', { name: 'Modifier' }).isDisabled()).toBe(true);
    expect(await ligne.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);
    expect(await ligne.getByRole('button', { name: '+ Entrer en stock' }).count()).toBe(0);

    expect(await readStoredJson(page, STOCKS)).toMatchObject([
      {
        code: 'STK-0001',
        produit: 'Mil',
        categorie: 'Récolte',
        quantite: 2.5,
        unite: 'tonnes',
        observations: 'Lot issu de REC-0001 — Ferme de Kollo',
      },
    ]);
    expect(await readStoredJson(page, MOUVEMENTS)).toMatchObject([
      { type: 'Entrée', quantite: 2.5, avant: 0, apres: 2.5, motif: 'Récolte REC-0001 — entrée initiale du lot' },
    ]);
    expect(await readStoredJson(page, ENTREES)).toMatchObject([{ recolteId: 'r1', stockCode: 'STK-0001' }]);
    expect(await readStoredJson(page, JOURNAL)).toBeNull();

    await openModule(page, 'Stocks');
    await page.getByText('Historique des mouvements (1)').waitFor();
    await page
      .locator('.stats article', { hasText: 'Quantité totale' })
      .getByText(/^2\s500 kg$/)
      .waitFor();
  });

  it('after a failure at the movement write, refuses a second entry and completes the first on reload, once', async () => {
    const page = await ouvrir({
      'tivoro-producteurs-v1': producteurs,
      'tivoro-exploitations-v1': exploitations,
      [RECOLTES]: [recolte],
    });
    await openModule(page, 'Récoltes');
    await refuseWrites(page, MOUVEMENTS);
    await messageAfter(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise',
    );
    expect(await readStoredJson(page, STOCKS)).toHaveLength(1);
    expect(await readStoredJson(page, MOUVEMENTS)).toBeNull();
    expect(await readStoredJson(page, JOURNAL)).toMatchObject({ posting: { recolteId: 'r1' } });

    await messageAfter(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Opération précédente en attente : redémarrez TIVORO',
    );

    await page.reload();
    await openModule(page, 'Récoltes');
    await page
      .getByRole('row', { name: /REC-0001/ })
      .getByText('✓ STK-0001')
      .waitFor();
    expect(await readStoredJson(page, STOCKS)).toHaveLength(1);
    expect(await readStoredJson(page, MOUVEMENTS)).toHaveLength(1);
    expect(await readStoredJson(page, ENTREES)).toHaveLength(1);
    expect(await readStoredJson(page, JOURNAL)).toBeNull();
  });

  it('refuses the entry with a visible message when the stock register cannot be read', async () => {
    const page = await ouvrir({
      'tivoro-producteurs-v1': producteurs,
      'tivoro-exploitations-v1': exploitations,
      [RECOLTES]: [recolte],
      [STOCKS]: '{"abîmé":true}',
    });
    await openModule(page, 'Récoltes');
    await messageAfter(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Registre des stocks illisible : ne pas poursuivre',
    );
    expect(await page.evaluate((k) => window.localStorage.getItem(k), STOCKS)).toBe('{"abîmé":true}');
    expect(await readStoredJson(page, JOURNAL)).toBeNull();
    expect(await readStoredJson(page, ENTREES)).toBeNull();
  });

  it('records a new harvest through the dialog, then enters it', async () => {
    const page = await ouvrir({ 'tivoro-producteurs-v1': producteurs, 'tivoro-exploitations-v1': exploitations });
    await openModule(page, 'Récoltes');
    await page.getByRole('button', { name: '+ Nouvelle récolte' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle récolte' });
    await dialogue.getByLabel('Quantité').fill('120.5');
    await dialogue.getByRole('combobox', { name: 'Culture', exact: true }).selectOption('Sorgho');
    await messageAfter(
      page,
      () => dialogue.getByRole('button', { name: 'Créer la récolte' }).click(),
      '✓ Récolte enregistrée',
    );
    expect(await readStoredJson(page, RECOLTES)).toMatchObject([
      { code: 'REC-0001', culture: 'Sorgho', quantite: 120.5, unite: 'kg' },
    ]);

    await messageAfter(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      '✓ Entrée en stock STK-0001 enregistrée',
    );
  });
});

describe('stock movements', () => {
  async function mouvement(page: Page, type: string, quantite: string, motif: string) {
    await page
      .getByRole('row', { name: /STK-0001/ })
      .getByRole('button', { name: 'Mouvement' })
      .click();
    const dialogue = page.getByRole('dialog');
    await dialogue.getByLabel('Opération').selectOption(type);
    await dialogue.getByLabel(type === 'Ajustement' ? 'Nouveau solde' : 'Quantité').fill(quantite);
    await dialogue.getByLabel('Motif obligatoire').fill(motif);
    await dialogue.getByRole('button', { name: 'Enregistrer le mouvement' }).click();
  }

  it('refuses each bad movement with its text and keeps the stored balance', async () => {
    const page = await ouvrir({ [STOCKS]: [article({})] });
    await openModule(page, 'Stocks');
    const cas = [
      {
        type: 'Sortie',
        quantite: '10.01',
        motif: 'Vente',
        texte: 'Mouvement refusé : stock insuffisant ou invalide',
      },
      { type: 'Entrée', quantite: '0', motif: '   ', texte: 'Quantité invalide' },
      { type: 'Entrée', quantite: '5', motif: '   ', texte: 'Indiquez le motif du mouvement' },
      { type: 'Sortie', quantite: '0', motif: 'Vente', texte: 'Quantité invalide' },
    ];
    for (const { type, quantite, motif, texte } of cas) {
      await messageAfter(page, () => mouvement(page, type, quantite, motif), texte);
      await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
    }
    expect(await readStoredJson(page, STOCKS)).toEqual([article({})]);
    expect(await readStoredJson(page, MOUVEMENTS)).toBeNull();
  });

  it('applies exits, adjustments and decimals without drift', async () => {
    const page = await ouvrir({ [STOCKS]: [article({ quantite: 0 })] });
    await openModule(page, 'Stocks');
    const cas = [
      { type: 'Entrée', quantite: '0.3', apres: 0.3 },
      { type: 'Sortie', quantite: '0.1', apres: 0.2 },
      { type: 'Sortie', quantite: '0.2', apres: 0 },
      { type: 'Ajustement', quantite: '0', apres: 0 },
      { type: 'Ajustement', quantite: '10', apres: 10 },
      { type: 'Sortie', quantite: '10', apres: 0 },
    ];
    for (const { type, quantite, apres } of cas) {
      await mouvement(page, type, quantite, 'Inventaire');
      await expect
        .poll(async () => ((await readStoredJson(page, STOCKS)) as Array<{ quantite: number }>)[0].quantite)
        .toBe(apres);
    }
    await page.getByText(`Historique des mouvements (${cas.length})`).waitFor();
    await page
      .getByRole('row', { name: /STK-0001/ })
      .getByRole('button', { name: 'Supprimer' })
      .click();
    await messageAfter(
      page,
      () => page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer définitivement' }).click(),
      'Suppression refusée : cet article possède un historique',
    );
  });

  it('counts alerts by the threshold rule, on the stock and the inputs screens', async () => {
    const page = await ouvrir({
      [STOCKS]: [
        article({
          id: 'a1',
          code: 'STK-0001',
          categorie: 'Intrant',
          produit: 'Engrais',
          seuilAlerte: 10,
          quantite: 12,
        }),
        article({ id: 'a2', code: 'STK-0002', seuilAlerte: 0, quantite: 0 }),
      ],
    });
    await openModule(page, 'Stocks');
    const alertes = page.locator('.stats article', { hasText: 'au seuil minimum' }).locator('strong');
    expect(await alertes.textContent()).toBe('0');
    await mouvement(page, 'Sortie', '2', 'Consommation');
    await expect.poll(() => alertes.textContent()).toBe('1');
    await page
      .getByRole('row', { name: /STK-0001/ })
      .getByText('À réapprovisionner')
      .waitFor();
    await page
      .getByRole('row', { name: /STK-0002/ })
      .getByText('Disponible')
      .waitFor();

    await openModule(page, 'Intrants');
    expect(
      await page.locator('.stats article', { hasText: 'au seuil ou en dessous' }).locator('strong').textContent(),
    ).toBe('1');
    await page.getByText('Historique des intrants (1)').waitFor();
  });
});
