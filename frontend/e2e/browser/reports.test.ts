// The reports screen in headless Chromium, a plain browser: its texts over a small installation, and
// every export button ending in its writer's failure alert, since there is no host to store files.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browserSuite, openModule } from './harness';

const suite = browserSuite();

const INSTALLATION = {
  'tivoro-structure': {
    nom: 'Coopérative de Gaya',
    type: 'Coopérative',
    region: 'Dosso',
    commune: 'Gaya',
    responsable: '',
  },
  'tivoro-producteurs-v1': [
    { id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: 'Sani', telephone: '+227 90 00 00 00', statut: 'Actif' },
    { id: 'p1', code: 'PRO-0001', prenom: 'Issa', nom: 'Moussa', statut: 'Actif' },
  ],
  'tivoro-exploitations-v1': [
    { id: 'e1', code: 'EXP-0001', nom: 'Ferme de Kollo', producteurId: 'p1', superficie: 4.5 },
  ],
  'tivoro-recoltes-v1': [
    {
      id: 'r1',
      code: 'REC-0001',
      culture: 'Mil',
      producteurId: 'p1',
      exploitationId: 'e1',
      quantite: 100,
      prixVente: 'à fixer',
    },
  ],
  'tivoro-stocks-v1': [
    { id: 's2', code: 'STK-0002', produit: 'Urée', categorie: 'Intrant', quantite: 2, seuilAlerte: 5 },
    { id: 's1', code: 'STK-0001', produit: 'Mil', categorie: 'Récolte', quantite: 100, seuilAlerte: 0 },
  ],
  'tivoro-finances-v1': [
    { id: 'f2', code: 'FIN-0002', type: 'Dépense', categorie: 'Main-d’œuvre', montant: 1500 },
    { id: 'f1', code: 'FIN-0001', type: 'Recette', categorie: 'Ventes' },
  ],
};

/** The reports screen, with every alert and every Base64 text the page makes recorded from the start. */
async function ouvrirRapports(): Promise<Page> {
  const { page } = await suite.open(INSTALLATION, {
    beforeLoad: (_page, context) =>
      context.addInitScript(() => {
        const encoder = window.btoa.bind(window);
        const traces = { base64: [] as string[] };
        Object.assign(window, { __traces: traces });
        window.btoa = (texte: string) => {
          const resultat = encoder(texte);
          traces.base64.push(resultat.slice(0, 8));
          return resultat;
        };
      }),
  });
  await openModule(page, 'Rapports');
  return page;
}

describe('the reports screen in a plain browser', () => {
  it('shows its texts and counters over the installation', async () => {
    const page = await ouvrirRapports();
    const compteurs = await page
      .locator('.compactStats > article')
      .evaluateAll((articles) => articles.map((a) => [...a.children].map((e) => e.textContent)));
    expect(compteurs).toEqual([
      ['Producteurs', '2', 'fiches disponibles'],
      ['Récoltes', '1', 'enregistrements'],
      ['Stocks', '2', 'lignes disponibles'],
      ['Solde', '-1\u202F500', 'FCFA'],
    ]);
    const cartes = await page
      .locator('.reportCard')
      .evaluateAll((articles) =>
        articles.map((a) => [a.querySelector('h3')?.textContent, a.querySelector('p')?.textContent]),
      );
    expect(cartes).toEqual([
      ['Rapport général', 'Synthèse des principaux indicateurs de la structure.'],
      ['Producteurs', '2 fiche(s) enregistrée(s).'],
      ['Exploitations', '1 exploitation(s), 4,5 ha.'],
      ['Récoltes', '1 récolte(s) enregistrée(s).'],
      ['Stocks', '2 ligne(s), 1 alerte(s).'],
      ['Finances', 'Solde : -1\u202F500 FCFA.'],
    ]);
    expect(await page.getByText('RAPPORTS', { exact: true }).count()).toBe(1);
    expect(await page.getByText('Générez des documents simples à imprimer ou enregistrer en PDF.').count()).toBe(1);
    expect(
      await page
        .getByText(
          'PDF : ouvre un rapport imprimable dans le navigateur (Cmd + P sur Mac). CSV : enregistre une copie dans Téléchargements, sans modifier les registres.',
        )
        .count(),
    ).toBe(1);
  });

  it('ends each of the thirteen buttons in its failure alert, after building the PDF, and downloads nothing', async () => {
    const page = await ouvrirRapports();
    const alertes: string[] = [];
    page.on('dialog', (dialogue) => {
      alertes.push(dialogue.message());
      // The page may close while a last alert is being accepted.
      dialogue.accept().catch(() => {});
    });
    let telechargements = 0;
    page.on('download', () => (telechargements += 1));

    const boutons = [
      page.getByRole('button', { name: 'Exporter le rapport général' }),
      ...['Rapport général', 'Producteurs', 'Exploitations', 'Récoltes', 'Stocks', 'Finances'].flatMap((titre) => {
        const carte = page.locator('.reportGrid').getByRole('article', { name: titre });
        return [carte.getByRole('button', { name: 'PDF' }), carte.getByRole('button', { name: 'CSV' })];
      }),
    ];
    expect(boutons).toHaveLength(13);
    for (const [n, bouton] of boutons.entries()) {
      await bouton.click();
      // A PDF is built in the page before its call fails: a busy machine may take a while.
      await expect.poll(() => alertes.length, { timeout: 60_000 }).toBe(n + 1);
    }

    const pdf = "Impossible d'exporter le PDF : Application desktop requise";
    const csv = "Impossible d'enregistrer le CSV : Application desktop requise";
    expect(alertes).toEqual([pdf, pdf, csv, pdf, csv, pdf, csv, pdf, csv, pdf, csv, pdf, csv]);
    // Seven PDF documents were built and encoded before the call that failed.
    const base64 = await page.evaluate(() => (window as unknown as { __traces: { base64: string[] } }).__traces.base64);
    expect(base64).toEqual(Array(7).fill('JVBERi0x'));
    expect(telechargements).toBe(0);
  });
});
