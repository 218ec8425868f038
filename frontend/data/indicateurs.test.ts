import { describe, expect, it } from 'vitest';
import { calculerIndicateurs, detailFemmes, formatEvolution, type SourcesIndicateurs } from './indicateurs';
import { formatNombre } from './nombres';
import type { ArticleStock, Exploitation, OperationFinanciere, Producteur, Recolte } from './types';

const le15mars2026 = new Date(2026, 2, 15, 12);

function producteur(champs: Partial<Producteur>): Producteur {
  return {
    id: 'p',
    code: 'PRO-0001',
    createdAt: '',
    nom: 'N',
    prenom: 'P',
    sexe: 'Homme',
    categorieAge: '',
    telephone: '',
    region: '',
    commune: '',
    village: '',
    production: '',
    statut: 'Actif',
    ...champs,
  };
}
function exploitation(champs: Partial<Exploitation>): Exploitation {
  return {
    id: 'e',
    code: 'EXP-0001',
    createdAt: '',
    nom: 'F',
    producteurId: '',
    type: '',
    region: '',
    departement: '',
    commune: '',
    village: '',
    superficie: 0,
    orientation: '',
    statut: 'Active',
    ...champs,
  };
}
function recolte(champs: Partial<Recolte>): Recolte {
  return {
    id: 'r',
    code: 'REC-0001',
    createdAt: '',
    producteurId: '',
    exploitationId: '',
    culture: 'Mil',
    parcelleId: '',
    cultureId: '',
    dateRecolte: '2026-01-10',
    quantite: 0,
    unite: 'kg',
    prixVente: 0,
    observations: '',
    ...champs,
  };
}
function article(champs: Partial<ArticleStock>): ArticleStock {
  return {
    id: 'a',
    code: 'STK-0001',
    createdAt: '',
    produit: 'Mil',
    categorie: 'Récolte',
    quantite: 0,
    unite: 'kg',
    emplacement: '',
    seuilAlerte: 0,
    observations: '',
    ...champs,
  };
}
function operation(type: string, montant: unknown): OperationFinanciere {
  return {
    id: 'o',
    code: 'FIN-0001',
    createdAt: '',
    type,
    dateOperation: '',
    libelle: '',
    categorie: '',
    montant: montant as number,
    modePaiement: '',
    observations: '',
  };
}

const vide: SourcesIndicateurs = {
  producteurs: [],
  exploitations: [],
  recoltes: [],
  articlesStock: [],
  operationsFinancieres: [],
};

describe('calculerIndicateurs over a small installation', () => {
  const sources: SourcesIndicateurs = {
    producteurs: [
      producteur({ sexe: 'Femme', categorieAge: 'Jeune', region: 'Dosso' }),
      producteur({ statut: 'Inactif', region: ' Dosso ' }),
      producteur({ region: 'dosso' }),
      producteur({ region: '' }),
      { ...producteur({}), region: undefined as unknown as string },
    ],
    exploitations: [
      exploitation({ superficie: 2.5, producteurId: 'supprime' }),
      exploitation({ superficie: '1.5' as unknown as number, statut: 'Inactive' }),
      exploitation({ superficie: 'n/a' as unknown as number }),
    ],
    recoltes: [
      recolte({ quantite: 2, unite: 'tonnes', prixVente: 1000, dateRecolte: '2026-02-01', culture: 'Mil' }),
      recolte({ quantite: 100, unite: 'kg', prixVente: 250, dateRecolte: '2025-10-01', culture: 'mil' }),
      recolte({ quantite: 5, unite: 'sacs', dateRecolte: '2024-10-01', culture: '' }),
      { ...recolte({ quantite: 'x' as unknown as number }), dateRecolte: undefined as unknown as string },
    ],
    articlesStock: [
      article({ quantite: 2, unite: 'tonnes', produit: 'Mil' }),
      article({ quantite: 100, unite: 'kg', produit: 'Mil', seuilAlerte: 100 }),
      article({ quantite: 3, unite: 'sacs', produit: 'Engrais', seuilAlerte: 0 }),
      article({ quantite: 'abc' as unknown as number, unite: 'kg', produit: 'Sorgho', seuilAlerte: 5 }),
      article({ quantite: 4, unite: 'litres', produit: '', seuilAlerte: 10 }),
    ],
    operationsFinancieres: [
      operation('Recette', 1500),
      operation('Dépense', 2000),
      operation('Dépense', 'abc'),
      operation('Autre', 99),
    ],
  };
  const indicateurs = calculerIndicateurs(sources, le15mars2026);

  it('counts producers, regions trimmed but case-sensitive', () => {
    expect(indicateurs).toMatchObject({ producteursActifs: 4, nombreFemmes: 1, nombreJeunes: 1, nombreRegions: 2 });
  });

  it('sums areas read as numbers and counts farms attached to a deleted producer', () => {
    expect(indicateurs).toMatchObject({ exploitationsActives: 2, superficieTotale: 4, exploitationsRattachees: 1 });
  });

  it('adds harvests of every unit together and compares the two campaigns', () => {
    expect(indicateurs).toMatchObject({
      quantiteRecoltee: 107,
      valeurEstimee: 27000,
      anneeCampagne: 2026,
      anneePrecedente: 2025,
      quantiteCampagne: 2,
      quantiteCampagnePrecedente: 100,
      evolutionProduction: -98,
      nombreCultures: 2,
    });
  });

  it('keeps stock units apart and raises alerts only on numeric quantities', () => {
    expect(indicateurs).toMatchObject({
      stockTotalKg: 2100,
      quantiteSacs: 3,
      quantiteUnites: 0,
      stockAutresUnites: '3 sacs',
      nombreProduits: 3,
      alertesStock: 2,
    });
  });

  it('gives a negative balance when expenses exceed receipts', () => {
    expect(indicateurs).toMatchObject({ totalRecettes: 1500, totalDepenses: 2000, soldeTresorerie: -500 });
  });
});

describe('campaign comparison', () => {
  it.each([
    { avant: 100, cette: 80, attendu: '-20.0 %' },
    { avant: 80, cette: 90, attendu: '+12.5 %' },
    { avant: 50, cette: 50, attendu: '+0.0 %' },
    { avant: 0, cette: 70, attendu: '—' },
  ])('$avant last year and $cette this year read $attendu', ({ avant, cette, attendu }) => {
    const recoltes = [
      recolte({ quantite: avant, dateRecolte: '2025-09-01' }),
      recolte({ quantite: cette, dateRecolte: '2026-02-01' }),
    ];
    const { evolutionProduction } = calculerIndicateurs({ ...vide, recoltes }, le15mars2026);
    expect(formatEvolution(evolutionProduction)).toBe(attendu);
  });

  // Sums of decimals carry binary noise: 0.1 + 0.2 is 0.30000000000000004.
  it.each([
    { avant: [0.1, 0.2], cette: [0.3] },
    { avant: [1.1, 2.2], cette: [3.3] },
  ])('totals shown alike ($avant against $cette) read +0.0 %', ({ avant, cette }) => {
    const recoltes = [
      ...avant.map((quantite) => recolte({ quantite, dateRecolte: '2025-09-01' })),
      ...cette.map((quantite) => recolte({ quantite, dateRecolte: '2026-02-01' })),
    ];
    const indicateurs = calculerIndicateurs({ ...vide, recoltes }, le15mars2026);
    expect(formatNombre(indicateurs.quantiteCampagne)).toBe(formatNombre(indicateurs.quantiteCampagnePrecedente));
    expect(indicateurs.evolutionProduction).toBe(0);
    expect(formatEvolution(indicateurs.evolutionProduction)).toBe('+0.0 %');
  });

  it.each([
    { evolution: -0.04, attendu: '+0.0 %' },
    { evolution: -1e-14, attendu: '+0.0 %' },
    { evolution: 0.04, attendu: '+0.0 %' },
    { evolution: -0.06, attendu: '-0.1 %' },
  ])('a change of $evolution reads $attendu', ({ evolution, attendu }) => {
    expect(formatEvolution(evolution)).toBe(attendu);
  });
});

describe('other units text and the share of women', () => {
  it.each([
    {
      articles: [article({ quantite: 1500, unite: 'sacs' }), article({ quantite: 2, unite: 'unités' })],
      attendu: '1\u202f500 sacs · 2 unités',
    },
    { articles: [article({ quantite: 2, unite: 'unités' })], attendu: '2 unités' },
    { articles: [article({ quantite: 5, unite: 'kg' })], attendu: '' },
  ])('stockAutresUnites is "$attendu"', ({ articles, attendu }) => {
    expect(calculerIndicateurs({ ...vide, articlesStock: articles }, le15mars2026).stockAutresUnites).toBe(attendu);
  });

  it.each([
    { femmes: 1, total: 8, attendu: '13 % des producteurs' },
    { femmes: 1, total: 3, attendu: '33 % des producteurs' },
    // Exact halves that binary floating point puts just below: 29 / 200 × 100 is 14.4999…
    { femmes: 29, total: 200, attendu: '15 % des producteurs' },
    { femmes: 57, total: 200, attendu: '29 % des producteurs' },
    { femmes: 113, total: 200, attendu: '57 % des producteurs' },
    { femmes: 2, total: 3, attendu: '67 % des producteurs' },
    { femmes: 200, total: 200, attendu: '100 % des producteurs' },
    { femmes: 0, total: 0, attendu: 'aucune donnée' },
  ])('$femmes among $total: $attendu', ({ femmes, total, attendu }) => {
    expect(detailFemmes(femmes, total)).toBe(attendu);
  });
});
