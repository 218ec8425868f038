// The dashboard's figures as the user reads them, in headless Chromium against the built front end.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browserSuite, messageAfter, openModule, readStorage, readStoredJson, storedTexts } from './harness';

const suite = browserSuite();

/** Label, value and detail of every card of one group of the dashboard. */
async function cartes(page: Page, groupe: string): Promise<string[][]> {
  const grille = page.getByLabel(groupe, { exact: true });
  await grille.waitFor();
  return grille
    .locator('article')
    .evaluateAll((articles) =>
      articles.map((article) => [...article.children].map((ligne) => (ligne.textContent ?? '').replace(/\s/g, ' '))),
    );
}

function producteur(n: number, sexe: string) {
  return {
    id: `p${n}`,
    code: `PRO-${String(n).padStart(4, '0')}`,
    prenom: `P${n}`,
    nom: `N${n}`,
    sexe,
    statut: 'Actif',
  };
}

function recolte(n: number, quantite: number, dateRecolte: string) {
  return { id: `r${n}`, code: `REC-000${n}`, culture: 'Mil', quantite, unite: 'kg', prixVente: 0, dateRecolte };
}

describe('dashboard figures', () => {
  it('rounds the share of women up at an exact half: the 200th producer, a woman, makes 29 of 200 read 15 %', async () => {
    const producteurs = Array.from({ length: 199 }, (_, i) => producteur(i + 1, i < 28 ? 'Femme' : 'Homme'));
    const { page } = await suite.open({ 'tivoro-producteurs-v1': producteurs });
    await openModule(page, 'Producteurs');
    await page.getByRole('button', { name: '+ Ajouter un producteur' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouveau producteur' });
    await dialogue.getByLabel('Prénom').fill('Aïchatou');
    await dialogue.getByLabel('Nom', { exact: true }).fill('Souley');
    await dialogue.getByLabel('Sexe').selectOption('Femme');
    await messageAfter(
      page,
      () => dialogue.getByRole('button', { name: 'Créer le producteur' }).click(),
      '✓ Producteur enregistré',
    );

    const stockes = (await readStoredJson(page, 'tivoro-producteurs-v1')) as { sexe: string }[];
    expect([stockes.length, stockes.filter((p) => p.sexe === 'Femme').length]).toEqual([200, 29]);
    await openModule(page, 'Tableau de bord');
    expect((await cartes(page, 'Indicateurs d’impact'))[1]).toEqual(['Femmes', '29', '15 % des producteurs']);
  });

  it.each([
    { avant: [0.1, 0.2], cette: [0.3] },
    { avant: [1.1, 2.2], cette: [3.3] },
  ])('reads equal campaign totals ($avant against $cette) as +0.0 %', async ({ avant, cette }) => {
    const recoltes = [
      ...avant.map((quantite, i) => recolte(i + 1, quantite, '2025-10-01')),
      ...cette.map((quantite, i) => recolte(i + 5, quantite, '2026-05-01')),
    ];
    const stockage = { 'tivoro-recoltes-v1': recoltes };
    const { page } = await suite.open(stockage, {
      beforeLoad: (page) => page.clock.setFixedTime(new Date(2026, 5, 15, 10)),
    });
    const total = String(cette[0]).replace('.', ',');
    expect(await cartes(page, 'Comparaison des campagnes')).toEqual([
      ['Campagne 2026', total, 'quantité récoltée'],
      ['Campagne 2025', total, 'quantité récoltée'],
      ['Évolution production', '+0.0 %', 'comparaison annuelle'],
      ['Cultures récoltées', '1', 'productions différentes'],
    ]);
    expect(await readStorage(page)).toEqual(storedTexts(stockage));
  });

  it('moves the campaign cards to the new year at the first change of module after midnight on 31 December', async () => {
    const stockage = {
      'tivoro-recoltes-v1': [recolte(1, 40, '2026-12-31'), recolte(2, 25, '2025-10-02')],
    };
    // Niamey is an hour ahead of UTC: 22:59:30 UTC is 23:59:30 there.
    const { page } = await suite.open(stockage, {
      context: { timezoneId: 'Africa/Niamey' },
      beforeLoad: (page) => page.clock.setFixedTime(new Date('2026-12-31T22:59:30Z')),
    });
    const campagnes = async () => (await cartes(page, 'Comparaison des campagnes')).slice(0, 3);
    expect(await campagnes()).toEqual([
      ['Campagne 2026', '40', 'quantité récoltée'],
      ['Campagne 2025', '25', 'quantité récoltée'],
      ['Évolution production', '+60.0 %', 'comparaison annuelle'],
    ]);

    await page.clock.setFixedTime(new Date('2026-12-31T23:00:10Z'));
    await openModule(page, 'Producteurs');
    await openModule(page, 'Tableau de bord');
    expect(await campagnes()).toEqual([
      ['Campagne 2027', '0', 'quantité récoltée'],
      ['Campagne 2026', '40', 'quantité récoltée'],
      ['Évolution production', '-100.0 %', 'comparaison annuelle'],
    ]);
    expect(await readStorage(page)).toEqual(storedTexts(stockage));
  });
});
