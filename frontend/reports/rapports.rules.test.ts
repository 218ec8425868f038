import { describe, expect, it } from 'vitest';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import type { ArticleStock, Exploitation, OperationFinanciere, Producteur, Recolte } from '../data/types';
import { rapportsDisponibles, type SourcesRapports } from './rapports.rules';

// U+202F, the group separator of numbers formatted for fr-FR.
const G = '\u202F';

interface Listes {
  producteurs?: unknown[];
  exploitations?: unknown[];
  recoltes?: unknown[];
  articlesStock?: unknown[];
  operationsFinancieres?: unknown[];
}

function sources(listes: Listes = {}): SourcesRapports {
  const registres = {
    producteurs: (listes.producteurs ?? []) as Producteur[],
    exploitations: (listes.exploitations ?? []) as Exploitation[],
    recoltes: (listes.recoltes ?? []) as Recolte[],
    articlesStock: (listes.articlesStock ?? []) as ArticleStock[],
    operationsFinancieres: (listes.operationsFinancieres ?? []) as OperationFinanciere[],
  };
  return {
    ...registres,
    structure: { nom: 'Coopérative de Gaya', type: 'Coopérative', region: '', commune: '', responsable: '' },
    indicateurs: calculerIndicateurs(registres, new Date('2026-03-14T10:00:00Z')),
    nomProducteur: (id) => nomProducteur(registres.producteurs, id),
    nomExploitation: (id) => nomExploitation(registres.exploitations, id),
  };
}

const producteurs = [
  { id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: 'Sani', telephone: '+227 90 00 00 00', region: 'Dosso' },
  {
    id: 'p1',
    code: 'PRO-0001',
    prenom: 'Issa',
    nom: 'Moussa',
    telephone: '96 11 22 33',
    region: 'Dosso',
    commune: 'Gaya',
    village: 'Tounga',
    production: 'Céréales',
    statut: 'Actif',
  },
];
const exploitations = [
  {
    id: 'e2',
    code: 'EXP-0002',
    nom: 'Jardin du fleuve',
    producteurId: 'supprime',
    type: 'Familiale',
    region: 'Tillabéri',
    commune: '',
    superficie: '2,5',
    orientation: 'Maraîchage',
    statut: 'Active',
  },
  {
    id: 'e1',
    code: 'EXP-0001',
    nom: 'Ferme de Kollo',
    producteurId: 'p1',
    type: 'Individuelle',
    region: 'Dosso',
    commune: 'Gaya',
    superficie: 12.5,
    orientation: 'Céréales',
    statut: 'Active',
  },
];
const recoltes = [
  {
    id: 'r2',
    code: 'REC-0002',
    culture: 'Niébé',
    producteurId: 'p1',
    exploitationId: 'e9',
    dateRecolte: '2026-02-20',
    quantite: 300,
    unite: 'kg',
    prixVente: 'à fixer',
  },
  {
    id: 'r1',
    code: 'REC-0001',
    culture: 'Mil',
    producteurId: 'p1',
    exploitationId: 'e1',
    dateRecolte: '2025-10-02',
    quantite: 1200,
    unite: 'kg',
    prixVente: 175.5,
  },
];
const operations = [
  {
    id: 'f2',
    code: 'FIN-0002',
    type: 'Dépense',
    dateOperation: '2026-03-01',
    libelle: 'Récolte',
    categorie: 'Main-d’œuvre',
    montant: 4000,
    modePaiement: 'Espèces',
  },
  {
    id: 'f1',
    code: 'FIN-0001',
    type: 'Recette',
    dateOperation: '2026-02-01',
    libelle: 'Vente',
    categorie: 'Ventes',
    modePaiement: 'Mobile money',
  },
];

describe('the six reports', () => {
  it('come in the order of the cards, with their texts, titles and file names', () => {
    const rapports = rapportsDisponibles(
      sources({
        producteurs,
        exploitations,
        recoltes,
        articlesStock: [{ code: 'STK-0001', quantite: 2, seuilAlerte: 5 }],
        operationsFinancieres: operations,
      }),
    );
    expect(
      rapports.map((r) => ({
        carte: [r.icone, r.titre, r.description],
        pdf: [r.pdf().titre, r.pdf().sousTitre, r.pdf().resume],
        csv: r.csv().nomFichier,
      })),
    ).toEqual([
      {
        carte: ['📊', 'Rapport général', 'Synthèse des principaux indicateurs de la structure.'],
        pdf: ['Rapport général TIVORO', 'Coopérative de Gaya', ['Structure : Coopérative de Gaya']],
        csv: 'rapport-general-tivoro.csv',
      },
      {
        carte: ['👨🏾‍🌾', 'Producteurs', '2 fiche(s) enregistrée(s).'],
        pdf: ['Rapport des producteurs', 'Coopérative de Gaya', ['Total : 2']],
        csv: 'producteurs-tivoro.csv',
      },
      {
        carte: ['🏡', 'Exploitations', '2 exploitation(s), 12,5 ha.'],
        pdf: ['Rapport des exploitations', 'Coopérative de Gaya', ['Total : 2', 'Superficie : 12,5 ha']],
        csv: 'exploitations-tivoro.csv',
      },
      {
        carte: ['🌾', 'Récoltes', '2 récolte(s) enregistrée(s).'],
        pdf: [
          'Rapport des récoltes',
          'Coopérative de Gaya',
          [`Quantité totale : 1${G}500`, `Valeur estimée : 210${G}600 FCFA`],
        ],
        csv: 'recoltes-tivoro.csv',
      },
      {
        carte: ['📦', 'Stocks', '1 ligne(s), 1 alerte(s).'],
        pdf: ['Rapport des stocks', 'Coopérative de Gaya', ['Lignes : 1', 'Alertes : 1']],
        csv: 'stocks-tivoro.csv',
      },
      {
        carte: ['💰', 'Finances', `Solde : -4${G}000 FCFA.`],
        pdf: [
          'Rapport financier',
          'Coopérative de Gaya',
          ['Recettes : 0 FCFA', `Dépenses : 4${G}000 FCFA`, `Solde : -4${G}000 FCFA`],
        ],
        csv: 'finances-tivoro.csv',
      },
    ]);
  });

  it('give the register rows in the lists’ order, the same in the PDF and the CSV', () => {
    const [, rProducteurs, rExploitations, rRecoltes, rStocks, rFinances] = rapportsDisponibles(
      sources({
        producteurs,
        exploitations,
        recoltes,
        articlesStock: [
          {
            code: 'STK-0002',
            produit: 'Urée',
            categorie: 'Intrant',
            quantite: 40,
            unite: 'sacs',
            emplacement: 'Magasin',
            seuilAlerte: 10,
          },
          {
            code: 'STK-0001',
            produit: 'Mil',
            categorie: 'Récolte',
            quantite: 1.5,
            unite: 'tonnes',
            emplacement: 'Magasin',
          },
        ],
        operationsFinancieres: operations,
      }),
    );
    for (const rapport of [rProducteurs, rExploitations, rRecoltes, rStocks, rFinances]) {
      expect(rapport.csv().entetes).toEqual(rapport.pdf().entetes);
      expect(rapport.csv().lignes).toEqual(rapport.pdf().lignes);
    }
    expect(rProducteurs.pdf().entetes).toEqual([
      'Code',
      'Nom',
      'Téléphone',
      'Région',
      'Commune',
      'Village',
      'Production',
      'Statut',
    ]);
    expect(rProducteurs.pdf().lignes).toEqual([
      ['PRO-0002', 'Awa Sani', '+227 90 00 00 00', 'Dosso', undefined, undefined, undefined, undefined],
      ['PRO-0001', 'Issa Moussa', '96 11 22 33', 'Dosso', 'Gaya', 'Tounga', 'Céréales', 'Actif'],
    ]);
    expect(rExploitations.pdf().entetes).toEqual([
      'Code',
      'Exploitation',
      'Producteur',
      'Type',
      'Localisation',
      'Superficie (ha)',
      'Orientation',
      'Statut',
    ]);
    // A producer that no longer exists, a farm without a commune, an area stored as text.
    expect(rExploitations.pdf().lignes).toEqual([
      ['EXP-0002', 'Jardin du fleuve', 'Non rattachée', 'Familiale', 'Tillabéri', '2,5', 'Maraîchage', 'Active'],
      ['EXP-0001', 'Ferme de Kollo', 'Issa Moussa', 'Individuelle', 'Gaya', 12.5, 'Céréales', 'Active'],
    ]);
    expect(rRecoltes.pdf().entetes).toEqual([
      'Code',
      'Culture',
      'Producteur',
      'Exploitation',
      'Date',
      'Quantité',
      'Unité',
      'Prix unitaire',
    ]);
    expect(rRecoltes.pdf().lignes).toEqual([
      ['REC-0002', 'Niébé', 'Issa Moussa', 'Non rattachée', '2026-02-20', 300, 'kg', 'à fixer'],
      ['REC-0001', 'Mil', 'Issa Moussa', 'Ferme de Kollo', '2025-10-02', 1200, 'kg', '175,5 FCFA'],
    ]);
    expect(rStocks.pdf().entetes).toEqual([
      'Code',
      'Produit',
      'Catégorie',
      'Quantité',
      'Unité',
      'Emplacement',
      'Seuil',
    ]);
    expect(rStocks.pdf().lignes).toEqual([
      ['STK-0002', 'Urée', 'Intrant', 40, 'sacs', 'Magasin', 10],
      ['STK-0001', 'Mil', 'Récolte', 1.5, 'tonnes', 'Magasin', undefined],
    ]);
    expect(rFinances.pdf().entetes).toEqual(['Code', 'Date', 'Type', 'Libellé', 'Catégorie', 'Montant', 'Paiement']);
    expect(rFinances.pdf().lignes).toEqual([
      ['FIN-0002', '2026-03-01', 'Dépense', 'Récolte', 'Main-d’œuvre', `4${G}000 FCFA`, 'Espèces'],
      ['FIN-0001', '2026-02-01', 'Recette', 'Vente', 'Ventes', undefined, 'Mobile money'],
    ]);
  });

  it('give the general report nine PDF rows with units and eight plain CSV rows', () => {
    const [general] = rapportsDisponibles(
      sources({ operationsFinancieres: [{ type: 'Dépense', montant: 1500, categorie: 'Transport' }] }),
    );
    expect(general.pdf().entetes).toEqual(['Indicateur', 'Valeur']);
    expect(general.pdf().lignes).toEqual([
      ['Producteurs', 0],
      ['Exploitations', 0],
      ['Superficie déclarée', '0 ha'],
      ['Récoltes', 0],
      ['Valeur estimée des récoltes', '0 FCFA'],
      ['Produits en stock', 0],
      ['Recettes', '0 FCFA'],
      ['Dépenses', `1${G}500 FCFA`],
      ['Solde', `-1${G}500 FCFA`],
    ]);
    expect(general.csv().entetes).toEqual(['Indicateur', 'Valeur']);
    expect(general.csv().lignes).toEqual([
      ['Producteurs', 0],
      ['Exploitations', 0],
      ['Superficie (ha)', 0],
      ['Récoltes', 0],
      ['Valeur récoltes (FCFA)', 0],
      ['Recettes (FCFA)', 0],
      ['Dépenses (FCFA)', 1500],
      ['Solde (FCFA)', -1500],
    ]);
  });

  it('never break on stored values of other types: a number where a text is expected, an amount as text', () => {
    const [, rProducteurs, rExploitations, rRecoltes, , rFinances] = rapportsDisponibles(
      sources({
        producteurs: [{ code: 7, prenom: 'Awa', telephone: 22790000000, statut: false }],
        exploitations: [{ code: 'EXP-0001', commune: 'Gaya', superficie: 'deux' }],
        recoltes: [
          { code: 'REC-0001', prixVente: null },
          { code: 'REC-0002', prixVente: true },
          { code: 'REC-0003', prixVente: '150' },
        ],
        operationsFinancieres: [{ code: 'FIN-0001', montant: '1 500' }, { code: 'FIN-0002' }],
      }),
    );
    expect(rProducteurs.csv().lignes).toEqual([
      [7, 'Awa ', 22790000000, undefined, undefined, undefined, undefined, 'false'],
    ]);
    expect(rExploitations.csv().lignes.map((l) => [l[4], l[5]])).toEqual([['Gaya', 'deux']]);
    expect(rRecoltes.csv().lignes.map((l) => l[7])).toEqual([undefined, 'true', '150']);
    expect(rFinances.pdf().lignes.map((l) => l[5])).toEqual(['1 500', undefined]);
  });
});
