// The forecast scenarios: recorded quantities grouped by name and unit, never converted or mixed,
// and varied by whole percentages.
import { champ, texte } from '../data/champs';
import { formatNombre, nombreSouple } from '../data/nombres';

const UNITES = ['kg', 'tonnes', 'sacs', 'unités'] as const;
export type UniteValide = (typeof UNITES)[number];

/** Exactly one of the four units: same case and accents, no blanks ("litres" is not one). */
export function uniteValide(unite: unknown): unite is UniteValide {
  return typeof unite === 'string' && (UNITES as readonly string[]).includes(unite);
}

export interface GroupeQuantite {
  nom: string;
  unite: UniteValide;
  quantite: number;
  seuil: number;
}

export interface GroupeTransformation {
  nom: string;
  unite: UniteValide;
  entree: number;
  sortie: number;
}

const collation = new Intl.Collator('fr');
const nom = (valeur: unknown) => texte(valeur, { rogne: true });
// One group per name and unit: names differing only in case meet, names differing by an accent do not.
const cleGroupe = (nomGroupe: string, unite: string) => `${nomGroupe.toLocaleLowerCase('fr')}\u0000${unite}`;

export function regrouperParNomEtUnite(
  lignes: readonly object[],
  champNom: 'culture' | 'produit',
  avecSeuils: boolean,
): GroupeQuantite[] {
  const groupes = new Map<string, GroupeQuantite>();
  for (const ligne of lignes) {
    const unite = champ(ligne, 'unite');
    const quantite = nombreSouple(champ(ligne, 'quantite'));
    if (!uniteValide(unite) || quantite === null || quantite < 0) continue;
    const nomLigne = nom(champ(ligne, champNom)) || 'Non renseigné';
    const seuil = avecSeuils ? Math.max(0, nombreSouple(champ(ligne, 'seuilAlerte')) ?? 0) : 0;
    const cle = cleGroupe(nomLigne, unite);
    const groupe = groupes.get(cle);
    if (groupe) {
      groupe.quantite += quantite;
      groupe.seuil += seuil;
    } else groupes.set(cle, { nom: nomLigne, unite, quantite, seuil });
  }
  return [...groupes.values()].sort(
    (a, b) => collation.compare(a.nom, b.nom) || (a.unite < b.unite ? -1 : a.unite > b.unite ? 1 : 0),
  );
}

export function regrouperTransformations(lots: readonly object[]): GroupeTransformation[] {
  const groupes = new Map<string, GroupeTransformation>();
  for (const lot of lots) {
    const unite = champ(lot, 'unite');
    const entree = nombreSouple(champ(lot, 'quantiteEntree'));
    const sortie = nombreSouple(champ(lot, 'quantiteSortie'));
    if (!uniteValide(unite) || entree === null || entree <= 0 || sortie === null || sortie < 0) continue;
    const nomLot = nom(champ(lot, 'produitFini')) || nom(champ(lot, 'matiere')) || 'Produit non renseigné';
    const cle = cleGroupe(nomLot, unite);
    const groupe = groupes.get(cle);
    if (groupe) {
      groupe.entree += entree;
      groupe.sortie += sortie;
    } else groupes.set(cle, { nom: nomLot, unite, entree, sortie });
  }
  // Stable: groups of one name keep the order in which they were first met.
  return [...groupes.values()].sort((a, b) => collation.compare(a.nom, b.nom));
}

export interface Hypotheses {
  /** Whole percent, 0 to 80. */
  baisse: number;
  /** Whole percent, 0 to 100. */
  hausse: number;
}

export interface Scenarios {
  pessimiste: number;
  central: number;
  optimiste: number;
}

// Whole percentages applied as "× (100 ± p) ÷ 100": a factor such as 1 − 0.7 is not exact in
// binary and would put 100 × 0.3 just above a threshold of 30.
export function scenarios(quantite: number, { baisse, hausse }: Hypotheses): Scenarios {
  return {
    pessimiste: (quantite * (100 - baisse)) / 100,
    central: quantite,
    optimiste: (quantite * (100 + hausse)) / 100,
  };
}

/** The processing scenarios: the historical yield stays, only the input varies (input × factor × output ÷ input). */
export function scenariosTransformation(groupe: GroupeTransformation, hypotheses: Hypotheses): Scenarios {
  return scenarios(groupe.sortie, hypotheses);
}

export const formatPrevision = (valeur: number) => formatNombre(valeur, { decimales: 2 });

// Compared as shown, to two decimals: a cell that shows the threshold or less is always marked,
// even when sums such as 0.1 + 0.2 land a hair above it in binary.
const auCentieme = (valeur: number) => Number(valeur.toFixed(2));

/** A stock scenario at or below its threshold; a group without a threshold is never in alert. */
export function enAlerte(valeur: number, seuil: number): boolean {
  return seuil > 0 && auCentieme(valeur) <= auCentieme(seuil);
}
