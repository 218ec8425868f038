// The six reports of the reports screen, as a pure function of the lists the root view holds (its
// records) and of its indicators. Every list keeps its order (newest first); no report filters or
// sorts. Rows are built only when a report is exported, so a render costs the card texts alone.
import type { Indicateurs } from '../data/indicateurs';
import { formatNombre } from '../data/nombres';
import { fcfa } from '../data/affichage';
import { champ, texte } from '../data/champs';
import { enTexte } from '../data/vue';
import type { ArticleStock, Exploitation, OperationFinanciere, Producteur, Recolte, Structure } from '../data/types';

/** One cell as the writers receive it: a text, a number (written in its plain form) or nothing. */
export type Cellule = string | number | undefined;

export interface DocumentPdf {
  titre: string;
  sousTitre: string;
  entetes: string[];
  lignes: Cellule[][];
  resume: string[];
}

export interface DocumentCsv {
  nomFichier: string;
  entetes: string[];
  lignes: Cellule[][];
}

export interface RapportDisponible {
  titre: string;
  description: string;
  icone: string;
  pdf(): DocumentPdf;
  csv(): DocumentCsv;
}

export interface SourcesRapports {
  producteurs: readonly Producteur[];
  exploitations: readonly Exploitation[];
  recoltes: readonly Recolte[];
  articlesStock: readonly ArticleStock[];
  operationsFinancieres: readonly OperationFinanciere[];
  structure: Structure;
  indicateurs: Indicateurs;
  nomProducteur(id: string): string;
  nomExploitation(id: string): string;
}

/** A stored field passed on unformatted: a number stays a number, a missing value stays missing. */
export function celluleStockee(valeur: unknown): Cellule {
  if (typeof valeur === 'number' || valeur === undefined || valeur === null) return valeur ?? undefined;
  return enTexte(valeur);
}

/** An amount in fr-FR form and " FCFA"; a stored value that is not a number is shown as stored. */
export function montantFcfa(valeur: unknown): Cellule {
  return typeof valeur === 'number' && Number.isFinite(valeur) ? fcfa(valeur) : celluleStockee(valeur);
}

const hectares = (superficie: number) => `${formatNombre(superficie)} ha`;

function ligneDe(fiche: object, champs: readonly string[]): Cellule[] {
  return champs.map((nom) => celluleStockee(champ(fiche, nom)));
}

/** Each report's PDF title and the stem of its files: the CSV is named by the stem and ".csv", the
 *  PDF by the stem its title finds here and ".pdf". The host accepts these six stems only. */
export const FICHIERS_RAPPORTS = {
  general: { titrePdf: 'Rapport général TIVORO', racine: 'rapport-general-tivoro' },
  producteurs: { titrePdf: 'Rapport des producteurs', racine: 'producteurs-tivoro' },
  exploitations: { titrePdf: 'Rapport des exploitations', racine: 'exploitations-tivoro' },
  recoltes: { titrePdf: 'Rapport des récoltes', racine: 'recoltes-tivoro' },
  stocks: { titrePdf: 'Rapport des stocks', racine: 'stocks-tivoro' },
  finances: { titrePdf: 'Rapport financier', racine: 'finances-tivoro' },
} as const;

export type FichiersRapport = (typeof FICHIERS_RAPPORTS)[keyof typeof FICHIERS_RAPPORTS];

const ENTETES_PRODUCTEURS = ['Code', 'Nom', 'Téléphone', 'Région', 'Commune', 'Village', 'Production', 'Statut'];
const ENTETES_EXPLOITATIONS = [
  'Code',
  'Exploitation',
  'Producteur',
  'Type',
  'Localisation',
  'Superficie (ha)',
  'Orientation',
  'Statut',
];
const ENTETES_RECOLTES = [
  'Code',
  'Culture',
  'Producteur',
  'Exploitation',
  'Date',
  'Quantité',
  'Unité',
  'Prix unitaire',
];
const ENTETES_STOCKS = ['Code', 'Produit', 'Catégorie', 'Quantité', 'Unité', 'Emplacement', 'Seuil'];
const ENTETES_FINANCES = ['Code', 'Date', 'Type', 'Libellé', 'Catégorie', 'Montant', 'Paiement'];

export function rapportsDisponibles(s: SourcesRapports): RapportDisponible[] {
  const i = s.indicateurs;
  const sousTitre = texte(s.structure.nom);
  const { producteurs, exploitations, recoltes, articlesStock: articles, operationsFinancieres: operations } = s;

  /** A register report: the same headings and rows in both files, summary lines in the PDF only. */
  function registre(
    carte: Pick<RapportDisponible, 'titre' | 'description' | 'icone'>,
    { titrePdf, racine }: FichiersRapport,
    entetes: string[],
    lignes: () => Cellule[][],
    resume: string[],
  ): RapportDisponible {
    return {
      ...carte,
      pdf: () => ({ titre: titrePdf, sousTitre, entetes, lignes: lignes(), resume }),
      csv: () => ({ nomFichier: `${racine}.csv`, entetes, lignes: lignes() }),
    };
  }

  const general: RapportDisponible = {
    titre: 'Rapport général',
    description: 'Synthèse des principaux indicateurs de la structure.',
    icone: '📊',
    pdf: () => ({
      titre: FICHIERS_RAPPORTS.general.titrePdf,
      sousTitre,
      entetes: ['Indicateur', 'Valeur'],
      lignes: [
        ['Producteurs', producteurs.length],
        ['Exploitations', exploitations.length],
        ['Superficie déclarée', hectares(i.superficieTotale)],
        ['Récoltes', recoltes.length],
        ['Valeur estimée des récoltes', fcfa(i.valeurEstimee)],
        ['Produits en stock', i.nombreProduits],
        ['Recettes', fcfa(i.totalRecettes)],
        ['Dépenses', fcfa(i.totalDepenses)],
        ['Solde', fcfa(i.soldeTresorerie)],
      ],
      resume: [`Structure : ${sousTitre}`],
    }),
    csv: () => ({
      nomFichier: `${FICHIERS_RAPPORTS.general.racine}.csv`,
      entetes: ['Indicateur', 'Valeur'],
      lignes: [
        ['Producteurs', producteurs.length],
        ['Exploitations', exploitations.length],
        ['Superficie (ha)', i.superficieTotale],
        ['Récoltes', recoltes.length],
        ['Valeur récoltes (FCFA)', i.valeurEstimee],
        ['Recettes (FCFA)', i.totalRecettes],
        ['Dépenses (FCFA)', i.totalDepenses],
        ['Solde (FCFA)', i.soldeTresorerie],
      ],
    }),
  };

  return [
    general,
    registre(
      { titre: 'Producteurs', description: `${producteurs.length} fiche(s) enregistrée(s).`, icone: '👨🏾‍🌾' },
      FICHIERS_RAPPORTS.producteurs,
      ENTETES_PRODUCTEURS,
      () =>
        producteurs.map((p) => [
          celluleStockee(p.code),
          `${enTexte(p.prenom)} ${enTexte(p.nom)}`,
          ...ligneDe(p, ['telephone', 'region', 'commune', 'village', 'production', 'statut']),
        ]),
      [`Total : ${producteurs.length}`],
    ),
    registre(
      {
        titre: 'Exploitations',
        description: `${exploitations.length} exploitation(s), ${hectares(i.superficieTotale)}.`,
        icone: '🏡',
      },
      FICHIERS_RAPPORTS.exploitations,
      ENTETES_EXPLOITATIONS,
      () =>
        exploitations.map((e) => [
          ...ligneDe(e, ['code', 'nom']),
          s.nomProducteur(texte(e.producteurId)),
          celluleStockee(e.type),
          enTexte(e.commune) !== '' ? celluleStockee(e.commune) : celluleStockee(e.region),
          ...ligneDe(e, ['superficie', 'orientation', 'statut']),
        ]),
      [`Total : ${exploitations.length}`, `Superficie : ${hectares(i.superficieTotale)}`],
    ),
    registre(
      { titre: 'Récoltes', description: `${recoltes.length} récolte(s) enregistrée(s).`, icone: '🌾' },
      FICHIERS_RAPPORTS.recoltes,
      ENTETES_RECOLTES,
      () =>
        recoltes.map((r) => [
          ...ligneDe(r, ['code', 'culture']),
          s.nomProducteur(texte(r.producteurId)),
          s.nomExploitation(texte(r.exploitationId)),
          ...ligneDe(r, ['dateRecolte', 'quantite', 'unite']),
          montantFcfa(r.prixVente),
        ]),
      [`Quantité totale : ${formatNombre(i.quantiteRecoltee)}`, `Valeur estimée : ${fcfa(i.valeurEstimee)}`],
    ),
    registre(
      {
        titre: 'Stocks',
        description: `${articles.length} ligne(s), ${i.alertesStock} alerte(s).`,
        icone: '📦',
      },
      FICHIERS_RAPPORTS.stocks,
      ENTETES_STOCKS,
      () =>
        articles.map((a) =>
          ligneDe(a, ['code', 'produit', 'categorie', 'quantite', 'unite', 'emplacement', 'seuilAlerte']),
        ),
      [`Lignes : ${articles.length}`, `Alertes : ${i.alertesStock}`],
    ),
    registre(
      { titre: 'Finances', description: `Solde : ${fcfa(i.soldeTresorerie)}.`, icone: '💰' },
      FICHIERS_RAPPORTS.finances,
      ENTETES_FINANCES,
      () =>
        operations.map((o) => [
          ...ligneDe(o, ['code', 'dateOperation', 'type', 'libelle', 'categorie']),
          montantFcfa(o.montant),
          celluleStockee(o.modePaiement),
        ]),
      [
        `Recettes : ${fcfa(i.totalRecettes)}`,
        `Dépenses : ${fcfa(i.totalDepenses)}`,
        `Solde : ${fcfa(i.soldeTresorerie)}`,
      ],
    ),
  ];
}
