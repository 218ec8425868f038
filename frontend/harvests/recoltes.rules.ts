// Rules of the harvests register: plain functions, no React, storage or clock.
import { codeSuivant } from '../data/codes';
import { remplacerEnregistrement } from '../data/registre';
import { recolteParDefaut } from '../data/defauts';
import { enNombre } from '../data/nombres';
import { partieDeNom } from '../data/noms';
import { failure, success, type Result } from '../data/resultat';
import type {
  CultureEnregistree,
  EntreeStockRecolte,
  Exploitation,
  Parcelle,
  Producteur,
  Recolte,
} from '../data/types';

export const ListeCultures = [
  'Mil',
  'Sorgho',
  'Maïs',
  'Riz',
  'Niébé',
  'Arachide',
  'Oignon',
  'Tomate',
  'Poivron',
  'Gombo',
  'Sésame',
  'Pastèque',
  'Fourrage',
  'Autre',
] as const;

export const UNITES_RECOLTE = ['kg', 'tonnes', 'sacs'] as const;

/** The harvest dialog's values: every field of the record except its identity. */
export type FormulaireRecolte = Omit<Recolte, 'id' | 'code' | 'createdAt'>;

export function formulaireNouvelleRecolte(
  producteurs: readonly Producteur[],
  exploitations: readonly Exploitation[],
  aujourdhui: string,
): FormulaireRecolte {
  const producteurId = producteurs[0]?.id ?? '';
  return {
    ...recolteParDefaut,
    producteurId,
    exploitationId: premiereExploitation(exploitations, producteurId),
    dateRecolte: aujourdhui,
  };
}

export function formulaireDepuisRecolte(recolte: Recolte): FormulaireRecolte {
  const { id: _id, code: _code, createdAt: _createdAt, ...formulaire } = recolte;
  return formulaire;
}

export function premiereExploitation(exploitations: readonly Exploitation[], producteurId: string): string {
  return exploitations.find((exploitation) => exploitation.producteurId === producteurId)?.id ?? '';
}

export function exploitationsProposees(exploitations: readonly Exploitation[], producteurId: string): Exploitation[] {
  if (producteurId === '') return [...exploitations];
  return exploitations.filter((exploitation) => exploitation.producteurId === producteurId);
}

export function parcellesProposees(parcelles: readonly Parcelle[], exploitationId: string): Parcelle[] {
  return parcelles.filter((parcelle) => parcelle.exploitationId === exploitationId && parcelle.statut === 'Active');
}

export function culturesProposees(
  cultures: readonly CultureEnregistree[],
  parcelleId: string,
  culture: string,
): CultureEnregistree[] {
  if (parcelleId === '') return [];
  return cultures.filter((enregistree) => enregistree.parcelleId === parcelleId && enregistree.culture === culture);
}

export function postingDe(recolte: Pick<Recolte, 'id'>, entrees: readonly EntreeStockRecolte[]) {
  return entrees.find((entree) => entree.recolteId === recolte.id);
}

interface Noms {
  producteurs: readonly Producteur[];
  exploitations: readonly Exploitation[];
}

export function filtrerRecoltes(recoltes: readonly Recolte[], recherche: string, noms: Noms): Recolte[] {
  const texte = recherche.trim().toLocaleLowerCase('fr');
  if (texte === '') return [...recoltes];
  return recoltes.filter((recolte) => {
    const producteur = noms.producteurs.find((candidat) => candidat.id === recolte.producteurId);
    const exploitation = noms.exploitations.find((candidat) => candidat.id === recolte.exploitationId);
    const ligne = [
      recolte.code,
      recolte.culture,
      recolte.dateRecolte,
      recolte.unite,
      producteur?.nom,
      producteur?.prenom,
      exploitation?.nom,
    ]
      .filter((champ): champ is string => typeof champ === 'string' && champ !== '')
      .join(' ')
      .toLocaleLowerCase('fr');
    return ligne.includes(texte);
  });
}

interface Liaisons {
  exploitations: readonly Exploitation[];
  /** The parcel and crop registers as read again for the save. */
  lireParcelles(): Parcelle[];
  lireCultures(): CultureEnregistree[];
  entreesStock: readonly EntreeStockRecolte[];
}

/** The checks of a harvest save, in the order the user sees them: the first that fails refuses it. */
export function verifierRecolte(
  formulaire: FormulaireRecolte,
  enEdition: string | null,
  liaisons: Liaisons,
): Result<void> {
  const quantite = Number(formulaire.quantite);
  const prix = Number(formulaire.prixVente);
  const rattachee = liaisons.exploitations.some(
    (exploitation) =>
      exploitation.id === formulaire.exploitationId && exploitation.producteurId === formulaire.producteurId,
  );
  if (
    !Number.isFinite(quantite) ||
    quantite <= 0 ||
    !Number.isFinite(prix) ||
    prix < 0 ||
    !formulaire.dateRecolte ||
    !formulaire.exploitationId ||
    !formulaire.producteurId ||
    String(formulaire.culture ?? '').trim() === '' ||
    !rattachee
  ) {
    return failure('Récolte invalide : contrôlez les quantités et le rattachement producteur/exploitation');
  }
  const parcelleId = formulaire.parcelleId ?? '';
  const cultureId = formulaire.cultureId ?? '';
  if (cultureId !== '' && parcelleId === '') return failure('Choisissez une parcelle avant la culture enregistrée');
  if (parcelleId !== '') {
    const parcelle = liaisons.lireParcelles().find((candidat) => candidat.id === parcelleId);
    if (!parcelle || parcelle.exploitationId !== formulaire.exploitationId || parcelle.statut !== 'Active') {
      return failure("Parcelle absente, inactive ou incompatible avec l'exploitation");
    }
  }
  if (cultureId !== '') {
    const culture = liaisons.lireCultures().find((candidat) => candidat.id === cultureId);
    if (!culture || culture.parcelleId !== parcelleId || culture.culture !== formulaire.culture) {
      return failure('Culture enregistrée incompatible avec la parcelle ou le produit');
    }
  }
  if (enEdition !== null && liaisons.entreesStock.some((entree) => entree.recolteId === enEdition)) {
    return failure('Modification refusée : récolte déjà entrée en stock');
  }
  return success(undefined);
}

export function creerRecolte(
  formulaire: FormulaireRecolte,
  recoltes: readonly Recolte[],
  id: string,
  maintenant: Date,
): Recolte[] {
  const recolte: Recolte = {
    producteurId: formulaire.producteurId,
    exploitationId: formulaire.exploitationId,
    culture: formulaire.culture,
    parcelleId: formulaire.parcelleId,
    cultureId: formulaire.cultureId,
    dateRecolte: formulaire.dateRecolte,
    quantite: enNombre(formulaire.quantite),
    unite: formulaire.unite,
    prixVente: enNombre(formulaire.prixVente),
    observations: formulaire.observations,
    id,
    code: codeSuivant('REC', recoltes),
    createdAt: maintenant.toISOString(),
  };
  return [recolte, ...recoltes];
}

/** The edited record keeps its identity, its place, its own property order and any further properties. */
export function modifierRecolte(
  formulaire: FormulaireRecolte,
  stockee: Recolte,
  recoltes: readonly Recolte[],
): Recolte[] {
  return remplacerEnregistrement(recoltes, stockee, {
    ...stockee,
    ...formulaire,
    quantite: enNombre(formulaire.quantite),
    prixVente: enNombre(formulaire.prixVente),
  });
}

export function questionEntreeStock(recolte: Recolte): string {
  const { quantite, unite, code } = recolte;
  return `Entrer ${partieDeNom(quantite)} ${partieDeNom(unite)} de ${partieDeNom(code)} dans un nouveau lot de stock ? Cette opération est irréversible.`;
}
