// Harvests, their entry into stock, stock movements and inputs, clicked through as a user would in
// headless Chromium; storage failures are injected in the page itself.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { messageApres, ouvrirNavigateur, refuserEcriture, serveDist, type Navigateur, type Site } from './harness';
import { articleDeTest as article } from '../../data/articleDeTest';

const RECOLTES = 'tivoro-recoltes-v1';
const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';
const ENTREES = 'tivoro-recoltes-entrees-stock-v1';
const JOURNAL = 'tivoro-recoltes-journal-stock-v1';

let site: Site;
let navigateur: Navigateur | undefined;

beforeAll(async () => {
  site = await serveDist();
});
afterAll(async () => {
  await site.close();
});
afterEach(async () => {
  await navigateur?.close();
  navigateur = undefined;
});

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
  const stockage = Object.fromEntries(Object.entries(registres).map(([cle, valeur]) => [cle, JSON.stringify(valeur)]));
  navigateur = await ouvrirNavigateur(site, stockage);
  const page = navigateur.page;
  // Every confirmation is accepted, as the user would.
  page.on('dialog', (dialogue) => void dialogue.accept());
  return page;
}

async function aller(page: Page, label: string) {
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button', { name: new RegExp(`^\\S+\\s*${label}\\b`) })
    .click();
}

async function lire(page: Page, cle: string): Promise<unknown> {
  const texte = await page.evaluate((k) => window.localStorage.getItem(k), cle);
  return texte === null ? null : JSON.parse(texte);
}

describe('entry of a harvest into stock', () => {
  it('creates exactly one lot, one "Entrée" movement and one posting, and locks the harvest', async () => {
    const page = await ouvrir({
      'tivoro-producteurs-v1': producteurs,
      'tivoro-exploitations-v1': exploitations,
      [RECOLTES]: [recolte],
    });
    await aller(page, 'Récoltes');
    await messageApres(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      '✓ Entrée en stock STK-0001 enregistrée',
    );
    const ligne = page.getByRole('row', { name: /REC-0001/ });
    await ligne.getByText('✓ STK-0001').waitFor();
    expect(await ligne.getByRole('button', { name: 'Modifier' }).isDisabled()).toBe(true);
    expect(await ligne.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);
    expect(await ligne.getByRole('button', { name: '+ Entrer en stock' }).count()).toBe(0);

    expect(await lire(page, STOCKS)).toMatchObject([
      {
        code: 'STK-0001',
        produit: 'Mil',
        categorie: 'Récolte',
        quantite: 2.5,
        unite: 'tonnes',
        observations: 'Lot issu de REC-0001 — Ferme de Kollo',
      },
    ]);
    expect(await lire(page, MOUVEMENTS)).toMatchObject([
      { type: 'Entrée', quantite: 2.5, avant: 0, apres: 2.5, motif: 'Récolte REC-0001 — entrée initiale du lot' },
    ]);
    expect(await lire(page, ENTREES)).toMatchObject([{ recolteId: 'r1', stockCode: 'STK-0001' }]);
    expect(await lire(page, JOURNAL)).toBeNull();

    await aller(page, 'Stocks');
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
    await aller(page, 'Récoltes');
    await refuserEcriture(page, MOUVEMENTS);
    await messageApres(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise',
    );
    expect(await lire(page, STOCKS)).toHaveLength(1);
    expect(await lire(page, MOUVEMENTS)).toBeNull();
    expect(await lire(page, JOURNAL)).toMatchObject({ posting: { recolteId: 'r1' } });

    await messageApres(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Opération précédente en attente : redémarrez TIVORO',
    );

    await page.reload();
    await aller(page, 'Récoltes');
    await page
      .getByRole('row', { name: /REC-0001/ })
      .getByText('✓ STK-0001')
      .waitFor();
    expect(await lire(page, STOCKS)).toHaveLength(1);
    expect(await lire(page, MOUVEMENTS)).toHaveLength(1);
    expect(await lire(page, ENTREES)).toHaveLength(1);
    expect(await lire(page, JOURNAL)).toBeNull();
  });

  it('refuses the entry with a visible message when the stock register cannot be read', async () => {
    navigateur = await ouvrirNavigateur(site, {
      'tivoro-producteurs-v1': JSON.stringify(producteurs),
      'tivoro-exploitations-v1': JSON.stringify(exploitations),
      [RECOLTES]: JSON.stringify([recolte]),
      [STOCKS]: '{"abîmé":true}',
    });
    const page = navigateur.page;
    page.on('dialog', (dialogue) => void dialogue.accept());
    await aller(page, 'Récoltes');
    await messageApres(
      page,
      () => page.getByRole('button', { name: '+ Entrer en stock' }).click(),
      'Registre des stocks illisible : ne pas poursuivre',
    );
    expect(await page.evaluate((k) => window.localStorage.getItem(k), STOCKS)).toBe('{"abîmé":true}');
    expect(await lire(page, JOURNAL)).toBeNull();
    expect(await lire(page, ENTREES)).toBeNull();
  });

  it('records a new harvest through the dialog, then enters it', async () => {
    const page = await ouvrir({ 'tivoro-producteurs-v1': producteurs, 'tivoro-exploitations-v1': exploitations });
    await aller(page, 'Récoltes');
    await page.getByRole('button', { name: '+ Nouvelle récolte' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle récolte' });
    await dialogue.getByLabel('Quantité').fill('120.5');
    await dialogue.getByRole('combobox', { name: 'Culture', exact: true }).selectOption('Sorgho');
    await messageApres(
      page,
      () => dialogue.getByRole('button', { name: 'Créer la récolte' }).click(),
      '✓ Récolte enregistrée',
    );
    expect(await lire(page, RECOLTES)).toMatchObject([
      { code: 'REC-0001', culture: 'Sorgho', quantite: 120.5, unite: 'kg' },
    ]);

    await messageApres(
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
    await aller(page, 'Stocks');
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
      await messageApres(page, () => mouvement(page, type, quantite, motif), texte);
      await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
    }
    expect(await lire(page, STOCKS)).toEqual([article({})]);
    expect(await lire(page, MOUVEMENTS)).toBeNull();
  });

  it('applies exits, adjustments and decimals without drift', async () => {
    const page = await ouvrir({ [STOCKS]: [article({ quantite: 0 })] });
    await aller(page, 'Stocks');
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
        .poll(async () => ((await lire(page, STOCKS)) as Array<{ quantite: number }>)[0].quantite)
        .toBe(apres);
    }
    await page.getByText(`Historique des mouvements (${cas.length})`).waitFor();
    await page
      .getByRole('row', { name: /STK-0001/ })
      .getByRole('button', { name: 'Supprimer' })
      .click();
    await messageApres(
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
    await aller(page, 'Stocks');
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

    await aller(page, 'Intrants');
    expect(
      await page.locator('.stats article', { hasText: 'au seuil ou en dessous' }).locator('strong').textContent(),
    ).toBe('1');
    await page.getByText('Historique des intrants (1)').waitFor();
  });
});
