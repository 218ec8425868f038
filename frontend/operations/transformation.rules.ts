import { failure, success, type Result } from '../data/resultat';
import { ouTiret } from '../data/affichage';
import { aDesTextes } from '../data/champs';
import { enTexte } from '../data/vue';
import { formatNombre, nombreSouple } from '../data/nombres';
import type { LotTransformation } from '../data/typesOperations';

export type FormulaireLot = Omit<LotTransformation, 'id'>;

/** A stored lot as the screen shows it: the checked texts, and the rest as another program may have written it. */
export type LotStocke = Pick<LotTransformation, 'id' | 'reference' | 'matiere' | 'produitFini' | 'statut'> & {
  readonly [champ: string]: unknown;
};

/** The form of a new lot, dated `aujourdhui` (the local day). */
export function lotTransformationParDefaut(aujourdhui: string): FormulaireLot {
  return {
    date: aujourdhui,
    reference: '',
    matiere: '',
    produitFini: '',
    quantiteEntree: '',
    quantiteSortie: '',
    unite: 'kg',
    atelier: '',
    responsable: '',
    statut: 'Planifiée',
    observations: '',
  };
}

/** A stored lot the screen shows: its id, reference, raw material, product and status are texts. */
export function estLotTransformation(element: unknown): element is LotStocke {
  return aDesTextes(element, ['id', 'reference', 'matiere', 'produitFini', 'statut']);
}

/** A quantity as this screen reads it: blanks removed, first comma a point, an empty text 0. */
const quantite = (valeur: unknown) => nombreSouple(valeur, { videVautZero: true });

function quantiteInvalide(valeur: string): boolean {
  if (valeur === '') return false;
  const nombre = quantite(valeur);
  return nombre === null || nombre < 0;
}

/** Refuses the form's first fault, in the order the user reads it. */
export function verifierLot(formulaire: FormulaireLot): Result<void> {
  const { date, reference, matiere, produitFini } = formulaire;
  if (!date || !reference.trim() || !matiere.trim() || !produitFini.trim()) {
    return failure('Renseignez la date, la référence, la matière première et le produit fini.');
  }
  if (quantiteInvalide(formulaire.quantiteEntree)) {
    return failure('La quantité entrante doit être un nombre positif ou nul.');
  }
  if (quantiteInvalide(formulaire.quantiteSortie)) {
    return failure('La quantité sortante doit être un nombre positif ou nul.');
  }
  return success(undefined);
}

/** The form opened on a stored lot: each field's stored text, empty where it has none. */
export function formulaireDeLot(lot: LotStocke): FormulaireLot {
  const formulaire = lotTransformationParDefaut('');
  for (const nom of Object.keys(formulaire) as (keyof FormulaireLot)[]) formulaire[nom] = enTexte(lot[nom]);
  return formulaire;
}

/** The output as a percentage of the input, "66,67 %", or "—" without an input above 0. */
export function rendementLot(lot: { readonly [champ: string]: unknown }): string {
  const entree = quantite(lot.quantiteEntree);
  const sortie = quantite(lot.quantiteSortie);
  if (entree === null || entree <= 0 || sortie === null || sortie < 0) return '—';
  return `${formatNombre((sortie / entree) * 100, { decimales: 2 })} %`;
}

/** "100 / 25 kg", with "—" for a quantity left empty. */
export function entreeSortie(lot: LotStocke): string {
  return `${ouTiret(lot.quantiteEntree)} / ${ouTiret(lot.quantiteSortie)} ${enTexte(lot.unite)}`;
}

export function compteursLots(lots: readonly LotStocke[]) {
  const nombre = (statut: string) => lots.filter((lot) => lot.statut === statut).length;
  return {
    total: lots.length,
    planifies: nombre('Planifiée'),
    enCours: nombre('En cours'),
    termines: nombre('Terminée'),
  };
}
